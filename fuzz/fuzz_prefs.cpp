// The preferences file: arbitrary bytes as "Quillo.txt", read, then the state is used as at
// start-up: the defaults where the file is refused, the rates load, the saved value put into
// the expression with a full refresh and conversion in the category read, then the
// registers of that category inserted and stored through the keys.
#include "convert/rates_file.h"
#include "engine/key_handler.h"
#include "engine/refresh.h"
#include "fuzz/fuzz_support.h"
#include "prefs/prefs_file.h"
#include "screen/key_table.h"

using namespace quillo;

namespace {

void checkRanges(const Calculator& calc) {
    const CalcState& s = calc.state;
    fuzz::check(s.category >= 0 && s.category < kCategoryCount, "category out of range");
    for (int c = 0; c < kCategoryCount; ++c) {
        const int limit = unitCapacity(c);
        fuzz::check(s.unitOne[c] >= 0 && s.unitOne[c] < limit, "unitOne out of range");
        fuzz::check(s.unitTwo[c] >= 0 && s.unitTwo[c] < limit, "unitTwo out of range");
    }
}

// The keys that read the registers and the value read: insert, store, evaluate.
constexpr char kRegisterKeys[] = "RAS=WPRA=NI";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    fuzz::writeFile(fuzz::dataFolder() / kPrefsFileName, data, size);
    CalcState& s = calc.state;
    if (!readPrefs(s, fuzz::context())) applyDefaults(s);
    checkRanges(calc);

    const int shownBefore = fuzz::sink().shown;
    loadRatesAtStartup(s, calc.units, fuzz::context());
    fuzz::check(fuzz::sink().shown == shownBefore, "the default rates file did not load");
    fuzz::check(s.unitOne[kCurrencyCategory] < calc.units.unitCount[kCurrencyCategory] &&
                    s.unitTwo[kCurrencyCategory] < calc.units.unitCount[kCurrencyCategory],
                "currency selection beyond the loaded currencies");

    s.currentValue = s.display;
    startWithValue(calc);
    fuzz::checkStateTexts(calc);
    fuzz::KeyInvariants invariants(s);
    for (const char* code = kRegisterKeys; *code != '\0'; ++code) {
        handleKey(calc, *code, findKey(*code)->keyClass);
        invariants.afterKey(s);
    }
    fuzz::checkStateTexts(calc);
    return 0;
}
