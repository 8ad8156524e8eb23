// The unit catalogue: how the categories fit together, the texts and factors that are easily
// mistaken, and the currency codes.
#include "convert/unit_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillo {
namespace {

class UnitCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override { initUnitCatalog(units); }
    UnitCatalog units;
};

TEST_F(UnitCatalogTest, CategoriesFollowEachOther) {
    int builtIn = 0;
    for (int c = 0; c < kCurrencyCategory; ++c) {
        EXPECT_EQ(units.unitStart[c + 1], units.unitStart[c] + units.unitCount[c])
            << "category " << c;
        EXPECT_GT(units.unitCount[c], 0) << "category " << c;
        builtIn += units.unitCount[c];
    }
    EXPECT_EQ(builtIn, kBuiltInUnitCount);
    EXPECT_EQ(units.unitStart[kCurrencyCategory], kFirstCurrencySlot);
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0) << "no currency before a rates load";
    for (int c = 0; c < kCategoryCount; ++c) {
        EXPECT_LE(std::wstring(categoryNames[c]).size(), 12u) << "category " << c;
    }
    EXPECT_EQ(std::wstring(categoryNames[7]), L"Acceleration");
    EXPECT_EQ(std::wstring(categoryNames[13]), L"Currency");
}

TEST_F(UnitCatalogTest, EveryBuiltInUnitHasLabelAndName) {
    for (int slot = 0; slot < kBuiltInUnitCount; ++slot) {
        const std::wstring text = units.unitNames[slot];
        EXPECT_LE(text.size(), 33u) << "slot " << slot;
        EXPECT_GT(text.find(L'\t'), 0u) << "slot " << slot;
        EXPECT_NE(text.find(L'\t'), std::wstring::npos) << "slot " << slot;
        EXPECT_GT(units.unitFactors[slot], 0.0) << "slot " << slot;
    }
    for (int slot = kFirstCurrencySlot; slot < kUnitSlotCount; ++slot) {
        EXPECT_EQ(units.unitNames[slot][0], L'\0') << "slot " << slot;
        EXPECT_EQ(units.unitFactors[slot], 0.0) << "slot " << slot;
    }
}

TEST_F(UnitCatalogTest, BaseUnitsHaveFactorOne) {
    for (int slot : {0, 1, 2, 3, 13, 24, 56, 65, 69, 78, 86, 97, 105, 115, 119, 120}) {
        EXPECT_EQ(units.unitFactors[slot], 1.0) << units.unitNames[slot];
    }
    EXPECT_EQ(units.unitFactors[25], 0.001) << "the cubic meter";
}

TEST_F(UnitCatalogTest, TextsAndFactorsThatAreEasilyMistaken) {
    const struct {
        int slot;
        const wchar_t* text;
        double factor;
    } cases[] = {
        {0, L"F\tFahrenheit", 1.0},
        {1, L"\u00B0C\tCelsius", 1.0},
        {13, L"m\u00B2\tSq.Meter", 1.0},
        {25, L"m\u00B3\tCubic Meter", 0.001},
        {38, L"fld\tFluid dram", 270.5121666},
        {66, L"mn\tMinute", 1.0 / 60.0},
        {67, L"h\tHour", 1.0 / 3600.0},
        {68, L"d\tDay", 1.0 / 86400.0},
        {79, L"km/s\u00B2\tKilometer/sq.second", 0.001},
        {80, L"km/h\u00B2\tKilometer/sq.hour", 12960.0},
        {81, L"mi/s\u00B2\tMile/sq.second", 0.0006214},
        {82, L"mi/h\u00B2\tMile/sq.hour", 8052.970651},
        {117, L"kWh\tkilo Watt hour", 1.0 / 3600000.0},
        {119, L"W \tWatt", 1.0},
        {125, L"btu/h\tBritish therm. unit / h", 3.412142},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(units.unitNames[c.slot]), c.text) << "slot " << c.slot;
        EXPECT_EQ(units.unitFactors[c.slot], c.factor) << "slot " << c.slot;
    }
}

TEST(CurrencyCatalog, CodesAreUniqueCapitalsBeforeATab) {
    std::set<std::wstring> codes;
    for (int i = 0; i < kCurrencyCatalogSize; ++i) {
        const std::wstring entry = currencyCatalog[i];
        EXPECT_LE(entry.size(), 33u) << "entry " << i;
        ASSERT_GE(entry.size(), 5u) << "entry " << i;
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(entry[j] >= L'A' && entry[j] <= L'Z') << entry;
        }
        EXPECT_EQ(entry[3], L'\t') << entry;
        EXPECT_EQ(entry.find(L',') == std::wstring::npos, entry.starts_with(L"XCD")) << entry;
        codes.insert(entry.substr(0, 3));
    }
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kCurrencyCatalogSize));
}

TEST(CurrencyCatalog, StoredOrder) {
    const struct {
        int index;
        const wchar_t* entry;
    } cases[] = {
        {0, L"AED\tUAE, Dirham"},
        {40, L"DKK\tDenmark, Kroner"},
        {41, L"DEM\tGermany, D. Mark [old]"},
        {49, L"EUR\tEuro Countries, Euro"},
        {51, L"FRF\tFrance, Franc [old]"},
        {53, L"FIM\tFinland, Markka [old]"},
        {116, L"NLG\tNetherlands, Guilder [old]"},
        {147, L"STD\tS\u00E3o Tome & Principe, Dobra"},
        {164, L"USD\tUSA, Dollar"},
        {172, L"XCD\tEast Caribbean Dollar"},
        {178, L"ZWD\tZimbabwe, Z. Dollar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(currencyCatalog[c.index]), c.entry) << "index " << c.index;
    }
}

}  // namespace
}  // namespace quillo
