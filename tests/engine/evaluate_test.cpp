/*
 * Follows an expression from its text to the texts on the displays and checks the stages in
 * between. Most tests put the text into the calculator state and call refresh, which leaves the
 * postfix form in work, the values in state and either a number or the mark "e" on the displays.
 * In postfix the numbers appear as letters, a for the first, which index work.numberTable. Some
 * tests call toPostfix or evaluatePostfix directly to reach cases by themselves. A calculator
 * keeps its values between evaluations, so tests that depend on an earlier value set it first.
 */
#include "engine/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/fixed_text.h"
#include "engine/refresh.h"

namespace quillo {
namespace {

// No unit catalogue is set up and no units are chosen here. The tests count on the converted value
// then being equal to the entered one, as with 1/3, which shows 0.333 on both displays.
class EvaluateTest : public ::testing::Test {
  protected:
    std::unique_ptr<Calculator> calc = std::make_unique<Calculator>();

    // Evaluates expr as refresh does after a key; true when it showed no error.
    bool evaluated(const std::string& expr) {
        // assignText reports whether the text fitted, so an oversized case fails here instead of
        // testing some other expression.
        EXPECT_TRUE(assignText(calc->state.exprText, expr.c_str())) << "too long: " << expr;
        assignText(calc->state.displayText, expr.c_str());
        refresh(*calc, true);
        // refresh starts each evaluation with the flag cleared: a good expression after a failed
        // one counts as evaluated.
        return !calc->work.evalError;
    }
};

// One expression with its expected postfix and value. Literals are split after \xAC because a hex
// escape takes in every hex digit that follows, so a 5 right behind it would become part of the
// escape.
struct EvalCase {
    const char* expr;
    const char* postfix;
    double value;
};

// "\xAC" is signChar.
const EvalCase kEvalCases[] = {
    {"2+3x4", "abcx+", 14},
    {"7-2-1", "ab-c-", 4},
    {"8/2/2", "ab/c/", 2},
    {"7/2x3", "ab/cx", 10.5},
    {"200+10%", "ab%+", 220},
    {"50-10%", "ab%-", 45},
    {"200x10%", "ab%x", 20},
    {"200/10%", "ab%/", 2000},
    {"10%", "a%", 0.1},
    {"5%%", "a%%", 0.0005},
    {"(5)%", "a%", 0.05},
    {"10%x5", "a%bx", 0.5},
    // A doubled percent before "x" or "/" is a percent of a percent of the number alone, as
    // it is first.
    {"10%%x200", "a%%bx", 0.2},
    {"200x10%%", "ab%%x", 0.2},
    {"200/10%%", "ab%%/", 200000},
    {"200x10%%x2", "ab%%xcx", 0.4},
    {"200+10%%", "ab%%+", 240},
    {"\xAC"
     "5x3",
     "a\xAC"
     "bx",
     -15},
    {"\xAC"
     "(5",
     "a\xAC", -5},
    {"3x(4+5", "abc+x", 27},
    {"(2+3)x(4", "ab+cx", 20},
    {"1+(2+(3+(4+5)))", "abcde++++", 15},
    {"1+(2+(3+(4+(5+6))))", "abcdef+++++", 21},
    {"", "a", 0},
    {"1/3", "ab/", 1.0 / 3.0},
    // Sums and differences lose the noise beyond the 15 digits of their larger term.
    {"0.1+0.2-0.3", "ab+c-", 0},
    {"1.1-1-0.1", "ab-c-", 0},
    {"0.3-0.1x3", "abcx-", 0},
    {"1/1000000000", "ab/", 1e-9},
    {"0.0000001", "a", 1e-7},
    // A "-" where an operand is expected is a unary minus; a "+" there is dropped.
    {"5x-3",
     "ab\xAC"
     "x",
     -15},
    {"2+-3x4",
     "ab\xAC"
     "cx+",
     -10},
    {"5--3", "ab\xAC-", 8},
    {"2x(-3",
     "ab\xAC"
     "x",
     -6},
    {"(+5", "a", 5},
    {"5x-3%", "ab\xAC%x", -0.15},
    // An operator without its right operand leaves the value, as a dangling end does.
    {"5x()", "ax", 5},
    {"(5+)", "a+", 5},
    {"5x--", "ax", 5},
    {"(5x-)+1", "axb+", 6},
};

// Covers precedence, grouping and percent together. What a percent means depends on the operator:
// 200+10% adds 10% of 200 and gives 220, while 200x10% multiplies by 0.1 and gives 20. Repeated,
// it applies again: in 200+10%% the 10 becomes 20, then 20% of 200 is 40, giving 240.
TEST_F(EvaluateTest, PostfixOrderAndValue) {
    for (const EvalCase& c : kEvalCases) {
        EXPECT_TRUE(evaluated(c.expr)) << "expression " << c.expr;
        EXPECT_STREQ(calc->work.postfixText, c.postfix) << "expression " << c.expr;
        // Near zero this leaves practically no tolerance, so 0.1+0.2-0.3 has to come out as 0;
        // plain double arithmetic would leave about 5.6e-17.
        EXPECT_DOUBLE_EQ(calc->state.currentValue, c.value) << "expression " << c.expr;
    }
}

struct ErrorCase {
    const char* expr;
    double value;  // currentValue afterwards
};

// Apart from the division by zero, these lack a value that an operator or group needs at its
// start. A missing right operand is no error: "5x()" is 5 in the table above.
const ErrorCase kErrorCases[] = {
    {"5/0", 0},
    {"(", 0},
    {"()", 0},
    {"(x5", 0},
    {"(/5", 0},
    {"(%", 0},
    {"(-()", 0},
    {"\xAC"
     "x5",
     0},
};

TEST_F(EvaluateTest, FailuresShowTheErrorMark) {
    for (const ErrorCase& c : kErrorCases) {
        // A value that no case expects, set anew each time, proves that the failure itself resets
        // currentValue to 0.
        calc->state.currentValue = 99;
        EXPECT_FALSE(evaluated(c.expr)) << "expression " << c.expr;
        EXPECT_DOUBLE_EQ(calc->state.currentValue, c.value) << "expression " << c.expr;
        EXPECT_STREQ(calc->state.valueOneText, L"e") << "expression " << c.expr;
        EXPECT_STREQ(calc->state.valueTwoText, L"e") << "expression " << c.expr;
        EXPECT_STREQ(calc->state.displayText, L"e") << "expression " << c.expr;
        EXPECT_STREQ(calc->state.exprText, c.expr) << "the expression stays";
    }
}

// "(1)" stands for currentValue and "(2)" for convertedValue, as they were before the evaluation:
// with 7 stored, 2x(1) is 14.
TEST_F(EvaluateTest, ValueReferencesReadTheValuesBeforeTheEvaluation) {
    calc->state.currentValue = 7;
    EXPECT_TRUE(evaluated("2x(1)"));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 14);
    // Set only now, because the evaluation above has already overwritten the converted value.
    calc->state.convertedValue = 3;
    EXPECT_TRUE(evaluated("(2)+1"));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 4);
    EXPECT_DOUBLE_EQ(calc->state.convertedValue, 4) << "converted again afterwards";
}

// A letter that names no number of the expression being evaluated fails: the table still
// holds the numbers of an earlier expression, which are not this one's.
TEST_F(EvaluateTest, LettersBeyondTheNumbersOfTheExpressionFail) {
    // Fills the table with nine numbers, so that i and f would find 9 and 6 if leftover entries
    // counted.
    EXPECT_TRUE(evaluated("1+2+3+4+5+6+7+8+9"));
    for (const char* expr : {"5i", "5f", "5+i"}) {
        EXPECT_FALSE(evaluated(expr)) << expr;
        EXPECT_STREQ(calc->state.valueOneText, L"e") << expr;
    }
}

// A value that overflows is an error, never "inf" or "nan".
TEST_F(EvaluateTest, OverflowIsAnError) {
    // With 1e200 stored, the first product is 1e400 and becomes infinity. The next two would turn
    // it into nan, by infinity minus infinity and infinity times 0. In the last, the percent gives
    // 1e198 and only the final multiplication overflows.
    for (const char* expr : {"(1)x(1)", "(1)x(1)-(1)x(1)", "(1)x(1)x0", "2x(1)%x(1)"}) {
        // Needed on every pass: a failure leaves 0, and with 0 as the reference nothing would
        // overflow.
        calc->state.currentValue = 1e200;
        EXPECT_FALSE(evaluated(expr)) << expr;
        EXPECT_DOUBLE_EQ(calc->state.currentValue, 0) << expr;
        EXPECT_STREQ(calc->state.valueOneText, L"e") << expr;
        EXPECT_STREQ(calc->state.valueTwoText, L"e") << expr;
    }
}

// A value reference to a value that is no number (a conversion that overflowed) fails.
TEST_F(EvaluateTest, ReferenceToAValueThatIsNoNumberFails) {
    calc->state.convertedValue = std::numeric_limits<double>::infinity();
    // The factor 0 does not rescue the result, since infinity times 0 is nan.
    EXPECT_FALSE(evaluated("(2)x0"));
    EXPECT_STREQ(calc->state.valueOneText, L"e");
}

// Two limits are tested from both sides: sixteen numbers in an expression, and 31 digits in a
// number.
TEST_F(EvaluateTest, NumberLiteralsBeyondTheTableFail) {
    std::string sixteen = "1";
    for (int i = 1; i < 16; ++i)
        sixteen += "+1";
    EXPECT_TRUE(evaluated(sixteen));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 16);
    EXPECT_FALSE(evaluated(sixteen + "+1"));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 0);

    const std::string longest(31, '1');
    EXPECT_TRUE(evaluated(longest + "x2"));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 2 * std::atof(longest.c_str()));
    // The appended 1 makes it a number of 32 digits, one too many.
    EXPECT_FALSE(evaluated(longest + "1x2"));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 0);
}

TEST_F(EvaluateTest, DeepestNestingOfTheExpressionLineEvaluates) {
    std::string nested;
    // 63 times "(-" is 126 characters, and the 5 makes 127. The groups stay open on purpose, as
    // closing them would halve the depth. An odd number of minus signs leaves -5.
    for (int i = 0; i < 63; ++i)
        nested += "(-";
    nested += "5";
    ASSERT_EQ(nested.size(), 127u);
    EXPECT_TRUE(evaluated(nested));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, -5);

    // 26 values at once on the stack, through the value reference "(1)".
    std::string sums;
    // Each "(1)+(" leaves its value waiting until the inner group is done. References take no
    // place in the table of sixteen numbers, which is how 26 values can wait at once.
    for (int i = 0; i < 25; ++i)
        sums += "(1)+(";
    sums += "(1";
    ASSERT_EQ(sums.size(), 127u);
    calc->state.currentValue = 1;
    EXPECT_TRUE(evaluated(sums));
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 26);
}

// Runs postfix strings directly, including operators that the expressions above do not produce.
// With a = 4 and b = 9, "aI" is 1/4, "aV" the square root 2, and "abS-" swaps the two values and
// gives 9-4 = 5.
TEST_F(EvaluateTest, OpcodesOfTheEvaluator) {
    ExpressionWork& work = calc->work;
    work.numberTable[0] = 4;
    work.numberTable[1] = 9;
    // Must match the entries filled by hand, since a letter beyond the count is an error.
    work.numberCount = 2;
    const EvalCase cases[] = {
        {"", "aI", 0.25}, {"", "aV", 2},  {"", "abS-", 5}, {"", "a;", 4},
        {"", "M", 0},     {"", "aP+", 4}, {"", "a+", 4},   {"", "ax", 4},
    };
    for (const EvalCase& c : cases) {
        work.evalError = false;
        EXPECT_DOUBLE_EQ(evaluatePostfix(work, calc->state, c.postfix), c.value) << c.postfix;
        EXPECT_FALSE(work.evalError) << c.postfix;
    }
    // A lone "+" fails for want of any value, whereas "a+" above just keeps a. The last case takes
    // the square root of -4.
    const char* failing[] = {"",
                             "a0",
                             "q",
                             "y",
                             "?",
                             "aS",
                             "I",
                             "\xAC",
                             "%",
                             "+",
                             "a\xAC"
                             "V"};
    for (const char* postfix : failing) {
        // Cleared for each case, or a flag left by the one before would hide a string that raises
        // no error.
        work.evalError = false;
        const double value = evaluatePostfix(work, calc->state, postfix);
        EXPECT_TRUE(work.evalError) << "postfix " << postfix;
        // For "a0" only the flag is checked, not the returned value.
        if (std::string(postfix) != "a0") {
            EXPECT_DOUBLE_EQ(value, 0) << "postfix " << postfix;
        }
    }
}

// Surplus closing parentheses are skipped. An open group holds back the "+" before it, so "a+(b"
// yields only "ab"; through refresh, an unclosed "3x(4+5" still becomes "abc+x".
TEST_F(EvaluateTest, UnmatchedClosingParenthesisKeepsTheBottomBarrier) {
    EXPECT_STREQ(toPostfix(calc->work, "a)+b))"), "ab+");
    EXPECT_STREQ(toPostfix(calc->work, "a+(b"), "ab") << "an open group is a barrier";
}

// Without evaluation the value stays 2.5 although 7x3 would be 21, yet the text is still prepared.
// An empty expression is the exception and sets the value to 0.
TEST_F(EvaluateTest, RefreshWithoutEvaluationReshowsTheValue) {
    calc->state.currentValue = 2.5;
    assignText(calc->state.exprText, "7x3");
    refresh(*calc, false);
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 2.5);
    EXPECT_STREQ(calc->state.valueOneText, L"2.50");
    EXPECT_STREQ(calc->work.preparedText, "7x3");

    calc->state.exprText[0] = '\0';
    refresh(*calc, false);
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 0) << "an empty expression is 0";
    EXPECT_STREQ(calc->state.valueOneText, L"0.00");
}

// A leading "e" is taken as the mark of an earlier failure. Both displays show it again but
// currentValue keeps its 3, unlike a failing evaluation, which sets it to 0.
TEST_F(EvaluateTest, ErrorMarkIsNotEvaluated) {
    calc->state.currentValue = 3;
    calc->state.convertedValue = 3;
    assignText(calc->state.exprText, "e5+1");
    assignText(calc->state.displayText, L"e5+1");
    refresh(*calc, true);
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 3);
    EXPECT_STREQ(calc->state.valueOneText, L"e");
    EXPECT_STREQ(calc->state.valueTwoText, L"e");
    EXPECT_STREQ(calc->state.displayText, L"e");
}

// 1/3 shows as 0.333 and not 0.33, while 2.5 shows as 2.50 in the test of refresh without
// evaluation. A value near 1e32 is too long for that form and switches to an exponent.
TEST_F(EvaluateTest, ValueDisplaysShowTwoDecimalsOrAShorterForm) {
    EXPECT_TRUE(evaluated("1/3"));
    EXPECT_STREQ(calc->state.valueOneText, L"0.333");
    EXPECT_STREQ(calc->state.valueTwoText, L"0.333");
    const std::string big = "9999999999999999999999999999999x10";
    EXPECT_TRUE(evaluated(big));
    EXPECT_STREQ(calc->state.valueOneText, L"1e+32");
}

}  // namespace
}  // namespace quillo
