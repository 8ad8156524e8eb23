// UnitCatalog: the converter's vocabulary. 14 categories, 126 built-in units with their
// texts and factors, and 190 currency slots that the rates file fills.
#pragma once

#include <cstdint>

#include "base/calc_state.h"

namespace quillo {

inline constexpr int kUnitSlotCount = 316;
inline constexpr int kBuiltInUnitCount = 126;
inline constexpr int kFirstCurrencySlot = 126;
inline constexpr int kCurrencySlotCount = 190;
inline constexpr int kUnitNameCapacity = 34;      // 33 characters and the terminator
inline constexpr int kCategoryNameCapacity = 13;  // 12 characters and the terminator
inline constexpr int kCurrencyCatalogSize = 179;

// Slot of the first unit of each category; a unit at position k of category c is in slot
// kUnitStart[c] + k.
inline constexpr std::int32_t kUnitStart[kCategoryCount] = {0,  3,  13, 22,  56,  64,  69,
                                                            77, 86, 97, 105, 115, 119, 126};
// Units of each category at start: the built-in ones; Currency has none until a rates load.
inline constexpr std::int32_t kBuiltInUnitCounts[kCategoryCount] = {3, 10, 9, 34, 8, 5, 8,
                                                                    9, 11, 8, 10, 4, 7, 0};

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
