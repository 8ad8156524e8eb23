#include "engine/key_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/fixed_text.h"
#include "keys/key_table.h"
#include "narrowed_text.h"

namespace quillo {
namespace {

// A calculator as start-up leaves it with this saved value (category 0, both units the same,
// so the second value repeats the first).
std::unique_ptr<Calculator> startedCalculator(double display = 0.0) {
    auto calc = std::make_unique<Calculator>();
    calc->state.currentValue = display;
    startWithValue(*calc);
    return calc;
}

// Presses each code with the class that the key table gives it, as the keypad does.
void press(Calculator& calc, std::string_view keys) {
    for (char code : keys) {
        const KeyDef* key = findKey(code);
        ASSERT_NE(key, nullptr) << "no key for code '" << code << "'";
        handleKey(calc, code, key->keyClass);
    }
}

// The one runner of the tables below. Each row gets a fresh calculator: started with the row's
// saved value (`saved`) and registers (`memory`, `percent`) where the row has them, then
// prepared as the whole table needs; the row's keys (`keys`, or the row itself when it is a
// text) are pressed and `check` judges the outcome. A failure names the table, the row's
// number and its keys.
template <typename Row>
std::string_view keysOf(const Row& row) {
    if constexpr (std::is_convertible_v<Row, std::string_view>)
        return row;
    else if constexpr (requires { row.keys; })
        return row.keys;
    else
        return {};
}

template <typename Row>
std::unique_ptr<Calculator> calculatorFor(const Row& row) {
    double saved = 0.0;
    if constexpr (requires { row.saved; }) saved = row.saved;
    auto calc = startedCalculator(saved);
    if constexpr (requires { row.memory; }) calc->state.memory[0] = row.memory;
    if constexpr (requires { row.percent; }) calc->state.percent[0] = row.percent;
    return calc;
}

template <typename Row, std::size_t N, typename Check, typename Prepare>
void runKeyTable(const char* table, const Row (&rows)[N], Check check, Prepare prepare) {
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(::testing::Message() << table << ", row " << i + 1 << " of " << N
                                          << ", keys \"" << keysOf(rows[i]) << "\"");
        auto calc = calculatorFor(rows[i]);
        prepare(*calc);
        press(*calc, keysOf(rows[i]));
        check(*calc, rows[i]);
    }
}

template <typename Row, std::size_t N, typename Check>
void runKeyTable(const char* table, const Row (&rows)[N], Check check) {
    runKeyTable(table, rows, check, [](Calculator&) {});
}

struct KeyCase {
    const char* keys;
    const char* expr;     // "\xAC" is signChar
    const char* display;  // null: the same characters as expr
    char lastChar;
    double value;
};

void expectState(const Calculator& calc, const KeyCase& c) {
    const CalcState& s = calc.state;
    EXPECT_STREQ(s.exprText, c.expr);
    EXPECT_EQ(narrowed(s.displayText), c.display ? c.display : c.expr);
    EXPECT_EQ(s.lastChar, c.lastChar);
    EXPECT_DOUBLE_EQ(s.currentValue, c.value);
}

const KeyCase kEditing[] = {
    {"12+3", "12+3", nullptr, '3', 15},
    {"12+3=", "15", nullptr, '>', 15},
    {"12+3=4", "154", nullptr, '4', 154},
    {"12+3=(", "(", "e", '(', 0},
    {"12+3=+2", "15+2", nullptr, '2', 17},
    {"5-5=", "", nullptr, '>', 0},
    {"2-5=",
     "\xAC"
     "3",
     nullptr, '>', -3},
    {"1/3=x3", "0.333x3", nullptr, '3', 1},
    {"2x(1)", "2x(1)", nullptr, ')', 8},
    {"07", "7", nullptr, '7', 7},
    {"107", "107", nullptr, '7', 107},
    {"3+05", "3+05", nullptr, '5', 8},
    {"5++", "5+", nullptr, '+', 5},
    {"5+-", "5+-", nullptr, '-', 5},
    {"5+-3", "5+-3", nullptr, '3', 2},
    {"5x-3", "5x-3", nullptr, '3', -15},
    {"5+%", "5+", nullptr, '+', 5},
    {"5%+", "5%+", nullptr, '+', 0.05},
    {"5%3", "5%", nullptr, '%', 0.05},
    // "(" alone fails; the next evaluation that succeeds shows the expression again.
    {"(5)3", "(5)", nullptr, ')', 5},
    {"12<", "1", nullptr, '1', 1},
    {"1<", "", nullptr, '>', 0},
    {"<", "", nullptr, '>', 0},
};

const KeyCase kEmptyAndSign[] = {
    {"+x/%=CNIV", "", nullptr, '>', 0},
    {"-", "\xAC", nullptr, '>', 0},
    {"-5",
     "\xAC"
     "5",
     nullptr, '5', -5},
    {"-(", "(", "e", '(', 0},
    {"-5<", "\xAC", nullptr, '5', -5},
    {"-5<(", "\xAC", nullptr, '5', -5},
    {"-.",
     "\xAC"
     "0.",
     nullptr, '.', 0},
};

const KeyCase kParentheses[] = {
    {"((", "(", "e", '(', 0},
    {"5(", "5", nullptr, '5', 5},
    {"5.(", "5.", nullptr, '.', 5},
    {"(5)(", "(5)", nullptr, ')', 5},
    {"5%(", "5%", nullptr, '%', 0.05},
    {"()", "()", "e", ')', 0},
    {"5)", "5", nullptr, '5', 5},
    {"(5))", "(5)", nullptr, ')', 5},
    {"(+", "(+", "e", '+', 0},
    {"(%", "(%", "e", '%', 0},
    {"2x(3+4", "2x(3+4", nullptr, '4', 14},
};

const KeyCase kDecimalPoint[] = {
    {"5.2.", "5.2", nullptr, '2', 5.2},
    {"5+.", "5+0.", nullptr, '.', 5},
    {".", "0.", nullptr, '.', 0},
    {"(.", "(0.", nullptr, '.', 0},
    {"1.5x2.", "1.5x2.", nullptr, '.', 3},
    // After a result the point continues the result's number.
    {"15=.", "15.", nullptr, '.', 15},
    {"15=.5", "15.5", nullptr, '5', 15.5},
    {"1/3=.", "0.333", nullptr, '>', 1.0 / 3.0},
    {"2-5=.",
     "\xAC"
     "3.",
     nullptr, '.', -3},
};

const KeyCase kResultKeys[] = {
    {"0I", "e", nullptr, 'e', 0},
    {"0I5", "5", nullptr, '5', 5},
    {"0I5C", "", nullptr, '>', 0},
    {"0I<", "", nullptr, '>', 0},
    {"4I=", "0.25", nullptr, '>', 0.25},
    {"4V", "2", nullptr, '>', 2},
    {"0V", "", nullptr, '>', 0},
    {"9NV", "e", nullptr, 'e', 0},
    {"9NVN=", "e", nullptr, 'e', 0},
    {"0.001N",
     "\xAC"
     "0.001",
     nullptr, '>', -0.001},
    {"5N",
     "\xAC"
     "5",
     nullptr, '>', -5},
    {"5/0", "5/0", "e", '0', 0},
    {"5/0<", "5/", nullptr, '/', 5},
    {"5/0<2", "5/2", nullptr, '2', 2.5},
};

// "=" (or another result key) on an expression that fails leaves the error result: the mark
// "e" with lastChar at it, and "e" on the line and in both rows. The next number, "(" or "-"
// begins afresh; the operators and ")" find nothing to work on; C clears.
const KeyCase kErrorResult[] = {
    {"5/0=", "e", nullptr, 'e', 0},
    {"5/0==", "e", nullptr, 'e', 0},
    {"(=", "e", nullptr, 'e', 0},
    {"5/0N", "e", nullptr, 'e', 0},
    {"5/0I", "e", nullptr, 'e', 0},
    {"5/0V", "e", nullptr, 'e', 0},
    {"0I5=", "5", nullptr, '>', 5},
    {"5/0=7", "7", nullptr, '7', 7},
    {"5/0=.5", "0.5", nullptr, '5', 0.5},
    {"5/0=(4", "(4", nullptr, '4', 4},
    {"5/0=-3",
     "\xAC"
     "3",
     nullptr, '3', -3},
    {"5/0=+x/%)", "e", nullptr, 'e', 0},
    {"5/0=C", "", nullptr, '>', 0},
    {"5/0=<", "", nullptr, '>', 0},
    // A failed 1/x or square root is the same error result.
    {"9NV=", "e", nullptr, 'e', 0},
    {"9NV7", "7", nullptr, '7', 7},
    {"9NV.5", "0.5", nullptr, '5', 0.5},
    {"9NV(4", "(4", nullptr, '4', 4},
    {"9NV+x/%)", "e", nullptr, 'e', 0},
    {"9NVC", "", nullptr, '>', 0},
    {"0I=", "e", nullptr, 'e', 0},
    {"0I-3",
     "\xAC"
     "3",
     nullptr, '3', -3},
};

TEST(HandleKey, EqualsKeepsAnErrorAnError) {
    runKeyTable("kErrorResult", kErrorResult, expectState);
    const char* const errorKeys[] = {"5/0=", "5/0==", "(=", "5/0N", "0I", "9NV", "9NVI", "5/0=+"};
    runKeyTable("errorKeys", errorKeys, [](const Calculator& calc, const char*) {
        EXPECT_STREQ(calc.state.displayText, L"e");
        EXPECT_STREQ(calc.state.valueOneText, L"e");
        EXPECT_STREQ(calc.state.valueTwoText, L"e");
    });
}

// What the user sees: the expression line and the first value after a sequence of keys.
// An evaluation that succeeds shows the expression again, whatever error came before it; the
// line keeps its "e" only while the expression is in error.
struct LineCase {
    const char* keys;
    const wchar_t* line;
    const wchar_t* valueOne;
};

void expectLine(const Calculator& calc, const LineCase& c) {
    EXPECT_STREQ(calc.state.displayText, c.line);
    EXPECT_STREQ(calc.state.valueOneText, c.valueOne);
}

const LineCase kExpressionLine[] = {
    {"(", L"e", L"e"},
    {"(25", L"(25", L"25.00"},
    {"(2+3)x4", L"(2+3)x4", L"20.00"},
    {"(-5", L"(-5", L"-5.00"},
    {"12+3=(7", L"(7", L"7.00"},
    {"5/0", L"e", L"e"},
    {"5/0<", L"5/", L"5.00"},
    {"5/0<<", L"5", L"5.00"},
    {"5/0<2", L"5/2", L"2.50"},
    {"-5", L"\u00AC5", L"-5.00"},
    {"2-5=x(4", L"\u00AC3x(4", L"-12.00"},
    {"2-5=x(4)+(", L"\u00AC3x(4)+(", L"-12.00"},
    {"2-5=x(4)+(3", L"\u00AC3x(4)+(3", L"-9.00"},
    // A failed 1/x is the error result: the next digit begins afresh.
    {"0I", L"e", L"e"},
    {"0I5", L"5", L"5.00"},
    {"0I5<", L"", L"0.00"},
    // "-" after "-" fails; "<" back to the lone sign shows the sign, which is no error.
    {"--", L"e", L"e"},
    {"--<", L"\u00AC", L"0.00"},
};

TEST(HandleKey, ExpressionLineFollowsEachEvaluation) {
    runKeyTable("kExpressionLine", kExpressionLine, expectLine);
}

// A zero is shown as 0.00 in both rows, also when it comes out as -0: here in Length, metres
// converted into centimetres.
TEST(HandleKey, NegativeZeroShowsAsZeroInBothRows) {
    const struct {
        const char* keys;
        const wchar_t* valueOne;
        const wchar_t* valueTwo;
    } cases[] = {
        {"-0", L"0.00", L"0.00"},
        {"0x-1", L"0.00", L"0.00"},
        {"-0.001", L"-0.001", L"-0.10"},
        {"-5", L"-5.00", L"-500.00"},
    };
    const auto inMetresAndCentimetres = [](Calculator& calc) {
        initUnitCatalog(calc.units);
        calc.state.category = 1;
        calc.state.unitTwo[1] = 1;
    };
    runKeyTable(
        "cases", cases,
        [](const Calculator& calc, const auto& c) {
            EXPECT_STREQ(calc.state.valueOneText, c.valueOne);
            EXPECT_STREQ(calc.state.valueTwoText, c.valueTwo);
        },
        inMetresAndCentimetres);
}

TEST(HandleKey, EditingAndResults) {
    runKeyTable("kEditing", kEditing, expectState);
}

TEST(HandleKey, EmptyExpressionAndLoneSign) {
    runKeyTable("kEmptyAndSign", kEmptyAndSign, expectState);
}

TEST(HandleKey, ParenthesesGates) {
    runKeyTable("kParentheses", kParentheses, expectState);
}

TEST(HandleKey, DecimalPoint) {
    runKeyTable("kDecimalPoint", kDecimalPoint, expectState);
}

TEST(HandleKey, ResultKeysAndErrors) {
    runKeyTable("kResultKeys", kResultKeys, expectState);
}

TEST(HandleKey, FullPrecisionIsKeptAfterTheResultStep) {
    auto calc = startedCalculator();
    press(*calc, "1/3=");
    EXPECT_STREQ(calc->state.valueOneText, L"0.333");
    EXPECT_DOUBLE_EQ(calc->state.currentValue, 1.0 / 3.0);
}

TEST(HandleKey, RefusedKeyDoesNotRefresh) {
    auto calc = startedCalculator();
    press(*calc, "5.2");
    assignText(calc->state.valueOneText, L"marker");
    press(*calc, ".");
    EXPECT_STREQ(calc->state.valueOneText, L"marker");
}

struct RegisterCase {
    const char* keys;
    double memory;
    double percent;
    const char* expr;
    double value;
    double memoryAfter;
    double percentAfter;
};

const RegisterCase kRegisters[] = {
    // Mr replaces the number being typed, and after ")" does nothing: never "25".
    {"2R", 5, 0, "5", 5, 5, 0},
    {"2.R", 5, 0, "5", 5, 5, 0},
    {"12+3R", 5, 0, "12+5", 17, 5, 0},
    {"12+3=R", 5, 0, "5", 5, 5, 0},
    {"-3R", 5, 0,
     "\xAC"
     "5",
     -5, 5, 0},
    {"-R", 5, 0,
     "\xAC"
     "5",
     -5, 5, 0},
    {"2x-R", 5, 0, "2x-5", -10, 5, 0},
    {"3+R", -5, 0, "3+-5", -2, -5, 0},
    {"(4)R", 5, 0, "(4)", 4, 5, 0},
    {"10%R", 5, 0, "10%", 0.1, 5, 0},
    {"R", 5, 0, "5", 5, 5, 0},
    {"R", -3, 0, "-3", -3, -3, 0},
    {"1+(5)R", 2.5, 0, "1+(5)", 6, 2.5, 0},
    {"200A", 0, 15, "200+15%", 230, 0, 15},
    {"200S", 0, 15, "200-15%", 170, 0, 15},
    {"200A", 0, 7.5, "200+7.50%", 215, 0, 7.5},
    {"200A", 0, -5, "200+-5%", 190, 0, -5},
    {"5W", 1, 0, "5", 5, 6, 0},
    {"5WE", 1, 0, "5", 5, 0, 0},
    {"12P", 0, 3, "12", 12, 0, 12},
    {"4P=C", 7, 0, "", 0, 7, 4},
    {"W", 2, 0, "", 0, 2, 0},
};

TEST(HandleKey, InsertAndStoreKeys) {
    runKeyTable("kRegisters", kRegisters, [](const Calculator& calc, const RegisterCase& c) {
        EXPECT_STREQ(calc.state.exprText, c.expr);
        EXPECT_EQ(narrowed(calc.state.displayText), c.expr);
        EXPECT_DOUBLE_EQ(calc.state.currentValue, c.value);
        EXPECT_DOUBLE_EQ(calc.state.memory[0], c.memoryAfter);
        EXPECT_DOUBLE_EQ(calc.state.percent[0], c.percentAfter);
    });
}

// M+ and P store the value the first row shows: nothing while it shows "e", and never a
// sum that overflows; Mr, +p% and -p% insert nothing from a register that is no number.
TEST(HandleKey, RegistersNeverTakeOrGiveWhatIsNoNumber) {
    const struct {
        const char* keys;
        double memory;
        double percent;
        const char* expr;
    } cases[] = {
        {"5/0W", 1, 2, "5/0"},
        {"5/0P", 1, 2, "5/0"},
        {"5/0=W", 1, 2, "e"},
        {"5/0=P", 1, 2, "e"},
        {"9NVW", 1, 2, "e"},
        {"9NVP", 1, 2, "e"},
        {"0IW", 1, 2, "e"},
        {"9NVR", 1, 2, "1"},
        {"5R", std::numeric_limits<double>::infinity(), 2, "5"},
        {"5A", 1, -std::numeric_limits<double>::infinity(), "5"},
        {"5S", 1, std::numeric_limits<double>::quiet_NaN(), "5"},
    };
    runKeyTable("cases", cases, [](const Calculator& calc, const auto& c) {
        EXPECT_STREQ(calc.state.exprText, c.expr);
        EXPECT_EQ(std::memcmp(&calc.state.memory[0], &c.memory, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&calc.state.percent[0], &c.percent, sizeof(double)), 0);
    });

    auto calc = startedCalculator();
    calc->state.memory[0] = 1.5e308;
    press(*calc, "5");
    calc->state.currentValue = 1e308;  // as a value reference can make it
    press(*calc, "W");
    EXPECT_DOUBLE_EQ(calc->state.memory[0], 1.5e308) << "the sum overflows";
}

// 93 digits times themselves through "(1)": every key evaluates again, so the value grows
// until it overflows, and then it is an error, never "inf"; "=" keeps it one, and M+ adds
// nothing.
TEST(HandleKey, OverflowIsAnErrorNeverInf) {
    const std::string nines(31, '9');
    auto calc = startedCalculator();
    calc->state.memory[0] = 2;
    press(*calc, nines + "x" + nines + "x" + nines + "x(1)x");
    EXPECT_STREQ(calc->state.valueOneText, L"e");
    EXPECT_STREQ(calc->state.displayText, L"e");
    press(*calc, "=W");
    EXPECT_STREQ(calc->state.exprText, "e");
    EXPECT_STREQ(calc->state.valueOneText, L"e");
    EXPECT_DOUBLE_EQ(calc->state.memory[0], 2);
    press(*calc, "R");
    EXPECT_STREQ(calc->state.exprText, "2") << "Mr begins afresh with the memory";
}

// A result is read back however long its text is: a product of 30 digits on the line, or a
// saved value as long, can be worked on. A number typed by hand is read from at most 31
// characters, also where it follows what is left of a result.
TEST(HandleKey, AResultCanAlwaysBeWorkedOn) {
    const std::string product = "100000000000000x1000000000000000=";
    const std::string typed(32, '1');
    const struct {
        double saved;
        std::string keys;
        double value;  // 0: the expression fails
    } cases[] = {
        {0, product + "x2", 2e29},
        {0, product + "+1", 1e29},
        {0, product + "5", 1e29},
        {0, product + "<<<x2", 2e29},
        {1e29, "x2", 2e29},
        {-1e29, "x2", -2e29},
        {-1e29, "<<<x2", -2e29},
        {0, typed, 0},
        {0, "2-5=<" + typed, 0},
        {0, product + "(" + typed, 0},
        {0, product + "+" + typed, 0},
    };
    runKeyTable("cases", cases, [](const Calculator& calc, const auto& c) {
        if (c.value == 0) {
            EXPECT_STREQ(calc.state.valueOneText, L"e");
        } else {
            EXPECT_NE(calc.state.valueOneText[0], L'e');
            EXPECT_DOUBLE_EQ(calc.state.currentValue, c.value);
        }
    });
}

// Below 1 a value keeps three significant digits, on the line after "=" as in the row; a
// result that is 0 but for the noise of binary doubles shows 0.00 and an empty line; the
// 2^-23 rule still writes a result near a whole number as that number.
TEST(HandleKey, SmallValuesKeepTheirDigitsAndNoiseNeverShows) {
    const LineCase cases[] = {
        {"0.1+0.2-0.3", L"0.1+0.2-0.3", L"0.00"},
        {"0.1+0.2-0.3=", L"", L"0.00"},
        {"1.1-1-0.1=", L"", L"0.00"},
        {"0.3-0.1x3=", L"", L"0.00"},
        {"1/1000000000", L"1/1000000000", L"0.000000001"},
        {"1/1000000000=", L"0.000000001", L"0.000000001"},
        {"0.0000001=", L"0.0000001", L"0.0000001"},
        {"2/3=", L"0.667", L"0.667"},
        {"1/2=", L"0.50", L"0.50"},
        {"1-9/8=", L"\u00AC0.125", L"-0.125"},
        {"1/3=x3", L"0.333x3", L"1.00"},
        {"3.0000001=", L"3", L"3.00"},
        {"1/1000000000=I", L"1000000000.00", L"1000000000.00"},
    };
    runKeyTable("cases", cases, expectLine);
}

TEST(HandleKey, EachCategoryHasItsOwnRegisters) {
    auto calc = startedCalculator();
    calc->state.category = 3;
    press(*calc, "5WP");
    EXPECT_DOUBLE_EQ(calc->state.memory[3], 5);
    EXPECT_DOUBLE_EQ(calc->state.percent[3], 5);
    EXPECT_DOUBLE_EQ(calc->state.memory[0], 0);
    EXPECT_DOUBLE_EQ(calc->state.percent[0], 0);
}

TEST(HandleKey, CodesWithoutAKeyAreHandledByClass) {
    auto calc = startedCalculator();
    press(*calc, "1+(7)");
    handleKey(*calc, '#', KeyClass::entry);
    EXPECT_STREQ(calc->state.exprText, "1+(7)") << "no digit after \")\"";
    press(*calc, "C7+");
    handleKey(*calc, '*', KeyClass::operation);
    EXPECT_STREQ(calc->state.exprText, "7+") << "no two operators in a row";
    press(*calc, "<");
    handleKey(*calc, '*', KeyClass::operation);
    EXPECT_STREQ(calc->state.exprText, "7*");
    EXPECT_STREQ(calc->state.displayText, L"e") << "'*' is no operator of the evaluator";
    handleKey(*calc, '\0', KeyClass::entry);
    EXPECT_STREQ(calc->state.exprText, "7*");
}

// Keys that type an expression of this length with 16 literals: 1234567+1234567+...
std::string filler(std::size_t length) {
    std::string keys;
    while (keys.size() < length)
        keys += "1234567+";
    return keys.substr(0, length);
}

TEST(HandleKey, KeysThatWouldOverfillTheLineAreRefused) {
    struct Case {
        const char* last;  // the 127th character
        const char* key;
    };
    const Case cases[] = {{"1", "1"}, {"1", "+"}, {"1", "-"}, {"1", "."}, {"+", "R"},
                          {"1", "A"}, {"+", "("}, {"+", "-"}, {"+", "."}, {"+", "1"}};
    // The row's keys come after a line of 126 characters, the row's 127th and a marker.
    runKeyTable(
        "cases", cases,
        [](Calculator& calc, const Case& c) {
            press(calc, filler(126) + c.last);
            const std::string before = calc.state.exprText;
            ASSERT_EQ(before.size(), 127u);
            ASSERT_EQ(narrowed(calc.state.displayText), before);
            const char lastBefore = calc.state.lastChar;
            assignText(calc.state.valueOneText, L"marker");
            press(calc, c.key);
            EXPECT_EQ(calc.state.exprText, before) << "key " << c.key << " after " << c.last;
            EXPECT_EQ(narrowed(calc.state.displayText), before) << "key " << c.key;
            EXPECT_EQ(calc.state.lastChar, lastBefore) << "key " << c.key;
            EXPECT_STREQ(calc.state.valueOneText, L"marker") << "key " << c.key << " refreshed";
        },
        [](Calculator& calc) { calc.state.memory[0] = 5; });
}

TEST(HandleKey, TextOfSeveralCharactersIsRefusedWhole) {
    auto calc = startedCalculator();
    calc->state.memory[0] = 25;
    press(*calc, filler(125) + "+");
    press(*calc, ".R");
    EXPECT_EQ(std::string(calc->state.exprText).size(), 126u) << "neither \"0.\" nor \"25\"";
    press(*calc, "-");
    EXPECT_EQ(std::string(calc->state.exprText).size(), 127u);
    EXPECT_NE(calc->state.valueOneText[0], L'e');
}

// A result that cannot stand on the line is the error result, from "=" as from a history
// line; M+ then stores nothing and the next digit begins afresh.
TEST(HandleKey, ResultTooLongForTheLineIsTheErrorResult) {
    for (const bool fromHistory : {false, true}) {
        auto calc = startedCalculator();
        calc->state.memory[0] = 2;
        press(*calc, "3");
        if (fromHistory) {
            putResult(*calc, 1e216);
        } else {
            calc->state.currentValue = 1e216;
            press(*calc, "=");
        }
        EXPECT_STREQ(calc->state.exprText, "e");
        EXPECT_STREQ(calc->state.displayText, L"e");
        EXPECT_STREQ(calc->state.valueOneText, L"e");
        EXPECT_STREQ(calc->state.valueTwoText, L"e");
        EXPECT_EQ(calc->state.lastChar, 'e');
        press(*calc, "IW");
        EXPECT_STREQ(calc->state.exprText, "e");
        EXPECT_DOUBLE_EQ(calc->state.memory[0], 2);
        press(*calc, "4");
        EXPECT_STREQ(calc->state.exprText, "4");
    }
}

TEST(StartWithValue, LongestTextThatFitsTheLine) {
    auto calc = startedCalculator(-1e122);
    EXPECT_EQ(std::string(calc->state.exprText).size(), 127u);
    EXPECT_EQ(calc->state.exprText[0], signChar);
    EXPECT_STREQ(calc->state.valueOneText, L"-1e+122");
}

TEST(HandleKey, ResultThatIsNoNumberGivesTheErrorMark) {
    auto calc = startedCalculator();
    press(*calc, "3");
    calc->state.currentValue = std::numeric_limits<double>::infinity();
    press(*calc, "=");
    EXPECT_STREQ(calc->state.exprText, "e");
}

// The texts never pass their capacity, and the expression line either holds the expression
// or, while the expression is in error, an "e" followed by at most as many characters.
void expectTextsWithinCapacityAndInStep(const CalcState& s, const std::string& keys) {
    const std::string expr = s.exprText;
    const std::string display = narrowed(s.displayText);
    ASSERT_LE(expr.size(), 127u) << "keys " << keys;
    ASSERT_TRUE(display == expr || (display[0] == 'e' && display.size() <= expr.size()))
        << "keys " << keys << "\nexpr    " << expr << "\ndisplay " << display;
    ASSERT_TRUE(display == expr || s.valueOneText[0] == L'e')
        << "only an error leaves the line apart from the expression; keys " << keys << "\nexpr "
        << expr << "\ndisplay " << display;
    ASSERT_LT(std::wcslen(s.valueOneText), 32u) << "keys " << keys;
    ASSERT_LT(std::wcslen(s.valueTwoText), 32u) << "keys " << keys;
}

// Half of the runs leave out the keys that shorten the expression, so that they fill the line.
const KeyDef& randomKey(std::mt19937& random, bool growing) {
    for (;;) {
        const KeyDef& key = keyTable[random() % kKeyCount];
        if (!growing || (key.code != '<' && key.keyClass != KeyClass::result)) return key;
    }
}

TEST(HandleKey, RandomKeysKeepTheTextsWithinCapacityAndInStep) {
    std::mt19937 random(20240611);
    const char oddCodes[] = {'*', '#', '!', 'e', 'X', 'q', signChar};
    const double registers[] = {5, -3, 7.5, 1e200, -1e-300, 1e30};
    for (int run = 0; run < 300; ++run) {
        auto calc = startedCalculator();
        calc->state.memory[0] = registers[random() % std::size(registers)];
        calc->state.percent[0] = registers[random() % std::size(registers)];
        std::string keys;
        for (int k = 0; k < 300; ++k) {
            if (random() % 20 == 0) {
                const char code = oddCodes[random() % std::size(oddCodes)];
                handleKey(*calc, code, static_cast<KeyClass>(random() % 6));
                keys += '?';
            } else {
                const KeyDef& key = randomKey(random, run % 2 == 0);
                handleKey(*calc, key.code, key.keyClass);
                keys += key.code;
            }
            expectTextsWithinCapacityAndInStep(calc->state, keys);
        }
    }
}

// The line shows a result rounded, but what continues from it (a key after "=", a saved
// value at start-up, a history line, Mr) computes with its full value, until its text is
// edited: then it is the number typed.
TEST(HandleKey, AResultContinuesAtFullPrecision) {
    const struct {
        double start;   // the saved value at start-up
        double memory;  // the memory register
        bool fromHistory;
        const char* keys;
        const char* expr;
        double value;
    } cases[] = {
        {0, 0, false, "10/3=x3=", "10", 10},
        {0, 0, false, "2/3=x3=", "2", 2},
        {0, 0, false, "10/3=x3=x3=", "30", 30},
        {0, 0, false, "-2/3=x3",
         "\xAC"
         "0.667x3",
         -2},
        {2.0 / 3.0, 0, false, "x3", "0.667x3", 2},
        {0, 2.0 / 3.0, false, "Rx3", "0.667x3", 2},
        {0, 2.0 / 3.0, false, "1+Rx3", "1+0.667x3", 3},
        {0, 2.0 / 3.0, false, "R+R", "0.667+0.667", 4.0 / 3.0},
        {0, 0, true, "x3", "0.667x3", 2},
        // Edited into, or continued with a digit, the text is the number.
        {0, 0, false, "10/3=<x3", "3.3x3", 9.9},
        {0, 0, false, "10/3=<3x3", "3.33x3", 9.99},
        {0, 0, false, "10/3=4x3", "3.334x3", 10.002},
        {0, 2.0 / 3.0, false, "R<7x3", "0.667x3", 2.001},
    };
    for (const auto& c : cases) {
        auto calc = startedCalculator(c.start);
        calc->state.memory[0] = c.memory;
        if (c.fromHistory) putResult(*calc, 2.0 / 3.0);
        press(*calc, c.keys);
        EXPECT_STREQ(calc->state.exprText, c.expr) << "keys " << c.keys;
        EXPECT_DOUBLE_EQ(calc->state.currentValue, c.value) << "keys " << c.keys;
    }
}

struct StartCase {
    double saved;
    const char* expr;
    const wchar_t* valueOne;
};

TEST(StartWithValue, TheSavedValueBecomesTheFirstResult) {
    const StartCase cases[] = {
        {0, "", L"0.00"},
        {3, "3", L"3.00"},
        {2.5, "2.50", L"2.50"},
        {-2.5,
         "\xAC"
         "2.50",
         L"-2.50"},
        {1e-9, "0.000000001", L"0.000000001"},
        {1e125, "e", L"e"},
        {std::numeric_limits<double>::quiet_NaN(), "e", L"e"},
    };
    runKeyTable("cases", cases, [](const Calculator& calc, const StartCase& c) {
        EXPECT_STREQ(calc.state.exprText, c.expr) << "saved " << c.saved;
        EXPECT_EQ(narrowed(calc.state.displayText), c.expr) << "saved " << c.saved;
        EXPECT_STREQ(calc.state.valueOneText, c.valueOne) << "saved " << c.saved;
    });
}

}  // namespace
}  // namespace quillo
