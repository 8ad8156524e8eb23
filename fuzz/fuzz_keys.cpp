// Key sequences: any sequence of keypad keys (and codes that no key has, with any class) run
// through the key handler in any category and with any units, checking after every key the
// invariants the screen relies on. Menu steps between keys change the category, pick a unit
// or swap the units, as the application does.
#include <utility>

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

constexpr std::uint8_t kFirstMenuStep = 224;
constexpr std::uint8_t kFirstOddCode = 240;

int unitFor(const Calculator& calc, std::uint8_t b) {
    const int count = calc.units.unitCount[calc.state.category];
    return count > 0 ? b % count : 0;
}

// A category change recomputes nothing; a unit picked or the units swapped refresh.
void menuStep(Calculator& calc, std::uint8_t step, std::uint8_t arg) {
    CalcState& s = calc.state;
    switch (step % 4) {
        case 0:
            s.category = arg % kCategoryCount;
            return;
        case 1:
            s.unitOne[s.category] = unitFor(calc, arg);
            break;
        case 2:
            s.unitTwo[s.category] = unitFor(calc, arg);
            break;
        default:
            std::swap(s.unitOne[s.category], s.unitTwo[s.category]);
            break;
    }
    refresh(calc, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    Reader in{data, size};
    CalcState& s = calc.state;
    s.category = in.next() % kCategoryCount;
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
            const KeyDef& key = keyTable[b % kKeyCount];
            handleKey(calc, key.code, key.keyClass);
        } else if (b < kFirstOddCode) {
            menuStep(calc, b, in.next());
        } else {
            const char code = static_cast<char>(in.next());
            handleKey(calc, code, static_cast<KeyClass>(b % 6));
        }
        invariants.afterKey(s);
    }
    fuzz::checkStateTexts(calc);
    return 0;
}
