// The rates file: arbitrary bytes as "Currencies.txt", loaded, then a conversion in Currency
// between every pair of loaded currencies.
#include <cstring>
#include <cwchar>
#include <string>

#include "base/fixed_text.h"
#include "convert/convert_value.h"
#include "convert/rates_file.h"
#include "fuzz/fuzz_support.h"

using namespace quillo;

namespace {

// What a load may change: the currency slots, their count and the date.
bool sameRates(const Calculator& a, const Calculator& b) {
    const std::size_t slots = kCurrencySlotCount;
    return a.units.unitCount[kCurrencyCategory] == b.units.unitCount[kCurrencyCategory] &&
           std::memcmp(a.units.unitNames[kFirstCurrencySlot], b.units.unitNames[kFirstCurrencySlot],
                       sizeof a.units.unitNames[0] * slots) == 0 &&
           std::memcmp(&a.units.unitFactors[kFirstCurrencySlot],
                       &b.units.unitFactors[kFirstCurrencySlot], sizeof(double) * slots) == 0 &&
           std::wcscmp(a.state.ratesDate, b.state.ratesDate) == 0 &&
           a.state.unitOne[kCurrencyCategory] == b.state.unitOne[kCurrencyCategory] &&
           a.state.unitTwo[kCurrencyCategory] == b.state.unitTwo[kCurrencyCategory];
}

// Every counted currency has a rate above 0 and a name: a code of 1 to 3 characters before
// its tab.
void checkLoadedCurrencies(const Calculator& calc) {
    const int count = calc.units.unitCount[kCurrencyCategory];
    for (int k = 0; k < count; ++k) {
        const wchar_t* name = calc.units.unitNames[kFirstCurrencySlot + k];
        const wchar_t* tab = std::wcschr(name, L'\t');
        fuzz::check(tab != nullptr && tab > name && tab - name <= 3, "currency name without code");
        fuzz::check(calc.units.unitFactors[kFirstCurrencySlot + k] > 0.0,
                    "counted currency without a rate");
    }
}

std::wstring codeAt(const Calculator& calc, int k) {
    const wchar_t* name = calc.units.unitNames[kFirstCurrencySlot + k];
    return std::wstring(name, std::wcscspn(name, L"\t")).substr(0, 3);
}

// After a completed load a selection that named `code` at `before` names that code: at the
// same place when it still holds it, else at its first place; the first currency when the
// code is gone.
bool keptByCode(const Calculator& calc, int unit, const std::wstring& code, int before) {
    const int count = calc.units.unitCount[kCurrencyCategory];
    int expected = 0;
    if (before < count && codeAt(calc, before) == code) {
        expected = before;
    } else {
        for (int k = count - 1; k >= 0; --k)
            if (codeAt(calc, k) == code) expected = k;
    }
    return unit == expected;
}

void convertEveryPair(Calculator& calc, double value) {
    CalcState& s = calc.state;
    const int count = calc.units.unitCount[kCurrencyCategory];
    s.category = kCurrencyCategory;
    s.currentValue = value;
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            s.unitOne[kCurrencyCategory] = a;
            s.unitTwo[kCurrencyCategory] = b;
            convertValue(s, calc.units);
            const std::size_t length = textLength(s.valueTwoText);
            fuzz::check(length > 0 && length < kValueTextCapacity, "value text empty or too long");
            if (a == b) fuzz::check(s.convertedValue == value, "same unit changes the value");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Calculator calc;
    static Calculator before;
    calc = fuzz::calculatorWithDefaultRates();
    calc.state.unitOne[kCurrencyCategory] = 3;
    calc.state.unitTwo[kCurrencyCategory] = 1;
    before = calc;
    fuzz::writeFile(fuzz::dataFolder() / kRatesFileName, data, size);

    const int shownBefore = fuzz::sink().shown;
    const bool loaded = loadRates(calc.state, calc.units, fuzz::context());
    const int shown = fuzz::sink().shown - shownBefore;

    const int count = calc.units.unitCount[kCurrencyCategory];
    fuzz::check(count >= 0 && count <= kCurrencySlotCount, "currency count out of range");
    if (loaded) {
        fuzz::check(shown == 0, "a completed load showed a message");
        if (count > 0) {
            fuzz::check(keptByCode(calc, calc.state.unitOne[kCurrencyCategory], L"USD", 3) &&
                            keptByCode(calc, calc.state.unitTwo[kCurrencyCategory], L"EUR", 1),
                        "currency selection not kept by its code");
        }
        checkLoadedCurrencies(calc);
    } else {
        fuzz::check(shown == 1, "a failed load without its one message");
        fuzz::check(sameRates(calc, before), "a failed load changed the rates");
    }
    // A plain amount, and one whose two-decimal text is too long for a value display.
    convertEveryPair(calc, 100.0);
    convertEveryPair(calc, -1.0e30);
    fuzz::checkStateTexts(calc);
    return 0;
}
