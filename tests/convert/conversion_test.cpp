// The second value through convertValue with the real unit catalogue, one or more cases per
// category; Temperature by its formulas with the Kelvin offset 273.15.
#include <gtest/gtest.h>

#include <string>

#include "base/sum_without_noise.h"
#include "convert/convert_value.h"
#include "convert/unit_catalog.h"

namespace quillo {
namespace {

// Runs convertValue on a table of cases and checks the text or the number it leaves in the state.
// The fixture fills the unit catalogue before each test; convert() then writes category, both
// units and the value into the state and calls convertValue, which leaves valueTwoText and
// convertedValue to be compared. Units are given as positions within their category, so reordering
// the catalogue means changing the cases too.
struct ConversionCase {
    const char* name;
    int category;
    int first;
    int second;
    double value;
    const wchar_t* expected;
};

// Reading a row: {1, 7, 9, 1.0} takes category 1, converts 1 from unit 7 (mi) to unit 9 (km) and
// expects 1.61. In the last row 1e306 km would be 1e312 mm, beyond the largest double of about
// 1.8e308, so the text is "e" instead of digits.
constexpr ConversionCase conversionCases[] = {
    {"212 F in C", 0, 0, 1, 212.0, L"100.00"},
    {"98.6 F in C", 0, 0, 1, 98.6, L"37.00"},
    {"-40 F in C", 0, 0, 1, -40.0, L"-40.00"},
    {"100 C in F", 0, 1, 0, 100.0, L"212.00"},
    {"-40 C in F", 0, 1, 0, -40.0, L"-40.00"},
    {"0 C in K", 0, 1, 2, 0.0, L"273.15"},
    {"32 F in K", 0, 0, 2, 32.0, L"273.15"},
    {"300 K in C", 0, 2, 1, 300.0, L"26.85"},
    {"300 K in F", 0, 2, 0, 300.0, L"80.33"},
    {"0 K in C", 0, 2, 1, 0.0, L"-273.15"},
    {"1 m in ft", 1, 0, 4, 1.0, L"3.28"},
    {"1 in in cm", 1, 3, 1, 1.0, L"2.54"},
    {"1 mi in km", 1, 7, 9, 1.0, L"1.61"},
    {"1 ac in m2", 2, 5, 0, 1.0, L"4046.86"},
    {"1 ha in ac", 2, 6, 5, 1.0, L"2.47"},
    {"1 gal US in L", 3, 8, 2, 1.0, L"3.79"},
    {"1 m3 in L", 3, 3, 2, 1.0, L"1000.00"},
    {"1 ft3 in in3", 3, 5, 6, 1.0, L"1728.00"},
    {"1 gal US in in3", 3, 8, 6, 1.0, L"231.00"},
    {"1 c US in mL", 3, 23, 0, 1.0, L"236.59"},
    {"1 TBS UK in mL", 3, 20, 0, 1.0, L"15.00"},
    {"180 deg in rad", 4, 3, 0, 180.0, L"3.14"},
    {"1 rev in deg", 4, 7, 3, 1.0, L"360.00"},
    {"1 d in h", 5, 4, 3, 1.0, L"24.00"},
    {"1.5 h in mn", 5, 3, 2, 1.5, L"90.00"},
    {"1 d in s", 5, 4, 1, 1.0, L"86400.00"},
    {"100 km/h in m/s", 6, 3, 0, 100.0, L"27.78"},
    {"60 mph in km/h", 6, 4, 3, 60.0, L"96.56"},
    {"1 G in m/s2", 7, 6, 1, 1.0, L"9.81"},
    {"12960 km/h2 in m/s2", 7, 3, 1, 12960.0, L"1.00"},
    {"1 lb in g", 8, 5, 1, 1.0, L"453.59"},
    {"1 lb troy in ozT", 8, 6, 4, 1.0, L"12.00"},
    {"1 lb troy in g", 8, 6, 1, 1.0, L"373.24"},
    {"1 kgf in N", 9, 4, 0, 1.0, L"9.81"},
    {"1 atm in mbar", 10, 4, 1, 1.0, L"1013.25"},
    {"1 kWh in J", 11, 2, 0, 1.0, L"3600000.00"},
    {"1 hp (electric) in W", 12, 4, 0, 1.0, L"746.00"},
    {"1 hp (metric) in W", 12, 5, 0, 1.0, L"735.50"},
    {"Currency before any rates load", 13, 0, 1, 5.0, L"5.00"},
    // Below 1 three significant digits: a small value never shows as 0.00.
    {"1 mm in ft", 1, 2, 4, 1.0, L"0.00328"},
    {"-1 mm in ft", 1, 2, 4, -1.0, L"-0.00328"},
    {"1 m in mi", 1, 0, 7, 1.0, L"0.000621"},
    {"0.001 mm in km", 1, 2, 9, 0.001, L"0.000000001"},
    {"1 g in lb", 8, 1, 5, 1.0, L"0.0022"},
    {"1 gr in kg", 8, 2, 0, 1.0, L"0.0000648"},
    {"0.5 in in ft", 1, 3, 4, 0.5, L"0.0417"},
    // A conversion that overflows is no number.
    {"1e306 km in mm", 1, 9, 2, 1e306, L"e"},
};

class ConversionTest : public ::testing::Test {
  protected:
    void SetUp() override { initUnitCatalog(units); }

    // Sets every input a case varies, because the state is reused from case to case within a test.
    // Unit choices of other categories keep their earlier values.
    void convert(int category, int first, int second, double value) {
        state.category = category;
        state.unitOne[category] = first;
        state.unitTwo[category] = second;
        state.currentValue = value;
        convertValue(state, units);
    }

    CalcState state;
    UnitCatalog units;
};

TEST_F(ConversionTest, SecondValueOfEachCategory) {
    for (const ConversionCase& c : conversionCases) {
        convert(c.category, c.first, c.second, c.value);
        // Both sides are compared as strings, character by character; two bare wide pointers would
        // be compared by address.
        EXPECT_EQ(std::wstring(state.valueTwoText), c.expected) << c.name;
    }
}

// The offsets are added as the calculator adds, without the noise beyond 15 digits.
double plus(double a, double b) {
    // The expected values must be summed by the same function, since the temperature test compares
    // doubles for exact equality.
    return sumWithoutNoise(a, b);
}

TEST_F(ConversionTest, TemperatureFollowsItsFormulasExactly) {
    const double x = 57.3;
    // Units are 0 for F, 1 for C and 2 for K. For 57.3 F the first row gives 25.3 * 5 / 9, about
    // 14.06 C, and the second adds 273.15 for about 287.21 K. The factors keep their written order
    // and form, 1.0 / 9.0 and 0.2 included, because regrouping them could change the last bits and
    // fail the exact comparison.
    const struct {
        int first;
        int second;
        double expected;
    } cases[] = {
        {0, 1, plus(x, -32.0) * 5.0 * (1.0 / 9.0)},
        {0, 2, plus(plus(x, -32.0) * 5.0 * (1.0 / 9.0), 273.15)},
        {1, 0, plus(x * 9.0 * 0.2, 32.0)},
        {1, 2, plus(x, 273.15)},
        {2, 1, plus(x, -273.15)},
        {2, 0, plus(plus(x, -273.15) * 9.0 * 0.2, 32.0)},
    };
    for (const auto& c : cases) {
        convert(kTemperatureCategory, c.first, c.second, x);
        EXPECT_EQ(state.convertedValue, c.expected) << c.first << " to " << c.second;
    }
}

TEST_F(ConversionTest, SameUnitInBothRowsCopiesTheValue) {
    const double x = 123.456789;
    // Stops before the currency category, whose units come from a rates file that this fixture
    // does not load.
    for (int c = 0; c < kCurrencyCategory; ++c) {
        for (int k = 0; k < units.unitCount[c]; ++k) {
            convert(c, k, k, x);
            // Exact equality: multiplying by a factor and dividing it out again could already lose
            // the last bit of 123.456789.
            EXPECT_EQ(state.convertedValue, x) << "category " << c << " unit " << k;
        }
    }
}

}  // namespace
}  // namespace quillo
