// The unit catalogue: how the categories fit together, the texts and factors that are easily
// mistaken, and the currency codes.
#include "convert/unit_catalog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <numbers>
#include <set>
#include <string>

namespace quillo {
namespace {

// Each TEST_F gets a newly built fixture, so SetUp fills a separate catalogue for each of them and
// the tests see it as initUnitCatalog leaves it, with no rates loaded. That state is what the
// checks for empty currency slots depend on.
class UnitCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override { initUnitCatalog(units); }
    UnitCatalog units;
};

// The categories share flat arrays: unitStart[c] is the first slot of category c and unitCount[c]
// the number of slots it takes. Each range must begin where the one before it ends. Temperature,
// for example, holds slots 0 to 2 and Length 3 to 12, so the start of Area has to be 13.
TEST_F(UnitCatalogTest, CategoriesFollowEachOther) {
    int builtIn = 0;
    // The last pass compares the end of the last built-in category with
    // unitStart[kCurrencyCategory], so the chain also covers where the currencies begin.
    for (int c = 0; c < kCurrencyCategory; ++c) {
        EXPECT_EQ(units.unitStart[c + 1], units.unitStart[c] + units.unitCount[c])
            << "category " << c;
        // An empty category would slip through the check above, because the next one would then
        // start at the same slot.
        EXPECT_GT(units.unitCount[c], 0) << "category " << c;
        builtIn += units.unitCount[c];
    }
    // Ties the counts per category to the constant that bounds the loops over built-in slots;
    // changing one without the other fails here.
    EXPECT_EQ(builtIn, kBuiltInUnitCount);
    EXPECT_EQ(units.unitStart[kCurrencyCategory], kFirstCurrencySlot);
    EXPECT_EQ(units.unitCount[kCurrencyCategory], 0) << "no currency before a rates load";
    for (int c = 0; c < kCategoryCount; ++c) {
        // Twelve characters is exactly the length of "Acceleration", so that name already uses up
        // the limit.
        EXPECT_LE(std::wstring(categoryNames[c]).size(), 12u) << "category " << c;
    }
    // Two names are pinned by index, because a category inserted or moved in front of them would
    // shift the names while their lengths stayed valid.
    EXPECT_EQ(std::wstring(categoryNames[7]), L"Acceleration");
    EXPECT_EQ(std::wstring(categoryNames[13]), L"Currency");
}

// A unit text is a short label, a tab and the full name in a single string. The first loop checks
// that form and the factor for the built-in slots, the second that the currency slots are still
// blank.
TEST_F(UnitCatalogTest, EveryBuiltInUnitHasLabelAndName) {
    for (int slot = 0; slot < kBuiltInUnitCount; ++slot) {
        const std::wstring text = units.unitNames[slot];
        EXPECT_LE(text.size(), 33u) << "slot " << slot;
        // find returns npos, the largest size value, when there is no tab, so this check alone
        // only rules out an empty label. The next one rules out a missing tab.
        EXPECT_GT(text.find(L'\t'), 0u) << "slot " << slot;
        EXPECT_NE(text.find(L'\t'), std::wstring::npos) << "slot " << slot;
        // An unfilled slot holds 0.0, as the loop below expects of the currency slots, so a
        // positive factor also shows that the slot was given one.
        EXPECT_GT(units.unitFactors[slot], 0.0) << "slot " << slot;
    }
    for (int slot = kFirstCurrencySlot; slot < kUnitSlotCount; ++slot) {
        EXPECT_EQ(units.unitNames[slot][0], L'\0') << "slot " << slot;
        EXPECT_EQ(units.unitFactors[slot], 0.0) << "slot " << slot;
    }
}

TEST_F(UnitCatalogTest, BaseUnitsHaveFactorOne) {
    // The base unit need not come first in its category: the liter is slot 24 behind mL and dL,
    // the second is 65 behind the millisecond. Slot 120 is J/s, which equals the watt at 119 and
    // so has factor 1 too.
    for (int slot : {0, 1, 2, 3, 13, 24, 56, 65, 69, 78, 86, 97, 105, 115, 119, 120}) {
        EXPECT_EQ(units.unitFactors[slot], 1.0) << units.unitNames[slot];
    }
    // A factor says how many of the unit make up one base unit, not how large the unit is. One
    // liter is 0.001 cubic meter, hence 0.001 and not 1000.
    EXPECT_EQ(units.unitFactors[25], 0.001) << "the cubic meter";
}

TEST_F(UnitCatalogTest, TextsThatAreEasilyMistaken) {
    // The comparison is exact, including case and spaces: the watt label is "W" followed by a
    // space, and the minute of time is "mn" because the angle minute at slot 60 is "min".
    const struct {
        int slot;
        const wchar_t* text;
    } cases[] = {
        {0, L"F\tFahrenheit"},
        {1, L"\u00B0C\tCelsius"},
        {13, L"m\u00B2\tSq.Meter"},
        {25, L"m\u00B3\tCubic Meter"},
        {38, L"fld\tFluid dram"},
        {66, L"mn\tMinute"},
        {67, L"h\tHour"},
        {68, L"d\tDay"},
        {79, L"km/s\u00B2\tKilometer/sq.second"},
        {80, L"km/h\u00B2\tKilometer/sq.hour"},
        {81, L"mi/s\u00B2\tMile/sq.second"},
        {82, L"mi/h\u00B2\tMile/sq.hour"},
        {117, L"kWh\tkilo Watt hour"},
        {119, L"W \tWatt"},
        {124, L"hp(m)\tHorse Power (metric)"},
        {125, L"btu/h\tBritish therm. unit / h"},
    };
    for (const auto& c : cases) {
        // Converting to std::wstring compares the characters; two plain wide pointers would be
        // compared by address.
        EXPECT_EQ(std::wstring(units.unitNames[c.slot]), c.text) << "slot " << c.slot;
    }
}

// Every built-in unit in slot order with the size of one unit in the base unit of its category
// (m, m², L, rad, s, m/s, m/s², kg, N, bar, J, W), as published: the international yard and
// pound of 1959, the US gallon of 231 in³, the US dry gallon of 268.8025 in³, the imperial
// gallon of 4.54609 L, the standard gravity 9.80665 m/s², the conventional mercury column
// (133.322387415 Pa per mm), the thermochemical calorie of 4.184 J and the international table
// Btu of 1055.05585262 J. The factor of a unit is one over its size.
constexpr double kPi = std::numbers::pi;
// Basis of the small kitchen measures below. It is 1/768 of the US gallon: 3.785411784 / 768 =
// 0.00492892159375.
constexpr double kUsTeaspoonL = 0.00492892159375;

// The position of a row is its slot, so a unit added to the catalogue needs its row at the same
// place here. The label cannot identify a row, because labels repeat: "gal" stands for two gallons
// and the Galileo, "lb" for two pounds.
const struct {
    const wchar_t* text;
    double size;
} kDefinitions[] = {
    {L"F\tFahrenheit", 1.0},  // Temperature converts by formulas: its factors stay 1
    {L"\u00B0C\tCelsius", 1.0},
    {L"K\tKelvin", 1.0},
    {L"m\tMeter", 1.0},
    {L"cm\tCentimeter", 0.01},
    {L"mm\tMillimeter", 0.001},
    {L"in\tInch", 0.0254},
    {L"ft\tFoot", 0.3048},
    {L"yd\tYard", 0.9144},
    {L"rd\tRod", 5.0292},  // 16.5 ft
    {L"mi\tMile", 1609.344},
    {L"nmi\tNautical mi", 1852.0},
    {L"km\tKilometer", 1000.0},
    {L"m\u00B2\tSq.Meter", 1.0},
    {L"cm\u00B2\tSq.Centimeter", 1e-4},
    {L"in\u00B2\tSq.Inch", 6.4516e-4},
    {L"ft\u00B2\tSq.Foot", 0.09290304},
    {L"yd\u00B2\tSq.Yard", 0.83612736},
    {L"ac\tAcre", 4046.8564224},  // international acre, 43 560 ft²
    {L"ha\tHectare", 1e4},
    {L"mi\u00B2\tSq.Mile", 2589988.110336},
    {L"km\u00B2\tSq.Kilometer", 1e6},
    {L"mL\tMilliliter", 0.001},
    {L"dL\tDeciliter", 0.1},
    {L"L\tLiter", 1.0},
    {L"m\u00B3\tCubic Meter", 1000.0},
    {L"yd\u00B3\tCubic Yard", 764.554857984},
    {L"ft\u00B3\tCubic Foot", 28.316846592},
    {L"in\u00B3\tCubic Inch", 0.016387064},
    {L"gal\tGallon dry US", 4.40488377086},
    {L"gal\tGallon US", 3.785411784},
    {L"GAL\tGallon UK", 4.54609},
    {L"floz\tFluid Ounce US", 0.0295735295625},
    {L"flOZ\tFluid Ounce UK", 0.0284130625},
    {L"drp\tDrop", kUsTeaspoonL / 76.0},
    {L"dsh\tDash", kUsTeaspoonL / 16.0},
    {L"Pch\tPinch", kUsTeaspoonL / 8.0},
    {L"cs\tCoffee Spoon", kUsTeaspoonL / 4.0},
    {L"fld\tFluid dram", 0.0036966911953125},
    {L"ts\tTeaspoon US", kUsTeaspoonL},
    {L"TS\tTeaspoon UK", 0.005},
    {L"tbs\tTablespoon US", 0.01478676478125},
    {L"TBS\tTablespoon UK", 0.015},
    {L"gi\tGill US", 0.11829411825},
    {L"GI\tGill UK", 0.1420653125},
    {L"c\tCup US", 0.2365882365},
    {L"dpt\tPint dry US", 0.5506104713575},
    {L"pt\tPint US", 0.473176473},
    {L"PT\tPint UK", 0.56826125},
    {L"dqt\tQuart dry US", 1.101220942715},
    {L"qt\tQuart US", 0.946352946},
    {L"QT\tQuart UK", 1.1365225},
    {L"pk\tPeck dry", 8.80976754172},
    {L"bu\tBushel dry", 35.23907016688},
    {L"bbl\tBarrel US (oil)", 158.987294928},
    {L"BBL\tBarrel UK (oil)", 163.65924},  // 36 imperial gallons
    {L"rad\tRadian", 1.0},
    {L"mil\tMil", 2.0 * kPi / 6400.0},
    {L"gra\tGrade", kPi / 200.0},
    {L"deg\tDegree", kPi / 180.0},
    {L"min\tMinute", kPi / 10800.0},
    {L"s\tSecond", kPi / 648000.0},
    {L"pt\tPoint", 2.0 * kPi / 32.0},
    {L"rev\tRevolution", 2.0 * kPi},
    {L"ms\tMillisecond", 0.001},
    {L"s\tSecond", 1.0},
    {L"mn\tMinute", 60.0},
    {L"h\tHour", 3600.0},
    {L"d\tDay", 86400.0},
    {L"m/s\tMeter per Second", 1.0},
    {L"ft/s\tFoot per Second", 0.3048},
    {L"in/s\tInch per Second", 0.0254},
    {L"km/h\tKilometer per Hour", 1000.0 / 3600.0},
    {L"mph\tMile per Hour", 0.44704},
    {L"kn\tKnot UK (nmi/h)", 1853.184 / 3600.0},  // 6080 ft per hour
    {L"kn\tKnot (nmi/h)", 1852.0 / 3600.0},
    {L"M\tMach (340 m/s)", 340.0},
    {L"in/s\u00B2\tInch/sq.second", 0.0254},
    {L"m/s\u00B2\tMeter/sq.second", 1.0},
    {L"km/s\u00B2\tKilometer/sq.second", 1000.0},
    {L"km/h\u00B2\tKilometer/sq.hour", 1000.0 / 12960000.0},
    {L"mi/s\u00B2\tMile/sq.second", 1609.344},
    {L"mi/h\u00B2\tMile/sq.hour", 1609.344 / 12960000.0},
    {L"G\tGravity", 9.80665},
    {L"gal\tGalileo", 0.01},
    {L"celo\tCelo", 0.3048},
    {L"kg\tKilogram", 1.0},
    {L"g\tGram", 0.001},
    {L"gr\tGrain", 64.79891e-6},
    {L"oz\tOunce", 0.028349523125},
    {L"ozT\tOunce (Troy)", 0.0311034768},
    {L"lb\tPound", 0.45359237},
    {L"lb\tPound (Troy)", 0.3732417216},
    {L"st\tStone", 6.35029318},
    {L"t\tTon metric", 1000.0},
    {L"shtn\tShort Ton US", 907.18474},
    {L"ton\tLong Ton UK", 1016.0469088},
    {L"N\tNewton", 1.0},
    {L"P\tPoundal", 0.138254954376},
    {L"ozf\tOunce-force", 0.27801385095378125},
    {L"lbf\tPound-force", 4.4482216152605},
    {L"kgf\tkpond: kg-force", 9.80665},
    {L"gf\tGram-force", 0.00980665},
    {L"Kip\t1000 lbf", 4448.2216152605},
    {L"dyn\tDyne", 1e-5},
    {L"bar\tBar", 1.0},
    {L"mbar\tMillibar", 0.001},
    {L"Pa\tPascal", 1e-5},
    {L"hPa\tHectoPascal", 0.001},
    {L"atm\tAtmosphere", 1.01325},
    {L"psi\tPound / sq.inch", 4.4482216152605 / 6.4516e-4 * 1e-5},
    {L"psf\tPound / sq.foot", 4.4482216152605 / 0.09290304 * 1e-5},
    {L"mmH2O\tmm of Water", 9.80665e-5},
    {L"mmHg\tmm of Mercury", 133.322387415e-5},
    {L"inHg\tInch of Mercury", 3386.388640341e-5},
    {L"J\tJoule", 1.0},
    {L"cal\tCalorie (th)", 4.184},
    {L"kWh\tkilo Watt hour", 3.6e6},
    {L"Btu\tBritish thermal unit", 1054.3502645},  // thermochemical
    {L"W \tWatt", 1.0},
    {L"J/s\tJ/s", 1.0},
    {L"kW\tkilo Watt", 1000.0},
    {L"cal/s\tCalorie / s", 4.184},
    {L"hp\tHorse Power (electric)", 746.0},
    {L"hp(m)\tHorse Power (metric)", 735.49875},
    {L"btu/h\tBritish therm. unit / h", 1055.05585262 / 3600.0},  // international table Btu
};

TEST_F(UnitCatalogTest, EveryFactorFollowsFromTheUnitsDefinition) {
    // This has to stop the test, since the loop indexes kDefinitions up to kBuiltInUnitCount and
    // would read past the end of a shorter table.
    ASSERT_EQ(std::size(kDefinitions), static_cast<std::size_t>(kBuiltInUnitCount));
    for (int slot = 0; slot < kBuiltInUnitCount; ++slot) {
        const auto& unit = kDefinitions[slot];
        // Checked next to the factor so that a shifted row shows up as a wrong text and not just
        // as a puzzling number.
        EXPECT_EQ(std::wstring(units.unitNames[slot]), unit.text) << "slot " << slot;
        // Factor times size should be 1, which makes the tolerance relative. The inch gives
        // 39.3701 x 0.0254 = 1. Comparing the factors directly within 1e-9 would be far too loose
        // for small ones: the square mile, at about 3.86e-7, could be off by a quarter of a
        // percent.
        EXPECT_NEAR(units.unitFactors[slot] * unit.size, 1.0, 1e-9)
            << "slot " << slot << ": factor " << units.unitFactors[slot] << ", expected "
            << 1.0 / unit.size;
    }
}

// The currency list is a global table, so no fixture is needed. Each entry is a three-letter code,
// a tab and a description.
TEST(CurrencyCatalog, CodesAreUniqueCapitalsBeforeATab) {
    std::set<std::wstring> codes;
    for (int i = 0; i < kCurrencyCatalogSize; ++i) {
        const std::wstring entry = currencyCatalog[i];
        EXPECT_LE(entry.size(), 33u) << "entry " << i;
        // Stops the test before entry[0] to entry[3] are read from a shorter string. Five
        // characters are the code, the tab and at least one character of description.
        ASSERT_GE(entry.size(), 5u) << "entry " << i;
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(entry[j] >= L'A' && entry[j] <= L'Z') << entry;
        }
        EXPECT_EQ(entry[3], L'\t') << entry;
        // Compares two conditions: an entry lacks a comma exactly when its code is XCD. The others
        // separate country and currency by a comma, while "East Caribbean Dollar" names no single
        // country.
        EXPECT_EQ(entry.find(L',') == std::wstring::npos, entry.starts_with(L"XCD")) << entry;
        codes.insert(entry.substr(0, 3));
    }
    // The set keeps a repeated code once, so any duplicate makes it smaller than the catalogue.
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kCurrencyCatalogSize));
}

// The stored order is not strictly alphabetical: DKK at 40 precedes DEM at 41, and FRF at 51
// precedes FIM at 53. Sorting the table, or inserting an entry ahead of these, moves the indexes
// and fails here.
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
