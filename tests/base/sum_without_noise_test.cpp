// Sums without the noise of binary rounding: what lies beyond the 15 exact digits of the
// larger term is rounded away, and nothing else.
#include "base/sum_without_noise.h"

#include <gtest/gtest.h>

#include <limits>

namespace quillo {
namespace {

struct SumCase {
    double a;
    double b;
    double sum;
};

TEST(SumWithoutNoise, OnlyTheNoiseBeyondTheExactDigitsGoes) {
    const double productNoise = 0.1 * 3;  // 0.30000000000000004
    const SumCase cases[] = {
        // Noise: zero, or the decimal that the terms stand for.
        {0.1 + 0.2, -0.3, 0.0},
        {0.3, -productNoise, 0.0},
        {1.1, -1.0, 0.1},
        {0.1, 0.2, 0.3},
        {111.1, -111.0, 0.1},
        {1.0, -0.99999999999999, 1e-14},
        {1.0, -0.99999, 1e-5},
        // No noise: small values and exact whole numbers keep their digits.
        {1e-9, 1e-20, 1.00000000001e-9},
        {1e-300, -3e-301, 7e-301},
        {1e15, -1.0, 999999999999999.0},
        {1000000000000001.0, -1e15, 1.0},
        {123456.789, 0.001, 123456.79},
        {-5.0, 5.0, 0.0},
        // Below the last exact digit: to that digit or to 0.
        {1.0, -(1.0 - 6e-15), 1e-14},
        {1.0, -(1.0 - 4e-15), 0.0},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ(sumWithoutNoise(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(sumWithoutNoise(1e308, 1e308), inf) << "an overflow stays one";
    EXPECT_EQ(sumWithoutNoise(inf, 1.0), inf);
}

}  // namespace
}  // namespace quillo
