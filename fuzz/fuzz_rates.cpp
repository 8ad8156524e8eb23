// The rates file: arbitrary bytes as "Currencies.txt", loaded, then a conversion in Currency
// between every loaded pair of units.
#include <cwchar>

#include "convert/convert_value.h"
#include "convert/rates_file.h"
#include "fuzz/fuzz_support.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    calc = fuzz::calculatorWithDefaultRates();
    fuzz::writeFile(fuzz::dataFolder() / "Currencies.txt", data, size);
    CalcState& s = calc.state;
    s.unitOne[kCurrencyCategory] = 3;
    s.unitTwo[kCurrencyCategory] = 189;
    loadRates(s, calc.units, fuzz::context());

    const int count = calc.units.unitCount[kCurrencyCategory];
    fuzz::check(count >= 0 && count <= kCurrencySlotCount, "currency count out of range");
    if (count > 0) {
        fuzz::check(s.unitOne[kCurrencyCategory] < count && s.unitTwo[kCurrencyCategory] < count,
                    "currency selection beyond the loaded currencies");
    }
    s.category = kCurrencyCategory;
    s.currentValue = 100.0;
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; b += (count > 16 ? 7 : 1)) {
            s.unitOne[kCurrencyCategory] = a;
            s.unitTwo[kCurrencyCategory] = b;
            convertValue(s, calc.units);
            fuzz::check(std::wcslen(s.valueTwoText) < kValueTextCapacity, "value text too long");
        }
    }
    fuzz::checkStateTexts(calc);
    return 0;
}
