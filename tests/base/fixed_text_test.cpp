// appendTruncated: what fits is appended and the rest dropped; the sanitizer build catches a
// write past the buffer.
#include <gtest/gtest.h>

#include <string>

#include "base/fixed_text.h"

namespace quillo {
namespace {

TEST(AppendTruncated, KeepsWhatFitsOfTheCapacity) {
    struct Case {
        const wchar_t* start;
        const wchar_t* added;
        const wchar_t* expected;  // capacity 6: at most 5 characters
    };
    const Case cases[] = {
        {L"ab", L"cd", L"abcd"},    {L"ab", L"cde", L"abcde"}, {L"ab", L"cdefgh", L"abcde"},
        {L"abcde", L"f", L"abcde"}, {L"", L"", L""},           {L"", L"abcdefgh", L"abcde"},
    };
    for (const Case& c : cases) {
        wchar_t text[6] = {};
        assignText(text, c.start);
        appendTruncated(text, c.added);
        EXPECT_EQ(std::wstring(text), c.expected) << c.start << " + " << c.added;
    }
}

TEST(AppendTruncated, WidensAnEightBitSource) {
    const char source[] = {'\xAC', '1', '\0'};
    wchar_t text[8] = L"x";
    appendTruncated(text, source);
    EXPECT_EQ(std::wstring(text), L"x\u00AC1");
}

}  // namespace
}  // namespace quillo
