// UnitCatalog: the converter's vocabulary. 14 categories, 126 built-in units with their
// texts and factors, and 190 currency slots that the rates file fills.
#pragma once

#include <array>
#include <cstdint>

#include "base/calc_state.h"

namespace quillo {

inline constexpr int kCurrencySlotCount = 190;
inline constexpr int kUnitNameCapacity = 34;      // 33 characters and the terminator
inline constexpr int kCategoryNameCapacity = 13;  // 12 characters and the terminator
inline constexpr int kCurrencyCatalogSize = 179;

// Units of each category at start: the built-in ones; Currency has none until a rates load.
inline constexpr std::int32_t kBuiltInUnitCounts[kCategoryCount] = {3, 10, 9, 34, 8, 5, 8,
                                                                    9, 11, 8, 10, 4, 7, 0};

// Slot of the first unit of each category; a unit at position k of category c is in slot
// kUnitStart[c] + k. The built-in units lie category after category; Currency comes last, so its
// slots follow all of them.
inline constexpr std::array<std::int32_t, kCategoryCount> kUnitStart = [] {
    std::array<std::int32_t, kCategoryCount> start{};
    std::int32_t next = 0;
    for (int c = 0; c < kCategoryCount; ++c) {
        start[c] = next;
        next += kBuiltInUnitCounts[c];
    }
    return start;
}();
static_assert(kCurrencyCategory == kCategoryCount - 1,
              "Currency's slots follow every built-in unit");

inline constexpr int kBuiltInUnitCount = kUnitStart[kCurrencyCategory];
inline constexpr int kFirstCurrencySlot = kUnitStart[kCurrencyCategory];
inline constexpr int kUnitSlotCount = kFirstCurrencySlot + kCurrencySlotCount;

// The most units category c can ever hold: its built-in units, or the currency slots.
constexpr int unitCapacity(int category) {
    if (category < 0 || category >= kCategoryCount) return 0;
    return category == kCurrencyCategory ? kCurrencySlotCount : kBuiltInUnitCounts[category];
}

struct UnitCatalog {
    // "abbreviation\tfull name"; the label of a converter row is the part before the tab.
    wchar_t unitNames[kUnitSlotCount][kUnitNameCapacity] = {};
    // How many of this unit make one base unit of its category.
    double unitFactors[kUnitSlotCount] = {};
    std::int32_t unitStart[kCategoryCount] = {};
    std::int32_t unitCount[kCategoryCount] = {};
};

extern const wchar_t* const categoryNames[kCategoryCount];
// "CODE\tCountry, Currency name", in stored order.
extern const wchar_t* const currencyCatalog[kCurrencyCatalogSize];

// Fills the built-in units and empties every currency slot; Currency has no units until a
// rates load completes.
void initUnitCatalog(UnitCatalog& units);

}  // namespace quillo
