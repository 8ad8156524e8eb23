/*
 * Turns a double into decimal text by way of a DecimalDigits value, the only thing that passes
 * between the steps. For fixed text a caller runs shortestDigits, roundAtPlace and
 * writeFixedDigits in that order, with the same number of decimals in the last two.
 * writeScientificDigits goes the whole way itself.
 */
#include "base/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillo {

namespace {

// Room for the shortest scientific text of any double: "-2.2250738585072014e-308".
constexpr int kShortestCapacity = 32;

// Drops trailing zeros, keeping one digit.
void dropTrailingZeros(DecimalDigits& d) {
    // The digit that stays keeps digits[0] readable for every caller, also when the value is zero.
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
}

}  // namespace

DecimalDigits shortestDigits(double value) {
    DecimalDigits d{{'0'}, 1, 0, value < 0.0};
    // Negative zero leaves here without a sign, since -0.0 < 0.0 is false.
    if (value == 0.0) return d;
    char text[kShortestCapacity];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const char* p = text + (text[0] == '-');
    d.count = 0;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    // from_chars accepts a minus but no plus, so a plus is stepped over: "e+24" gives 24 and
    // "e-05" gives -5.
    std::from_chars(p + 1 + (p[1] == '+'), written.ptr, d.exponent);
    dropTrailingZeros(d);
    return d;
}

void roundAtPlace(DecimalDigits& d, int place) {
    // The digit at `place` is digits[keep - 1]; keep may be 0 or less when the place lies
    // above the first digit.
    const int keep = d.exponent - place + 1;
    // No digit lies below the place, so nothing is rounded; this also keeps digits[keep] below
    // within the digits in use.
    if (keep >= d.count) return;
    // For 2.675 at place -2, keep is 3 and digits[3] is '5', so 267 becomes 268. With keep 0 the
    // first digit decides: 0.7 at place 0 becomes 1. With keep below 0 the value is under a tenth
    // of the place and rounds to zero.
    const bool up = keep >= 0 && d.digits[keep] >= '5';
    if (keep <= 0) {
        d.digits[0] = up ? '1' : '0';
        d.count = 1;
        d.exponent = up ? place : 0;
        return;
    }
    d.count = keep;
    int i = keep - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // 9.99 became 0.00: the carry is a new first digit, and the zeros after it go.
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    dropTrailingZeros(d);
}

std::size_t writeFixedDigits(char* text, std::size_t capacity, const DecimalDigits& d,
                             int decimals) {
    const bool zero = d.count == 1 && d.digits[0] == '0';
    // A value below 1 still gets its one whole place: 0.05 has exponent -2 and starts with "0.".
    const int wholePlaces = d.exponent >= 0 && !zero ? d.exponent + 1 : 1;
    const std::size_t length = (d.negative ? 1u : 0u) + static_cast<std::size_t>(wholePlaces) +
                               (decimals > 0 ? 1u + static_cast<std::size_t>(decimals) : 0u);
    if (length + 1 > capacity) {
        if (capacity > 0) text[0] = '\0';
        return 0;
    }
    // The digit at a place, 0 where the digits do not reach.
    auto digitAt = [&d, zero](int place) {
        // For 12.5 the exponent is 1, so place -1 is index 2, the '5', and place -2 is index 3,
        // past the end, which gives the '0' of "12.50".
        const int i = d.exponent - place;
        return !zero && i >= 0 && i < d.count ? d.digits[i] : '0';
    };
    char* out = text;
    if (d.negative) *out++ = '-';
    for (int place = wholePlaces - 1; place >= 0; --place)
        *out++ = digitAt(place);
    if (decimals > 0) {
        *out++ = '.';
        for (int place = -1; place >= -decimals; --place)
            *out++ = digitAt(place);
    }
    *out = '\0';
    return length;
}

std::size_t writeScientificDigits(char* text, std::size_t capacity, double value, int significant,
                                  bool trimZeros) {
    if (!std::isfinite(value)) {
        const auto end = std::to_chars(text, text + capacity - 1, value);
        *end.ptr = '\0';
        return static_cast<std::size_t>(end.ptr - text);
    }
    DecimalDigits d = shortestDigits(value);
    // The place of the last digit kept: exponent 24 with 10 significant digits gives place 15.
    roundAtPlace(d, d.exponent - significant + 1);
    const int shown = trimZeros ? d.count : significant;
    char mantissa[kMaxDecimalDigits + 2];
    int n = 0;
    mantissa[n++] = d.digits[0];
    if (shown > 1) mantissa[n++] = '.';
    for (int i = 1; i < shown && n < static_cast<int>(sizeof mantissa) - 1; ++i)
        mantissa[n++] = i < d.count ? d.digits[i] : '0';
    mantissa[n] = '\0';
    // The exponent is read after rounding, as a carry may have raised it: 9.996 to 3 digits gives
    // "1.00e+01" untrimmed.
    const int length =
        std::snprintf(text, capacity, "%s%se%c%02d", d.negative ? "-" : "", mantissa,
                      d.exponent < 0 ? '-' : '+', d.exponent < 0 ? -d.exponent : d.exponent);
    // snprintf returns the length it needed, so a cut text is noticed here and emptied.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        if (capacity > 0) text[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(length);
}

}  // namespace quillo
