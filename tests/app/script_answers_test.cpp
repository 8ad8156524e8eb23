// The answers of the program as a user gets them: key sequences run in script mode, each on
// a fresh data folder, with the first row and the expression line they leave.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

struct Answer {
    const char* script;  // script lines: "type" and "press" commands
    const char* row;     // value1 as shown
    const char* line;    // the expression line as shown
};

const Answer kAnswers[] = {
    // A failed square root or 1/x is the error result, as after 5/0=: the next digit begins
    // afresh and M+ stores nothing.
    {"type 9\npress N\npress V\n", "e", "e"},
    {"type 9\npress N\npress V\ntype 5\n", "5.00", "5"},
    {"type 9\npress N\npress V\npress W\ntype c\npress R\n", "0.00", "0"},
    {"type 0i\n", "e", "e"},
    {"type 0i.5\n", "0.50", "0.5"},
    {"type 5/0=\n", "e", "e"},
    // The noise of binary rounding is cleaned, and nothing else.
    {"type 999999999999999+0.5-999999999999999\n", "0.50", "999999999999999+0.5-999999999999999"},
    {"type 999999999999999+0.5-999999999999999=\n", "0.50", "0.50"},
    {"type 19522674184605+0.48=\n", "1.952267418e+13", "19522674184605.48"},
    {"type 123456789012345+0.4=\n", "1.234567890e+14", "123456789012345.40"},
    {"type 0.1+0.2-0.3=\n", "0.00", ""},
    {"type 1.1-1-0.1=\n", "0.00", ""},
    {"type 0.3-0.1x3=\n", "0.00", ""},
    {"type 1-0.99999=\n", "0.00001", "0.00001"},
    // Half-way values round by their decimal value, half away from zero.
    {"type 2.675=\n", "2.68", "2.68"},
    {"type 1.005=\n", "1.01", "1.01"},
    {"type 1.015=\n", "1.02", "1.02"},
    {"type 0.1235=\n", "0.124", "0.124"},
    {"type 8.345=\n", "8.35", "8.35"},
    {"type -2.675=\n", "-2.68", "\u00AC2.68"},
    // A result continues at full precision, until its text is edited.
    {"type 10/3=x3=\n", "10.00", "10"},
    {"type 2/3=x3=\n", "2.00", "2"},
    {"type 10/3=<x3=\n", "9.90", "9.90"},
    // The 2^-23 rule compares with the whole number toward zero.
    {"type 3.0000001=\n", "3.00", "3"},
    {"type 2.9999999=\n", "3.00", "3.00"},
    {"type 972ii\n", "972.00", "972.00"},
    // A percent before x is of the number before the "+": 50 + 5 x 2.
    {"type 50+10\npress %\ntype x2=\n", "60.00", "60"},
    // Mr replaces the number being typed, and does nothing after ")".
    {"type 5m\ntype c3r\n", "5.00", "5"},
    {"type 0.000123m\ntype c\npress E\ntype 0.000123m=r\n", "0.000123", "0.000123"},
    {"type 5m\ntype c(4)r\n", "4.00", "(4)"},
};

TEST(ScriptAnswers, RowsAndLineAfterKeySequences) {
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.script);
        const auto folder = freshDataFolder("answers");
        const RunResult r = runScript(folder, std::string(a.script) + "show\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("\nvalue1: " + std::string(a.row) + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nexpression: " + std::string(a.line) + "\n"), std::string::npos)
            << r.out;
    }
}

}  // namespace
}  // namespace quillo::test
