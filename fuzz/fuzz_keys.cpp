// Key sequences: any sequence of keypad keys (and codes that no key has, with any class) run
// through the key handler in any category and with any units, checking after every key the
// invariants the screen relies on, and the value shown against an evaluator of the harness's
// own. Menu steps between keys change the category, pick a unit or swap the units through
// the application's own commands.
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/calculator_commands.h"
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
    const fuzz::OracleValue v =
        fuzz::evaluateExpression(s.exprText, static_cast<std::size_t>(s.resultLength));
    if (v.kind == fuzz::OracleValue::Kind::unchecked) return;
    if (fuzz::displayShows(s.valueOneText, v)) return;
    std::fprintf(stderr, "expression \"%s\" shows \"%ls\"; its value: %s %.17Lg (within %Lg)\n",
                 s.exprText, s.valueOneText,
                 v.kind == fuzz::OracleValue::Kind::fails ? "none, was" : "", v.value, v.error);
    fuzz::fail("value shown is not the expression's");
}

// A result key passes the value of the evaluation on; "=" shows it as it was. After a failed
// evaluation there is no value: "=" keeps the error, "e" on the line and in both rows.
void checkEquals(const CalcState& s, const fuzz::OracleValue& before) {
    if (before.kind == fuzz::OracleValue::Kind::value) {
        fuzz::check(fuzz::displayShows(s.valueOneText, before), "\"=\" changed the value shown");
    } else if (before.kind == fuzz::OracleValue::Kind::fails) {
        fuzz::check(std::strcmp(s.exprText, "e") == 0 && std::wcscmp(s.displayText, L"e") == 0 &&
                        std::wcscmp(s.valueOneText, L"e") == 0 &&
                        std::wcscmp(s.valueTwoText, L"e") == 0,
                    "\"=\" after a failed evaluation does not keep the error");
    }
}

void pressKey(Calculator& calc, char code, KeyClass keyClass) {
    const CalcState& s = calc.state;
    const bool equals = code == '=' && keyClass == KeyClass::result && s.lastChar != '>';
    const fuzz::OracleValue before =
        equals ? fuzz::evaluateExpression(s.exprText, static_cast<std::size_t>(s.resultLength))
               : fuzz::OracleValue{};
    handleKey(calc, code, keyClass);
    if (equals) checkEquals(s, before);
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
