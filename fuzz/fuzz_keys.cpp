// Key sequences: any sequence of keypad keys (and codes that no key has, with any class) run
// through the key handler in any category and with any units, checking after every key the
// invariants the screen relies on.
#include <cstring>
#include <cwchar>
#include <set>

#include "engine/fixed_text.h"
#include "engine/key_handler.h"
#include "engine/refresh.h"
#include "fuzz/fuzz_support.h"
#include "screen/key_table.h"

using namespace quillo;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool more() const { return pos < size; }
    std::uint8_t next() { return pos < size ? data[pos++] : 0; }
};

bool textsInStep(const CalcState& s) {
    const std::size_t n = textLength(s.exprText);
    if (textLength(s.displayText) != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (s.displayText[i] != widenChar(s.exprText[i])) return false;
    }
    return true;
}

void checkAfterKey(const CalcState& s, bool& diverged, std::set<char>& seen) {
    fuzz::check(textLength(s.exprText) < kExprCapacity, "exprText too long");
    fuzz::check(textLength(s.displayText) < kExprCapacity, "displayText too long");
    if (textsInStep(s)) {
        diverged = false;
    } else {
        // Only an evaluation error may replace the shown expression by "e" alone; later edits
        // then follow what is shown until both texts are replaced again.
        if (std::wcscmp(s.displayText, L"e") == 0) diverged = true;
        fuzz::check(diverged, "exprText and displayText out of step");
    }
    for (const char* p = s.exprText; *p; ++p)
        seen.insert(*p);
    fuzz::check(s.lastChar == '>' || s.lastChar == '#' || seen.count(s.lastChar) > 0,
                "lastChar is no character of the expression");
    fuzz::check(std::wcslen(s.valueOneText) < kValueTextCapacity, "valueOneText too long");
    fuzz::check(std::wcslen(s.valueTwoText) < kValueTextCapacity, "valueTwoText too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    Reader in{data, size};
    CalcState& s = calc.state;
    s.category = in.next() % kCategoryCount;
    const int count = calc.units.unitCount[s.category];
    if (count > 0) {
        s.unitOne[s.category] = in.next() % count;
        s.unitTwo[s.category] = in.next() % count;
    }
    s.memory[s.category] = static_cast<std::int8_t>(in.next()) * 0.5;
    s.percent[s.category] = static_cast<std::int8_t>(in.next()) * 0.25;

    bool diverged = false;
    std::set<char> seen;
    while (in.more()) {
        const std::uint8_t b = in.next();
        if (b < 240) {
            const KeyDef& key = keyTable[b % kKeyCount];
            handleKey(calc, key.code, key.keyClass);
        } else {
            const char code = static_cast<char>(in.next());
            handleKey(calc, code, static_cast<KeyClass>(b % 6));
        }
        checkAfterKey(s, diverged, seen);
    }
    refresh(calc, true);
    fuzz::checkStateTexts(calc);
    return 0;
}
