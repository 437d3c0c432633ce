// The angle reductions and the whole-number wrap at their edges: NaN, infinities, -0, exactly a full
// turn, results that round up to a full turn, negative and huge values.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "astro/angles.h"

namespace {

using namespace qz::astro;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expects exactly `want` (bit for bit, so +0 and -0 differ), or a NaN when want is a NaN.
void ExpectSame(double got, double want, const char* what, double x) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << "(" << x << ") = " << got;
    } else {
        EXPECT_EQ(got, want) << what << "(" << x << ")";
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << what << "(" << x << ") sign";
    }
}

TEST(Angles, FracAtTheEdges) {
    const struct {
        double x, frac;
    } cases[] = {
        {-0.25, 0.75},
        {3.0, 0.0},
        {0.0, 0.0},
        {2.5, 0.5},
        {-3.0, 0.0},
        {1e9 + 0.5, 0.5},
        {-0.0, 0.0},
        {1e300, 0.0},
        {kNaN, kNaN},
        {kInf, kNaN},
        {-kInf, kNaN},
        // A negative x within 2^-54 of zero: x + 1 rounds to 1.0. Just beyond, the fraction stays below 1.
        {-1e-20, 1.0},
        {-std::ldexp(1.0, -54), 1.0},
        {-std::ldexp(1.0, -53), 1.0 - std::ldexp(1.0, -53)},
    };
    for (const auto& c : cases) ExpectSame(Frac(c.x), c.frac, "Frac", c.x);
}

// Both reductions of degrees, each case with its exact and its by-turns result.
TEST(Angles, DegreeReductionsAtTheEdges) {
    const double below360 = std::nextafter(360.0, 0.0);
    const struct {
        double x, exact, byTurns;
    } cases[] = {
        {kNaN, kNaN, kNaN},
        {kInf, kNaN, kNaN},
        {-kInf, kNaN, kNaN},
        {-0.0, 0.0, 0.0},
        {0.0, 0.0, 0.0},
        {360.0, 0.0, 0.0},
        {720.0, 0.0, 0.0},
        {-360.0, 0.0, 0.0},
        {-90.0, 270.0, 270.0},
        {450.0, 90.0, 90.0},
        {-1e-20, 0.0, 0.0},              // 360 - 1e-20 rounds to 360:
                                         // folded
        {below360, below360, below360},  // the last double below 360 stays, in both
        {1e22, 280.0, 0.0},              // 1e22 is 280 mod 360; as turns it is a whole number
        {-1e22, 80.0, 0.0},
    };
    for (const auto& c : cases) {
        ExpectSame(NormalizeDegrees(c.x), c.exact, "NormalizeDegrees", c.x);
        ExpectSame(NormalizeDegreesByTurns(c.x), c.byTurns, "NormalizeDegreesByTurns", c.x);
    }
    // Exact away from the edges too, where by way of turns the quotient's rounding shows.
    EXPECT_EQ(NormalizeDegrees(1e6 + 0.25), 280.25);
    EXPECT_NEAR(NormalizeDegreesByTurns(1e6 + 0.25), 280.25, 1e-9);
}

TEST(Angles, TurnsToDegreesAtTheEdges) {
    const struct {
        double turns, deg;
    } cases[] = {
        {0.25, 90.0},
        {1.0, 0.0},
        {-0.25, 270.0},
        {-0.0, 0.0},
        {kNaN, kNaN},
        {kInf, kNaN},
        {1e300, 0.0},
        {std::nextafter(1.0, 0.0), std::nextafter(360.0, 0.0)},  // 360 * (1 - 2^-53) rounds down
        {-1e-20, 0.0},                                           // Frac gives 1.0: folded
    };
    for (const auto& c : cases) ExpectSame(TurnsToDegrees(c.turns), c.deg, "TurnsToDegrees", c.turns);
}

// Whole turns added to an angle do not move NormalizeDegrees by a bit (the sums here are exact); by way
// of turns the result only comes close. Values next to whole turns stay below 360 in both.
TEST(Angles, DegreeReductionsOverManyTurns) {
    for (int k = -2000; k <= 2000; ++k) {
        const double x = 12.5 + 360.0 * k;
        EXPECT_EQ(NormalizeDegrees(x), 12.5) << x;
        EXPECT_NEAR(NormalizeDegreesByTurns(x), 12.5, 1e-10) << x;
        for (const double y : {std::nextafter(360.0 * k, -kInf), std::nextafter(360.0 * k, kInf)}) {
            for (const double r : {NormalizeDegrees(y), NormalizeDegreesByTurns(y)}) {
                EXPECT_GE(r, 0.0) << y;
                EXPECT_LT(r, 360.0) << y;
            }
        }
    }
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> wide(-1e12, 1e12);
    for (int i = 0; i < 100000; ++i) {
        const double x = wide(rng);
        const double r = NormalizeDegrees(x);
        ASSERT_TRUE(r >= 0.0 && r < 360.0) << x;
        // x - r is a whole number of turns, up to the one rounding of a negative x's sum.
        const double turns = (x - r) / 360.0;
        ASSERT_NEAR(turns, std::round(turns), 1e-6) << x;
        // 1e12 / 360 keeps about 1e-4 degrees; the two may fall on either side of 0.
        const double apart = std::fabs(NormalizeDegreesByTurns(x) - r);
        ASSERT_LT(std::min(apart, 360.0 - apart), 1e-3) << x;
    }
}

TEST(Angles, Wrap) {
    static_assert(Wrap(-1, 12) == 11);  // usable in constant tables
    const struct {
        int n, m, wrapped;
    } cases[] = {
        {0, 12, 0},    {11, 12, 11}, {12, 12, 0},      {-1, 12, 11},     {-12, 12, 0},
        {-25, 12, 11}, {26, 27, 26}, {-1, 27, 26},     {-27, 27, 0},     {-10, 9, 8},
        {-1, 7, 6},    {6, 7, 6},    {INT_MIN, 12, 4}, {INT_MAX, 12, 7}, {INT_MIN, 27, 16},
    };
    for (const auto& c : cases) EXPECT_EQ(Wrap(c.n, c.m), c.wrapped) << c.n << " mod " << c.m;
    static_assert(Wrap(-8L, 7) == 6L);  // days before the epoch, counted in long
    EXPECT_EQ(Wrap(-100000000000L, 7), 2L);
}

TEST(Angles, TruncateToIntIsDefinedForEveryNumber) {
    static_assert(TruncateToInt(-2.9) == -2);  // usable in constant expressions
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int truncated;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {59.999, 59},
        {-59.999, -59},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e30, INT_MAX},
        {inf, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-1e30, INT_MIN},
        {-inf, INT_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateToInt(c.x), c.truncated) << c.x;
    EXPECT_EQ(TruncateToInt<long long>(9.3e18), LLONG_MAX);
    EXPECT_EQ(TruncateToInt<long long>(-9.3e18), LLONG_MIN);
    EXPECT_EQ(TruncateToInt<long long>(-9223372036854775808.0), LLONG_MIN);
    EXPECT_EQ(TruncateToInt<long long>(9007199254740993.0), 9007199254740992LL);
    EXPECT_EQ(TruncateToInt<std::uint8_t>(-1.0), 0);
    EXPECT_EQ(TruncateToInt<std::uint8_t>(255.5), 255);
}

}  // namespace
