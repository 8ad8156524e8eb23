// A double's shortest decimal digits (the fewest that read back to the same double), rounded
// by their decimal value: 2.675 is typed, held as 2.67499999999999982236431605997495353221893,
// and yet shown 2.68. Every text of a value that rounds goes through here.
#pragma once

#include <cstddef>

namespace quillo {

// Seventeen digits tell every double apart; one more for a carry ("9.99" rounded is "10.0").
inline constexpr int kMaxDecimalDigits = 18;

// value = (sign) 0.d1d2...dn x 10^(exponent + 1): digits[0] stands at the place 10^exponent.
// No leading zero; zero itself is the one digit "0" with exponent 0.
struct DecimalDigits {
    char digits[kMaxDecimalDigits];
    int count;
    int exponent;
    bool negative;
};

// The shortest digits of a finite value.
DecimalDigits shortestDigits(double value);

// Rounds half away from zero at the place 10^place: the digits below it are dropped, and a
// carry may add a digit in front. A value that rounds away entirely becomes zero (with its
// sign kept, for the caller to drop or show).
void roundAtPlace(DecimalDigits& d, int place);

// The fixed text with `decimals` decimals (0 or more) of digits already rounded there:
// "-12.50". Returns the length written, without the terminator; writes nothing and returns 0
// when capacity is too small.
std::size_t writeFixedDigits(char* text, std::size_t capacity, const DecimalDigits& d,
                             int decimals);

// The scientific text with at most `significant` digits (1 or more), rounded there, the
// exponent with a sign and at least two digits as printf writes it: "1.881676372e+24";
// `trimZeros` drops trailing zeros of the mantissa, and its point when none is left
// ("1e+30"). Returns the length written (0 when capacity is too small).
std::size_t writeScientificDigits(char* text, std::size_t capacity, double value, int significant,
                                  bool trimZeros);

}  // namespace quillo
