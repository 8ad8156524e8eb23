// Sums without the noise of binary rounding: a difference of the size of binary rounding
// is cleaned, and nothing else: a sum of decimals of at most 15 significant digits whose
// exact value has at most 15 is that value.
#include "base/sum_without_noise.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace quillo {
namespace {

struct SumCase {
    double a;
    double b;
    double sum;
};

TEST(SumWithoutNoise, OnlyTheNoiseOfBinaryRoundingGoes) {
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
        // No noise: small values, exact whole numbers and exact decimals keep their digits.
        {1e-9, 1e-20, 1.00000000001e-9},
        {1e-300, -3e-301, 7e-301},
        {1e15, -1.0, 999999999999999.0},
        {1000000000000001.0, -1e15, 1.0},
        {123456.789, 0.001, 123456.79},
        {-5.0, 5.0, 0.0},
        {1.0, -(1.0 - 6e-15), 6e-15},
        {1.0, -(1.0 - 4e-15), 4e-15},
        {999999999999999.0, 0.5, 999999999999999.5},
        {999999999999999.5, -999999999999999.0, 0.5},
        {19522674184605.0, 0.48, 19522674184605.48},
        {123456789012345.0, 0.4, 123456789012345.4},
        // The nearest decimal, not a neighbour whose double happens to round into the band.
        {1.02e31, 1.75e31, 2.77e31},
    };
    for (const SumCase& c : cases) {
        EXPECT_EQ(sumWithoutNoise(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(sumWithoutNoise(1e308, 1e308), inf) << "an overflow stays one";
    EXPECT_EQ(sumWithoutNoise(inf, 1.0), inf);
}

// A decimal count x 10^exponent, held exactly.
struct Decimal {
    __int128 count;
    int exponent;
};

int significantDigits(__int128 count) {
    if (count < 0) count = -count;
    while (count != 0 && count % 10 == 0)
        count /= 10;
    int digits = 0;
    for (; count != 0; count /= 10)
        ++digits;
    return digits;
}

// The double nearest to the decimal, through its text (from_chars rounds correctly).
double nearestDouble(Decimal d) {
    std::string text = d.count < 0 ? "-" : "";
    __int128 magnitude = d.count < 0 ? -d.count : d.count;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    text += digits + "e" + std::to_string(d.exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

__int128 powerOfTen(int n) {
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A random decimal of 1 to 15 significant digits whose last digit stands at 10^exponent.
Decimal randomDecimal(std::mt19937_64& random, int exponent) {
    const int digits = std::uniform_int_distribution<int>(1, 15)(random);
    const auto limit = static_cast<long long>(powerOfTen(digits));
    __int128 count = std::uniform_int_distribution<long long>(1, limit - 1)(random);
    if (random() % 2 != 0) count = -count;
    return {count, exponent};
}

// a + b exactly, both as counts of the finer of their two places.
Decimal exactSum(Decimal a, Decimal b) {
    const int exponent = std::min(a.exponent, b.exponent);
    return {
        a.count * powerOfTen(a.exponent - exponent) + b.count * powerOfTen(b.exponent - exponent),
        exponent};
}

// Terms and sum of at most 15 significant digits, at places up to 18 decades apart, half of
// them nearly cancelling: the sum is the double nearest to the exact value, bit for bit, and
// so is the difference that takes a term away again. The noise of a product or a quotient
// never shows: a x k - (a x k) and (a x k) / k - a are 0.
TEST(SumWithoutNoise, ExactDecimalsStayExactAndTheirNoiseGoes) {
    std::mt19937_64 random(28);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const int place = std::uniform_int_distribution<int>(-30, 30)(random);
        const Decimal a = randomDecimal(random, place);
        Decimal b =
            randomDecimal(random, place + std::uniform_int_distribution<int>(-18, 18)(random));
        if (random() % 2 != 0) {
            // Nearly the opposite of a: what is left is a few digits.
            const Decimal rest = randomDecimal(random, std::min(a.exponent, b.exponent));
            b = exactSum({-a.count, a.exponent}, {rest.count % 1000, rest.exponent});
        }
        const Decimal sum = exactSum(a, b);
        if (significantDigits(b.count) > 15 || significantDigits(sum.count) > 15) continue;
        ++checked;
        const double x = nearestDouble(a);
        const double y = nearestDouble(b);
        const double got = sumWithoutNoise(x, y);
        const double exact = nearestDouble(sum);
        ASSERT_EQ(got, exact) << x << " + " << y << " (" << std::hexfloat << x << " + " << y << ")";
        ASSERT_EQ(sumWithoutNoise(got, -y), x) << got << " - " << y;

        const int k = std::uniform_int_distribution<int>(2, 99)(random);
        const Decimal product{a.count * k, a.exponent};
        const double p = nearestDouble(product);
        // Whole numbers are added as they are, and from 2^50 on a quotient's noise can be one.
        if (significantDigits(product.count) > 15 || std::fabs(p) >= 0x1p50) continue;
        ASSERT_EQ(sumWithoutNoise(x * k, -p), 0.0) << x << " x " << k << " - " << p;
        ASSERT_EQ(sumWithoutNoise(p / k, -x), 0.0) << p << " / " << k << " - " << x;
    }
    EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace quillo
