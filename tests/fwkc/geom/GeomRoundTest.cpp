// Rounding to a step, angle normalisation and segment counts.

#include "fwkc/sdk/Geom.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs the rounding functions from a table of function pointers, each called as fn(x, step), and
// the angle and segment helpers by direct calls. The table pins down where the functions part on
// negative halves: at step 1, -2.5 becomes -3 by SignedRound, RoundUp and RoundLow but -2 by
// RoundDown, RoundHigh and Round. A negative step acts by its size: 7 at -5 rounds down to 5.
TEST(GeomRound, RoundingRulesIncludingNegativeHalves)
{
    using Fn = double (*)(double, double);
    const struct {
        const char* name;
        Fn fn;
        double x, step, out;
    } cases[] = {
        { "SignedRound", SignedRound, -2.5, 1, -3 },
        { "SignedRound", SignedRound, 2.5, 1, 3 },
        { "SignedRound", SignedRound, -2.4, 1, -2 },
        { "SignedRound", SignedRound, 7, 5, 5 },
        { "SignedRound", SignedRound, -7.5, 5, -10 },
        { "RoundDown", RoundDown, -2.5, 1, -2 },
        { "RoundDown", RoundDown, 2.5, 1, 2 },
        { "RoundDown", RoundDown, 7, -5, 5 },
        { "RoundDown", RoundDown, -7, -5, -5 },
        { "RoundUp", RoundUp, -2.5, 1, -3 },
        { "RoundUp", RoundUp, 2.1, 1, 3 },
        { "RoundUp", RoundUp, 6, -5, 10 },
        { "RoundLow", RoundLow, -2.5, 1, -3 },
        { "RoundLow", RoundLow, 2.5, 1, 2 },
        { "RoundHigh", RoundHigh, -2.5, 1, -2 },
        { "RoundHigh", RoundHigh, 2.1, 1, 3 },
        { "Round", Round, 2.5, 1, 3 },
        { "Round", Round, -2.5, 1, -2 },
        { "Round", Round, -2.3, 1, -2 },
        { "Round", Round, -2.7, 1, -3 },
        { "Round", Round, 7, 5, 5 },
        { "Round", Round, 8, 5, 10 },
        { "Round", Round, 0.26, 0.1, 0.3 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.fn(c.x, c.step), c.out, 1e-12)
            << c.name << "(" << c.x << ", " << c.step << ")";

    // Truncate goes to the lower integer, where a cast would turn -0.5 into 0. NaN and values
    // beyond int need results of their own, since casting them is undefined.
    EXPECT_EQ(Truncate(-0.5), -1);
    EXPECT_EQ(Truncate(2.9), 2);
    EXPECT_EQ(Truncate(-3), -3);
    EXPECT_EQ(Truncate(std::nan("")), 0);
    EXPECT_EQ(Truncate(1e300), INT_MAX);
    EXPECT_EQ(Truncate(-1e300), INT_MIN);
}

TEST(GeomRound, AngleNormalisationEndsForEveryInput)
{
    EXPECT_NEAR(ANorm(-0.1), 6.183185307, 1e-12);
    // Both ends of the range are allowed: a full turn stays 2 pi and does not become 0.
    EXPECT_EQ(ANorm(GEOM_2PI), GEOM_2PI);
    EXPECT_EQ(ANorm(0), 0);
    EXPECT_NEAR(ANorm(7), 7 - GEOM_2PI, 1e-12);
    EXPECT_NEAR(ANorm(-3 * GEOM_2PI - 1), GEOM_2PI - 1, 1e-12);
    EXPECT_EQ(ANorm(std::nan("")), 0);
    EXPECT_EQ(ANorm(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(ANorm(-std::numeric_limits<double>::infinity()), 0);
    // Near 1e300 neighbouring doubles lie much further apart than 2 pi, so subtracting turns one
    // by one would never end.
    for (double huge : { 1e300, -1e300, 1e18, -1e18, 12345.678 }) {
        double a = ANorm(huge);
        EXPECT_GE(a, 0) << huge;
        EXPECT_LE(a, GEOM_2PI) << huge;
    }
}

TEST(GeomRound, SegmentCounts)
{
    EXPECT_EQ(OptSegs(1, 1), 8);
    EXPECT_EQ(OptSegs(1000, 0.000001), 256);
    EXPECT_EQ(OptSegs(100, 0.1), 99);
    EXPECT_EQ(OptSegs(0, 1), 0);
    EXPECT_EQ(OptSegs(1, 3), 0);
}

} // namespace
