#include "base/sum_without_noise.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillo {

namespace {

constexpr int kTextCapacity = 48;

// The decimal exponent of the leading digit of a positive finite value (2 for 123.4, -3 for
// 0.00999). Seventeen significant digits tell every double apart from the power of ten
// next to it, so the exponent is never one off.
int decimalExponent(double value) {
    char text[kTextCapacity];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    const char* e = text;
    while (*e != 'e')
        ++e;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end.ptr, exponent);
    return exponent;
}

// value rounded to `digits` significant digits (1 or more), through its decimal text, so that
// the result is the double nearest to the rounded decimal.
double roundedToDigits(double value, int digits) {
    char text[kTextCapacity];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(text, end.ptr, rounded);
    return rounded;
}

// 10^exponent as the nearest double.
double powerOfTen(int exponent) {
    char text[kTextCapacity] = "1e";
    const auto end = std::to_chars(text + 2, text + sizeof text, exponent);
    double power = 0.0;
    std::from_chars(text, end.ptr, power);
    return power;
}

// Whole numbers up to 2^53 are held exactly, and so is their sum: there is no noise in them.
bool isExactWhole(double value) {
    return std::fabs(value) <= 0x1p53 && std::trunc(value) == value;
}

}  // namespace

double sumWithoutNoise(double a, double b) {
    const double sum = a + b;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (sum == 0.0 || !std::isfinite(sum) || !std::isfinite(larger)) return sum;
    if (isExactWhole(a) && isExactWhole(b)) return sum;
    const int lastExactDigit = decimalExponent(larger) - (kExactDigits - 1);
    const int digits = decimalExponent(std::fabs(sum)) - lastExactDigit + 1;
    if (digits > 0) return roundedToDigits(sum, digits);
    // The whole sum lies below the last exact digit: it rounds to that digit or to 0.
    const double lastDigit = powerOfTen(lastExactDigit);
    if (digits == 0 && 2.0 * std::fabs(sum) >= lastDigit) return std::copysign(lastDigit, sum);
    return 0.0;
}

}  // namespace quillo
