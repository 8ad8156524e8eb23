// The text of a value display: two decimals from 1 on, three significant digits below 1, a
// zero without a minus, and the error mark for what is no number.
#include "base/value_text.h"

#include <gtest/gtest.h>

#include "base/decimal_digits.h"

#include <limits>
#include <string>

namespace quillo {
namespace {

struct ValueTextCase {
    double value;
    const wchar_t* text;
};

TEST(WriteValueText, TwoDecimalsFromOneOnAndThreeDigitsBelow) {
    const ValueTextCase cases[] = {
        // Zero, and values of 1 and more.
        {0.0, L"0.00"},
        {-0.0, L"0.00"},
        {1.0, L"1.00"},
        {-1.0, L"-1.00"},
        {1.005, L"1.01"},  // held as 1.00499999999999989..., rounded as typed
        {2.5, L"2.50"},
        {-100.0, L"-100.00"},
        // Below 1: three significant digits, trailing zeros trimmed down to two decimals.
        {0.999, L"0.999"},
        {0.9996, L"1.00"},
        {-0.9996, L"-1.00"},
        {2.0 / 3.0, L"0.667"},
        {0.5, L"0.50"},
        {0.1, L"0.10"},
        {0.0123, L"0.0123"},
        {0.00328084, L"0.00328"},
        {-0.00328084, L"-0.00328"},
        {0.005, L"0.005"},
        {0.0049999, L"0.005"},
        {-0.004, L"-0.004"},
        {0.0010004, L"0.001"},
        {1e-7, L"0.0000001"},
        {1.5e-9, L"0.0000000015"},
        // The longest that fits 31 characters, and one digit further the scientific form.
        {1.23e-27, L"0.00000000000000000000000000123"},
        {-1.23e-27, L"-1.23e-27"},
        {1e-30, L"1e-30"},
        {-1.5e-300, L"-1.5e-300"},
        {5e-324, L"5e-324"},
        // Too long for two decimals: six significant digits.
        {1e30, L"1e+30"},
        {-1e30, L"-1e+30"},
        // No number: the error mark.
        {std::numeric_limits<double>::infinity(), L"e"},
        {-std::numeric_limits<double>::infinity(), L"e"},
        {std::numeric_limits<double>::quiet_NaN(), L"e"},
    };
    for (const ValueTextCase& c : cases) {
        wchar_t text[kValueTextCapacity];
        writeValueText(text, c.value);
        EXPECT_STREQ(text, c.text) << "value " << c.value;
    }
}

// A value is rounded at its last shown digit by its shortest decimal form, half away from
// zero, not by the binary double just below or above it.
TEST(WriteValueText, HalfWayValuesRoundAsTyped) {
    const ValueTextCase cases[] = {
        {2.675, L"2.68"},          {-2.675, L"-2.68"},          {1.015, L"1.02"},
        {8.345, L"8.35"},          {0.1235, L"0.124"},          {-0.1235, L"-0.124"},
        {0.0012345, L"0.00123"},   {9.995, L"10.00"},           {0.9995, L"1.00"},
        {2.674999, L"2.67"},       {1.0000000005e30, L"1e+30"}, {1.000005e30, L"1.00001e+30"},
        {1.2345e-30, L"1.23e-30"}, {1.2355e-30, L"1.24e-30"},
    };
    for (const ValueTextCase& c : cases) {
        wchar_t text[kValueTextCapacity];
        writeValueText(text, c.value);
        EXPECT_STREQ(text, c.text) << "value " << c.value;
    }
}

TEST(WriteScientificDigits, RoundsAsTypedAndKeepsOrTrimsZeros) {
    const struct {
        double value;
        int digits;
        bool trim;
        const char* text;
    } cases[] = {
        {1.881676372e24, 10, false, "1.881676372e+24"},
        {1.0000000005e24, 10, false, "1.000000001e+24"},
        {-1.0000000005e24, 10, true, "-1.000000001e+24"},
        {1e30, 6, false, "1.00000e+30"},
        {1e30, 6, true, "1e+30"},
        {9.9999995e-5, 7, true, "1e-04"},
        {5e-324, 3, true, "5e-324"},
    };
    for (const auto& c : cases) {
        char text[40];
        writeScientificDigits(text, sizeof text, c.value, c.digits, c.trim);
        EXPECT_STREQ(text, c.text) << "value " << c.value << ", " << c.digits << " digits";
    }
}

// The expression line gets the same text as the value display, however long it is.
TEST(WriteDecimalText, TheLineTextIsTheDisplayTextInFull) {
    char text[kDecimalTextCapacity];
    EXPECT_EQ(writeDecimalText(text, 0.00328084), 7);
    EXPECT_STREQ(text, "0.00328");
    writeDecimalText(text, 1e-30);
    EXPECT_EQ(std::string(text), "0." + std::string(29, '0') + "1");
    writeDecimalText(text, -0.0);
    EXPECT_STREQ(text, "0.00");
    EXPECT_EQ(writeDecimalText(text, -std::numeric_limits<double>::max()), 313);
    EXPECT_EQ(writeDecimalText(text, -std::numeric_limits<double>::denorm_min()), 327);
    EXPECT_EQ(std::string(text).substr(318), "000000005");
}

}  // namespace
}  // namespace quillo
