#include "convert/convert_value.h"

#include "base/sum_without_noise.h"
#include "base/value_text.h"

namespace quillo {

namespace {

constexpr double kKelvinOffset = 273.15;
constexpr double kOneFifth = 0.2;
constexpr double kOneNinth = 1.0 / 9.0;

enum TemperatureUnit { fahrenheit = 0, celsius = 1, kelvin = 2 };

double plus(double a, double b) {
    return sumWithoutNoise(a, b);
}

// Temperature converts by formulas; the factors multiply by 1/5 and 1/9, never divide. The
// offsets are added as the calculator adds (sumWithoutNoise), so that the noise beyond the
// exact digits of a term never shows as a tiny value where the answer is 0.
double convertTemperature(int from, int to, double x) {
    if (from == fahrenheit && to == celsius) return plus(x, -32.0) * 5.0 * kOneNinth;
    if (from == fahrenheit && to == kelvin) {
        return plus(plus(x, -32.0) * 5.0 * kOneNinth, kKelvinOffset);
    }
    if (from == celsius && to == fahrenheit) return plus(x * 9.0 * kOneFifth, 32.0);
    if (from == celsius && to == kelvin) return plus(x, kKelvinOffset);
    if (from == kelvin && to == celsius) return plus(x, -kKelvinOffset);
    if (from == kelvin && to == fahrenheit) {
        return plus(plus(x, -kKelvinOffset) * 9.0 * kOneFifth, 32.0);
    }
    return x;
}

bool isUnitOf(const UnitCatalog& units, int category, int position) {
    return position >= 0 && position < units.unitCount[category];
}

}  // namespace

void convertValue(CalcState& state, const UnitCatalog& units) {
    const int c = state.category;
    const double x = state.currentValue;
    const bool known = c >= 0 && c < kCategoryCount;
    const int a = known ? state.unitOne[c] : 0;
    const int b = known ? state.unitTwo[c] : 0;

    // A pair that names no unit (Currency before any rates were loaded) repeats the value.
    if (a == b || !known || !isUnitOf(units, c, a) || !isUnitOf(units, c, b)) {
        state.convertedValue = x;
    } else if (c == kTemperatureCategory) {
        state.convertedValue = convertTemperature(a, b, x);
    } else {
        const double q =
            units.unitFactors[units.unitStart[c] + b] / units.unitFactors[units.unitStart[c] + a];
        state.convertedValue = q * x;
    }
    writeValueText(state.valueTwoText, state.convertedValue);
}

}  // namespace quillo
