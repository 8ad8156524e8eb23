// Key sequences: any sequence of keypad keys (and codes that no key has, with any class) run
// through the key handler in any category and with any units, checking after every key the
// invariants the screen relies on, and the value shown against an evaluator of the harness's
// own. Menu steps between keys change the category, pick a unit or swap the units through
// the application's own commands.
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/calculator_commands.h"
#include "engine/format_number.h"
#include "engine/key_handler.h"
#include "fuzz/expression_oracle.h"
#include "fuzz/fuzz_support.h"
#include "keys/key_table.h"

using namespace quillo;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool more() const { return pos < size; }
    std::uint8_t next() { return pos < size ? data[pos++] : 0; }
};

constexpr std::uint8_t kFirstMenuStep = 224;
constexpr std::uint8_t kFirstOddCode = 240;
// An input whose first byte has its high bit set presses only these keys (and menu steps),
// so that nearly every step is one the evaluator judges.
constexpr std::uint8_t kArithmeticOnly = 0x80;
constexpr char kArithmeticKeys[] = "0123456789.+-x/()=<";
constexpr int kArithmeticKeyCount = sizeof kArithmeticKeys - 1;

bool hasCategoryOf(const CalcState& s) {
    return s.category >= 0 && s.category < kCategoryCount;
}

int unitFor(const Calculator& calc, std::uint8_t b) {
    const int count = calc.units.unitCount[calc.state.category];
    return count > 0 ? b % count : 0;
}

// Unit picks reach one beyond the category's units now and then, which the command refuses.
void menuStep(Calculator& calc, std::uint8_t step, std::uint8_t arg) {
    const int units = calc.units.unitCount[calc.state.category];
    switch (step % 4) {
        case 0:
            selectCategory(calc, arg % kCategoryCount);
            break;
        case 1:
        case 2:
            pickUnit(calc, step % 4 - 1, arg % (units + 1));
            break;
        default:
            swapUnits(calc);
            break;
    }
}

// While the expression is being edited (lastChar is not ">"), the value display shows the
// value of the expression as it stands: every edit evaluates it, and the menu steps either
// evaluate it again or show the value of that evaluation once more.
void checkValueShown(const CalcState& s) {
    if (s.lastChar == '>') return;
    const fuzz::OracleValue v = fuzz::evaluateExpression(
        s.exprText, static_cast<std::size_t>(s.resultLength), &s.keptNumbers);
    if (v.kind == fuzz::OracleValue::Kind::unchecked) return;
    if (fuzz::displayShows(s.valueOneText, v)) return;
    std::fprintf(stderr, "expression \"%s\" shows \"%ls\"; its value: %s %.17Lg (within %Lg)\n",
                 s.exprText, s.valueOneText,
                 v.kind == fuzz::OracleValue::Kind::fails ? "none, was" : "", v.value, v.error);
    fuzz::fail("value shown is not the expression's");
}

bool showsErrorResult(const CalcState& s) {
    return std::strcmp(s.exprText, "e") == 0 && std::wcscmp(s.displayText, L"e") == 0 &&
           std::wcscmp(s.valueOneText, L"e") == 0 && std::wcscmp(s.valueTwoText, L"e") == 0;
}

// Whether the plain text of a value fits the expression line.
bool fitsTheLine(long double value) {
    return std::strlen(formatNumber(static_cast<double>(value), NumberForm::plain).narrow) <
           static_cast<std::size_t>(kExprCapacity);
}

// A result key passes the value of the evaluation on; "=" shows it as it was, unless its text
// cannot stand on the line: then, as after a failed evaluation, there is no value, and "="
// leaves the error result, "e" on the line and in both rows.
void checkEquals(const CalcState& s, const fuzz::OracleValue& before) {
    if (before.kind == fuzz::OracleValue::Kind::value) {
        const bool lowFits = fitsTheLine(before.value - before.error);
        const bool highFits = fitsTheLine(before.value + before.error);
        if (!lowFits && !highFits) {
            fuzz::check(showsErrorResult(s), "\"=\" of a value too long for the line is no error");
        } else if (lowFits && highFits && !fuzz::displayShows(s.valueOneText, before)) {
            std::fprintf(stderr,
                         "\"=\" shows \"%ls\" (line \"%s\"); the value: %.17Lg (within %Lg)\n",
                         s.valueOneText, s.exprText, before.value, before.error);
            fuzz::fail("\"=\" changed the value shown");
        }
    } else if (before.kind == fuzz::OracleValue::Kind::fails) {
        fuzz::check(showsErrorResult(s), "\"=\" after a failed evaluation does not keep the error");
    }
}

// A result key that leaves the error mark (a failed 1/x or square root, a result too long for
// the line, a failed evaluation) leaves the error result: "e" on the line and in both rows.
void checkErrorResult(const CalcState& s) {
    if (std::strcmp(s.exprText, "e") != 0) return;
    fuzz::check(s.lastChar == 'e' && showsErrorResult(s),
                "a failed result key does not leave the error result");
}

// Mr never glues its number onto another: what it inserts stands at the end of the
// expression with no digit or point before it.
void checkMemoryRecall(const CalcState& s, const char* exprBefore) {
    if (std::strcmp(s.exprText, exprBefore) == 0 || !hasCategoryOf(s)) return;
    const NumberText text = formatNumber(s.memory[s.category], NumberForm::plain);
    const std::size_t length = std::strlen(s.exprText);
    const std::size_t inserted = std::strlen(text.narrow);
    // A number too long for the line is never inserted (the error result is still left).
    if (inserted >= kExprCapacity) return;
    if (length < inserted || std::strcmp(s.exprText + length - inserted, text.narrow) != 0) {
        std::fprintf(stderr, "Mr of \"%s\" turned \"%s\" into \"%s\"\n", text.narrow, exprBefore,
                     s.exprText);
        fuzz::fail("Mr does not end the expression with the register's number");
    }
    const char before = length > inserted ? s.exprText[length - inserted - 1] : '\0';
    fuzz::check(!(before >= '0' && before <= '9') && before != '.',
                "Mr glued its number onto another");
}

void pressKey(Calculator& calc, char code, KeyClass keyClass) {
    const CalcState& s = calc.state;
    const bool equals = code == '=' && keyClass == KeyClass::result && s.lastChar != '>';
    const fuzz::OracleValue before =
        equals ? fuzz::evaluateExpression(s.exprText, static_cast<std::size_t>(s.resultLength),
                                          &s.keptNumbers)
               : fuzz::OracleValue{};
    char exprBefore[kExprCapacity];
    std::memcpy(exprBefore, s.exprText, sizeof exprBefore);
    const bool errorShown = std::wcscmp(s.valueOneText, L"e") == 0;
    double memoryBefore = 0;
    double percentBefore = 0;
    if (hasCategoryOf(s)) {
        memoryBefore = s.memory[s.category];
        percentBefore = s.percent[s.category];
    }
    handleKey(calc, code, keyClass);
    if (equals) checkEquals(s, before);
    if (keyClass == KeyClass::result) checkErrorResult(s);
    if (code == 'R' && keyClass == KeyClass::insert) checkMemoryRecall(s, exprBefore);
    if ((code == 'W' || code == 'P') && keyClass == KeyClass::store && errorShown &&
        hasCategoryOf(s)) {
        fuzz::check(std::memcmp(&s.memory[s.category], &memoryBefore, sizeof(double)) == 0 &&
                        std::memcmp(&s.percent[s.category], &percentBefore, sizeof(double)) == 0,
                    "M+ or P stored a value while the first row shows \"e\"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    Reader in{data, size};
    CalcState& s = calc.state;
    const std::uint8_t first = in.next();
    const bool arithmeticOnly = (first & kArithmeticOnly) != 0;
    s.category = first % kCategoryCount;
    s.unitOne[s.category] = unitFor(calc, in.next());
    s.unitTwo[s.category] = unitFor(calc, in.next());
    s.memory[s.category] = fuzz::valueForByte(in.next());
    s.percent[s.category] = fuzz::valueForByte(in.next());
    s.currentValue = fuzz::valueForByte(in.next());
    startWithValue(calc);

    fuzz::KeyInvariants invariants(s);
    while (in.more()) {
        const std::uint8_t b = in.next();
        if (b < kFirstMenuStep) {
            const KeyDef& key = arithmeticOnly ? *findKey(kArithmeticKeys[b % kArithmeticKeyCount])
                                               : keyTable[b % kKeyCount];
            pressKey(calc, key.code, key.keyClass);
        } else if (b < kFirstOddCode) {
            menuStep(calc, b, in.next());
        } else {
            const char code = static_cast<char>(in.next());
            pressKey(calc, code, static_cast<KeyClass>(b % 6));
        }
        invariants.afterKey(s);
        checkValueShown(s);
    }
    fuzz::checkStateTexts(calc);
    return 0;
}
