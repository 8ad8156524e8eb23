// Sums and differences without the rounding noise of binary doubles: 0.1 + 0.2 - 0.3 is 0,
// not 5.55e-17.
#pragma once

namespace quillo {

// a + b, cleaned of the noise of binary rounding and of nothing else: when the sum lies
// within two units in the last place of the larger term of a decimal with fewer digits (of
// the one multiple of the smallest power of ten wider than that band), it is that decimal,
// so 1.1 - 1 is 0.1 and 0.3 - 0.1 x 3 is 0; otherwise it stays as it is, so a sum whose terms
// and exact value have at most 15 significant digits is that value (999999999999999 + 0.5
// is 999999999999999.5, 1 - 0.99999 is 0.00001). The sum of two whole numbers (up to 2^53)
// is exact and stays as it is, and so does a sum that is not finite.
double sumWithoutNoise(double a, double b);

}  // namespace quillo
