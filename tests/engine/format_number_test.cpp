/*
 * Checks the text that formatNumber writes for a double, in the plain form and in the two percent
 * forms. A table drives one loop, which compares the 8-bit and the 16-bit text of the same result
 * with one expected string. Separate tests take the largest doubles, where the length and both
 * ends are checked instead of every digit, and the values that are no finite number.
 */
#include "engine/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/calc_state.h"
#include "narrowed_text.h"

namespace quillo {
namespace {

struct FormatCase {
    const char* name;
    double value;
    NumberForm form;
    const char* expected;
};

// A value takes the integer form when it lies less than the tolerance from its truncation toward
// zero and its magnitude is below 2^30. 2.9999999 truncates to 2 and leaves 0.9999999, so it takes
// the decimal form, which rounds it to 3.00. The percent forms put their operator before the
// number's own sign, hence "+-5%".
const FormatCase kFormatCases[] = {
    {"just above 3", 3.0000001, NumberForm::plain, "3"},
    {"just below 3 truncates to 2", 2.9999999, NumberForm::plain, "3.00"},
    {"just below -3", -3.0000001, NumberForm::plain, "-3"},
    {"just above -3 truncates to -2", -2.9999999, NumberForm::plain, "-3.00"},
    {"half a tolerance above 5", 5.0 + tolerance / 2, NumberForm::plain, "5"},
    {"exactly a tolerance above 5", 5.0 + tolerance, NumberForm::plain, "5.00"},
    {"half a tolerance below 5", 5.0 - tolerance / 2, NumberForm::plain, "5.00"},
    {"12.5", 12.5, NumberForm::plain, "12.50"},
    // Below 1 the text of the value displays: three significant digits, at least two
    // decimals; near 0 only 0 itself takes the integer form.
    {"zero", 0.0, NumberForm::plain, "0"},
    {"one third", 1.0 / 3.0, NumberForm::plain, "0.333"},
    {"a half", 0.5, NumberForm::plain, "0.50"},
    {"1e-9", 1e-9, NumberForm::plain, "0.000000001"},
    {"-0.001", -0.001, NumberForm::plain, "-0.001"},
    {"-0.0049999", -0.0049999, NumberForm::plain, "-0.005"},
    {"2^30 - 1", 1073741823.0, NumberForm::plain, "1073741823"},
    {"2^30", 1073741824.0, NumberForm::plain, "1073741824.00"},
    {"-2^30", -1073741824.0, NumberForm::plain, "-1073741824.00"},
    {"-(2^30 - 1)", -1073741823.0, NumberForm::plain, "-1073741823"},
    {"2^31 beyond 32 bits", 2147483648.0, NumberForm::plain, "2147483648.00"},
    {"-2^31", -2147483648.0, NumberForm::plain, "-2147483648.00"},
    {"3e9", 3e9, NumberForm::plain, "3000000000.00"},
    {"add-percent of 1e-9", 1e-9, NumberForm::addPercent, "+0.000000001%"},
    {"subtract-percent of 0.25", 0.25, NumberForm::subtractPercent, "-0.25%"},
    {"add-percent 15", 15.0, NumberForm::addPercent, "+15%"},
    {"add-percent 7.5", 7.5, NumberForm::addPercent, "+7.50%"},
    {"add-percent -5", -5.0, NumberForm::addPercent, "+-5%"},
    {"subtract-percent 15", 15.0, NumberForm::subtractPercent, "-15%"},
    {"subtract-percent 7.5", 7.5, NumberForm::subtractPercent, "-7.50%"},
    {"subtract-percent -5", -5.0, NumberForm::subtractPercent, "--5%"},
};

TEST(FormatNumber, IntegerOrDecimalFormByTheToleranceBoundsAndSmallValues) {
    for (const FormatCase& c : kFormatCases) {
        const NumberText text = formatNumber(c.value, c.form);
        EXPECT_STREQ(text.narrow, c.expected) << c.name;
        EXPECT_EQ(narrowed(text.wide), c.expected) << c.name << " (16-bit form)";
    }
}

TEST(FormatNumber, LargestDoublesAreWrittenWhole) {
    const NumberText largest = formatNumber(-1.7976931348623157e308, NumberForm::addPercent);
    // "+-" is 2 characters, the whole part 309 digits, ".00" 3 and "%" 1, together 315; the last
    // four therefore begin at index 311.
    EXPECT_EQ(std::strlen(largest.narrow), 315u);
    EXPECT_EQ(std::string(largest.narrow).substr(0, 6), "+-1797");
    EXPECT_EQ(std::string(largest.narrow).substr(311), ".00%");
    EXPECT_EQ(narrowed(largest.wide), largest.narrow);

    // Without operator, sign and "%", 309 digits and ".00" remain.
    EXPECT_EQ(std::strlen(formatNumber(1e308, NumberForm::plain).narrow), 312u);
}

TEST(FormatNumber, NotANumberTakesTheDecimalForm) {
    // Only "nan" is searched for, because a C library may write NaN with a sign or a suffix.
    EXPECT_NE(std::string(
                  formatNumber(std::numeric_limits<double>::quiet_NaN(), NumberForm::plain).narrow)
                  .find("nan"),
              std::string::npos);
    // Infinity has no digits to round, so no ".00" follows it.
    EXPECT_STREQ(formatNumber(std::numeric_limits<double>::infinity(), NumberForm::plain).narrow,
                 "inf");
}

}  // namespace
}  // namespace quillo
