// The text of a value display: two decimals, and a zero without a minus.
#include "base/value_text.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(WriteValueText, TwoDecimalsAndAZeroWithoutSign) {
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {
        {0.0, L"0.00"},     {-0.0, L"0.00"},    {-0.001, L"0.00"}, {-0.004, L"0.00"},
        {-0.006, L"-0.01"}, {-1.0, L"-1.00"},   {2.5, L"2.50"},    {-100.0, L"-100.00"},
        {1e30, L"1e+30"},   {-1e30, L"-1e+30"},
    };
    for (const auto& c : cases) {
        wchar_t text[kValueTextCapacity];
        writeValueText(text, c.value);
        EXPECT_STREQ(text, c.text) << "value " << c.value;
    }
}

}  // namespace
}  // namespace quillo
