#include "base/sum_without_noise.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace quillo {

namespace {

// The powers of ten that a double holds exactly.
constexpr int kExactPowers = 23;
constexpr double kPowersOfTen[kExactPowers] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

constexpr int kTextCapacity = 48;

// Whole numbers up to 2^53 are held exactly, and so is their sum: there is no noise in them.
bool isExactWhole(double value) {
    return std::fabs(value) <= 0x1p53 && std::trunc(value) == value;
}

// floor(log10(2^n)) for |n| up to about 1600, without a logarithm: 78913 / 2^18 is log10(2)
// closely enough that the product never crosses a whole number wrongly.
int floorLog10OfPowerOfTwo(int n) {
    return static_cast<int>((static_cast<std::int64_t>(n) * 78913) >> 18);
}

// The decimal exponent of a finite value's leading digit (2 for 123.4, -3 for 0.00999).
int decimalExponent(double value, char (&text)[kTextCapacity]) {
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    const char* e = text;
    while (*e != 'e')
        ++e;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end.ptr, exponent);
    return exponent;
}

// The multiple of 10^place nearest to value, through the decimal text: for places whose
// power of ten no double holds exactly.
double nearestMultipleByText(double value, int place) {
    char text[kTextCapacity];
    const int digits = decimalExponent(value, text) - place + 1;
    if (digits < 1) {
        // The value lies below 10^place: the nearest multiple is 0 or 10^place itself.
        const auto end = std::to_chars(text + 2, text + sizeof text, place);
        text[0] = '1';
        text[1] = 'e';
        double power = 0.0;
        std::from_chars(text, end.ptr, power);
        return digits == 0 && 2.0 * std::fabs(value) >= power ? std::copysign(power, value) : 0.0;
    }
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                   std::min(digits, 17) - 1);
    double rounded = value;
    std::from_chars(text, end.ptr, rounded);
    return rounded;
}

// A whole count of 10^place as a double: a count times an exact power of ten, or divided by
// one, is rounded once, correctly, to the double nearest to that decimal.
double timesPowerOfTen(double count, int place) {
    return place >= 0 ? count * kPowersOfTen[place] : count / kPowersOfTen[-place];
}

bool hasExactPower(int place) {
    return place > -kExactPowers && place < kExactPowers;
}

// The count of 10^place nearest to value; the quotient can be half a unit off.
double nearestCount(double value, int place) {
    return std::round(place >= 0 ? value / kPowersOfTen[place] : value * kPowersOfTen[-place]);
}

// The multiple of 10^place nearest to value, as the double nearest to that decimal; value
// itself where 10^place lies below what the double can resolve.
double nearestMultiple(double value, int place) {
    if (!hasExactPower(place)) return nearestMultipleByText(value, place);
    const double count = nearestCount(value, place);
    return std::fabs(count) < 0x1p52 ? timesPowerOfTen(count, place) : value;
}

// Whether count x 10^place lies within `noise` of value, judged on the decimal itself with one
// rounding (fma), not on the double nearest to it: that double may lie inside the band when the
// decimal does not (1.02e31 + 1.75e31 would find 2.770000000000001e31).
bool decimalWithin(double count, int place, double value, double noise) {
    if (place >= 0) return std::fabs(std::fma(count, kPowersOfTen[place], -value)) <= noise;
    const double power = kPowersOfTen[-place];
    return std::fabs(std::fma(value, power, -count)) <= noise * power;
}

// The multiple of 10^place that lies within `noise` of value, when there is one. The counts
// beside the nearest one are tried too, for the quotient that found it.
bool findMultipleWithin(double value, int place, double noise, double& multiple) {
    if (!hasExactPower(place)) {
        multiple = nearestMultipleByText(value, place);
        return std::fabs(multiple - value) <= noise;
    }
    const double count = nearestCount(value, place);
    for (const double tried : {count, count - 1.0, count + 1.0}) {
        if (!decimalWithin(tried, place, value, noise)) continue;
        multiple = timesPowerOfTen(tried, place);
        return true;
    }
    return false;
}

}  // namespace

double sumWithoutNoise(double a, double b) {
    const double sum = a + b;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (sum == 0.0 || !std::isfinite(sum) || !std::isfinite(larger)) return sum;
    if (isExactWhole(a) && isExactWhole(b)) return sum;
    int binaryExponent = 0;
    std::frexp(larger, &binaryExponent);
    // Each term lies within half a unit in its last place of the decimal it stands for, and
    // the sum is rounded once more, by up to a unit of a value twice as large: two units in
    // the last place of the larger term bound the noise.
    const double noise = std::ldexp(1.0, binaryExponent - 52);
    if (std::fabs(sum) <= noise) return 0.0;
    // Of the smallest power of ten wider than the band of noise around the sum, one multiple
    // at most lies in it: when one does, the sum is that decimal. Otherwise the sum is
    // rounded to the next power of ten down, by half a band at most, so the last digit of a
    // decimal the terms stand for is found again and the noise beyond it goes.
    const int place = floorLog10OfPowerOfTwo(binaryExponent - 51) + 1;
    double clean = 0.0;
    if (!findMultipleWithin(sum, place, noise, clean)) clean = nearestMultiple(sum, place - 1);
    return clean == 0.0 ? 0.0 : clean;
}

}  // namespace quillo
