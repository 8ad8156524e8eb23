// The preferences file: arbitrary bytes as "Quillo.txt", read, then the state is used as at
// start-up: the defaults where the file is refused, a full refresh and conversion in the
// category read.
#include "convert/rates_file.h"
#include "engine/key_handler.h"
#include "engine/refresh.h"
#include "fuzz/fuzz_support.h"
#include "prefs/prefs_file.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    fuzz::writeFile(fuzz::dataFolder() / "Quillo.txt", data, size);
    CalcState& s = calc.state;
    if (!readPrefs(s, fuzz::context())) applyDefaults(s);
    fuzz::check(s.category >= 0 && s.category < kCategoryCount, "category out of range");
    for (int c = 0; c < kCategoryCount; ++c) {
        const int limit = c == kCurrencyCategory ? kCurrencySlotCount : calc.units.unitCount[c];
        fuzz::check(s.unitOne[c] >= 0 && s.unitOne[c] < limit, "unitOne out of range");
        fuzz::check(s.unitTwo[c] >= 0 && s.unitTwo[c] < limit, "unitTwo out of range");
    }
    s.currentValue = s.display;
    startWithValue(calc);
    refresh(calc, true);
    fuzz::checkStateTexts(calc);
    return 0;
}
