// The state part of the menu and picker commands: a category chosen, the units swapped and a
// unit picked, on a calculator with the built-in units.
#include "engine/calculator_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/key_handler.h"
#include "keys/key_table.h"

namespace quillo {
namespace {

constexpr int kLength = 1;
constexpr int kTime = 5;

// Start-up in Length (metre to centimetre) with nothing shown, then the keys.
std::unique_ptr<Calculator> calculatorAfter(std::string_view keys) {
    auto calc = std::make_unique<Calculator>();
    initUnitCatalog(calc->units);
    calc->state.category = kLength;
    calc->state.unitOne[kLength] = 0;
    calc->state.unitTwo[kLength] = 1;
    startWithValue(*calc);
    for (char code : keys)
        handleKey(*calc, code, findKey(code)->keyClass);
    return calc;
}

TEST(SelectCategory, AResultIsShownAgainInTheNewUnitsAtFullPrecision) {
    // 1/3 hour as a result: its full value is converted, not the 0.333 shown on the line.
    auto calc = calculatorAfter("1/3=");
    CalcState& s = calc->state;
    s.unitOne[kTime] = 3;  // hour
    s.unitTwo[kTime] = 2;  // minute
    ASSERT_TRUE(selectCategory(*calc, kTime));
    EXPECT_EQ(s.category, kTime);
    EXPECT_STREQ(s.exprText, "0.333");
    EXPECT_STREQ(s.valueOneText, L"0.333");
    EXPECT_STREQ(s.valueTwoText, L"20.00");
    EXPECT_FALSE(selectCategory(*calc, kTime));
    EXPECT_FALSE(selectCategory(*calc, -1));
    EXPECT_FALSE(selectCategory(*calc, kCategoryCount));
    EXPECT_EQ(s.category, kTime);
}

// A failed evaluation used to turn into "0.00" in both displays at a category change, while
// the expression still read "5/0".
TEST(SelectCategory, AnExpressionInErrorStaysInError) {
    for (const char* keys : {"5/0", "2x(/3", "(", "5/0="}) {
        auto calc = calculatorAfter(keys);
        ASSERT_STREQ(calc->state.valueOneText, L"e") << keys;
        ASSERT_TRUE(selectCategory(*calc, kTime)) << keys;
        EXPECT_STREQ(calc->state.valueOneText, L"e") << keys;
        EXPECT_STREQ(calc->state.valueTwoText, L"e") << keys;
    }
}

TEST(SwapUnits, ExchangesTheUnitsAndEvaluatesAgain) {
    auto calc = calculatorAfter("250");
    swapUnits(*calc);
    EXPECT_EQ(calc->state.unitOne[kLength], 1);
    EXPECT_EQ(calc->state.unitTwo[kLength], 0);
    EXPECT_STREQ(calc->state.valueTwoText, L"2.50");  // 250 cm in m
}

TEST(PickUnit, SelectsOnTheRowAndRefusesTheSameOrNoUnit) {
    auto calc = calculatorAfter("2");
    CalcState& s = calc->state;
    EXPECT_TRUE(pickUnit(*calc, 1, 2));  // millimetre
    EXPECT_EQ(s.unitTwo[kLength], 2);
    EXPECT_STREQ(s.valueTwoText, L"2000.00");
    EXPECT_TRUE(pickUnit(*calc, 0, 1));  // centimetre
    EXPECT_EQ(s.unitOne[kLength], 1);
    EXPECT_STREQ(s.valueTwoText, L"20.00");
    const int count = calc->units.unitCount[kLength];
    for (int unit : {1, -1, count}) {
        EXPECT_FALSE(pickUnit(*calc, 0, unit)) << unit;
        EXPECT_EQ(s.unitOne[kLength], 1) << unit;
    }
}

}  // namespace
}  // namespace quillo
