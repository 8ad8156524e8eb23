// Sums and differences without the rounding noise of binary doubles: 0.1 + 0.2 - 0.3 is 0,
// not 5.55e-17.
#pragma once

namespace quillo {

// A double holds 15 significant decimal digits exactly; beyond them a term carries the noise
// of binary rounding (0.1 is 0.1000000000000000055...).
inline constexpr int kExactDigits = 15;

// a + b rounded to the last of the 15 significant digits of the larger term, so that what
// the terms hold beyond their exact digits does not show in a difference: 1.1 - 1 is 0.1 and
// 0.3 - 0.1 x 3 is 0, while 1 - 0.99999 or 1e-9 + 1e-20 keep their digits. The sum of two
// whole numbers (up to 2^53) is exact and stays as it is (10^15 - 1 is 999999999999999),
// and so does a sum that is not finite.
double sumWithoutNoise(double a, double b);

}  // namespace quillo
