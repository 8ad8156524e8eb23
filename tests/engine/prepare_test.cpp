#include "engine/prepare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillo {
namespace {

class PrepareTest : public ::testing::Test {
  protected:
    std::unique_ptr<ExpressionWork> work = std::make_unique<ExpressionWork>();
};

struct TextCase {
    const char* input;
    const char* expected;
};

// "\xAC" is signChar.
const TextCase kPrepareCases[] = {
    {"", ""},
    {"5+", "5"},
    {"5x\xAC", "5x"},
    {"5x-", "5x"},
    {"5x/-", "5x/"},
    {"2x(", "2"},
    {"\xAC", ""},
    {"(", ""},
    {"(\xAC(", ""},
    {"()", ""},
    {"5x()", "5x"},
    {"(5", "(5)"},
    {"3x(4+5", "3x(4+5)"},
    {"(2+3)x(4", "(2+3)x(4)"},
    {"12.5+(3x(2", "12.5+(3x(2))"},
    {"(-()", "(-)"},
};

// The end is cut first, then groups are closed, then "()" is removed. "2x(" therefore loses both
// "(" and "x", while "5x()" ends in ")" and keeps its "x" after the empty pair goes.
TEST_F(PrepareTest, DropsTheDanglingEndAndClosesGroups) {
    for (const TextCase& c : kPrepareCases) {
        EXPECT_STREQ(prepareExpression(*work, c.input), c.expected) << "expression " << c.input;
    }
}

TEST_F(PrepareTest, ClosingParenthesesAreNeverCut) {
    // 126 '(' and a digit close to 253 characters, twice the expression line.
    const std::string expr = std::string(126, '(') + "5";
    EXPECT_EQ(prepareExpression(*work, expr.c_str()), expr + std::string(126, ')'));
    // 127 '(' lose the last two, and the one pass of "()" removal takes only the middle pair.
    const std::string opens(127, '(');
    // 125 '(' remain and get 125 ')'; removing the middle pair leaves 124 of each.
    EXPECT_EQ(prepareExpression(*work, opens.c_str()),
              std::string(124, '(') + std::string(124, ')'));
}

TEST_F(PrepareTest, ReplaceAllMakesOnePassWithoutRescan) {
    const TextCase cases[] = {{"(())", "()"}, {"a()b()c", "abc"}, {"()", ""}, {"((", "(("}};
    for (const TextCase& c : cases) {
        EXPECT_STREQ(replaceAll(*work, c.input, "()", ""), c.expected) << "text " << c.input;
    }
    const char* unchanged = "5+3";
    // Two char pointers are compared here, not their characters: without a match the result is the
    // input itself, so it lives only as long as the input does.
    EXPECT_EQ(replaceAll(*work, unchanged, "()", ""), unchanged) << "the given text itself";
}

struct TokenCase {
    const char* prepared;
    const char* tokens;
    std::vector<double> numbers;
};

// Letters follow the order of the literals. "(1)" and "(2)" become X and Y and use no table entry,
// so in "(1)+(2)x(12)" the 12 is still "a"; "(10)" is an ordinary number in a group.
const TokenCase kTokenCases[] = {
    {"12.5+3", "a+b", {12.5, 3}},
    {"7x(2+3)", "ax(b+c)", {7, 2, 3}},
    {"2x(1)", "axX", {2}},
    {"(2)%", "Y%", {}},
    {"(1)+(2)x(12)", "X+Yx(a)", {12}},
    {"(10)", "(a)", {10}},
    {".5", "a", {0.5}},
    {".", "a", {0}},
    {"1.2.3", "a", {1.2}},
    {"0", "a", {0}},
    {"", "0", {}},
    {"\xAC"
     "3x05",
     "\xAC"
     "axb",
     {3, 5}},
};

// A kept number of the expression is worth its full value where its text stands as it was
// written; "(1)" and "(2)" take their literal with them, so the literals after them are
// still found.
TEST_F(PrepareTest, KeptNumbersAreWorthTheirFullValue) {
    KeptNumbers kept;
    kept.entries[0] = {4, 9, 2.0 / 3.0};
    kept.entries[1] = {14, 18, 10.0 / 3.0};
    kept.count = 2;
    const char* expr = "(1)+0.667-(2)x3.33";
    EXPECT_STREQ(tokenizeExpression(*work, expr, 0, expr, &kept), "X+a-Yxb");
    EXPECT_EQ(work->numberTable[0], 2.0 / 3.0);
    EXPECT_EQ(work->numberTable[1], 10.0 / 3.0);
    // The text at a kept place is no longer what was written there: it is read as typed.
    const char* edited = "(1)+0.66-(2)x3.337";
    EXPECT_STREQ(tokenizeExpression(*work, edited, 0, edited, &kept), "X+a-Yxb");
    EXPECT_EQ(work->numberTable[0], 0.66);
    EXPECT_EQ(work->numberTable[1], 3.337);
}

TEST_F(PrepareTest, TokenizeGivesLettersAndFillsTheNumberTable) {
    for (const TokenCase& c : kTokenCases) {
        EXPECT_STREQ(tokenizeExpression(*work, c.prepared), c.tokens) << "prepared " << c.prepared;
        for (std::size_t k = 0; k < c.numbers.size(); ++k) {
            EXPECT_DOUBLE_EQ(work->numberTable[k], c.numbers[k])
                << "prepared " << c.prepared << ", literal " << k;
        }
    }
}

TEST_F(PrepareTest, LiteralsWithoutATableEntryAreMarked) {
    std::string sixteen = "1";
    for (int i = 2; i <= 16; ++i) {
        // Single digits keep every literal short, so only their count can reach a limit.
        sixteen += '+';
        sixteen += std::to_string(i % 10);
    }
    EXPECT_STREQ(tokenizeExpression(*work, sixteen.c_str()), "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p");

    const std::string seventeen = sixteen + "+7";
    EXPECT_EQ(std::string(tokenizeExpression(*work, seventeen.c_str())),
              std::string("a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+") + kInvalidToken);

    const std::string longest(31, '9');
    EXPECT_STREQ(tokenizeExpression(*work, (longest + "+1").c_str()), "a+b");
    // 31 characters are still read; a double rounds the value to the one nearest 1e31.
    EXPECT_DOUBLE_EQ(work->numberTable[0], 1e31 - 1);
    const std::string tooLong = longest + "9";
    // The 32-character literal takes no entry, so the 1 after it gets the first letter.
    EXPECT_EQ(std::string(tokenizeExpression(*work, (tooLong + "+1").c_str())),
              std::string(1, kInvalidToken) + "+a");
}

}  // namespace
}  // namespace quillo
