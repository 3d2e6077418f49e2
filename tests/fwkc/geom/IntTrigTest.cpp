// Integer trigonometry and the half-planes of the drawing engine: the table's values, its
// early cosine, square roots, vector steps, and which side a half-plane keeps.

#include "fwkc/sdk/Geom.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(IntTrig, SineTableAndCosineReadOneStepEarly)
{
    const struct {
        int angle, sin, cos;
    } cases[] = {
        { 0, 0, 4095 },
        { 1, 7, 4095 },
        { 300, 2048, 3543 }, // cos is sin 59.9 degrees
        { 450, 2896, 2891 },
        { 899, 4095, 0 },
        { 900, 4095, 0 },
        { 1800, 0, -4095 },
        { 2700, -4095, 0 },
        { -900, -4095, 0 },
        { 3600, 0, 4095 },
        { -3600 * 7 + 300, 2048, 3543 },
        { 3600 * 50 + 1800, 0, -4095 },
    };
    for (const auto& c : cases) {
        int s = -1, co = -1;
        IntSinCos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sin) << c.angle;
        EXPECT_EQ(co, c.cos) << c.angle;
    }
    // Extreme angles are brought into range without overflow.
    for (int a : { INT_MIN, INT_MAX }) {
        int s, co;
        IntSinCos(a, &s, &co);
        EXPECT_LE(s * s, 4096 * 4096);
    }
}

TEST(IntTrig, IntegerFunctions)
{
    EXPECT_EQ(IntSqrt(0), 0);
    EXPECT_EQ(IntSqrt(1), 1);
    EXPECT_EQ(IntSqrt(15), 3);
    EXPECT_EQ(IntSqrt(16), 4);
    EXPECT_EQ(IntSqrt(1000000), 1000);
    EXPECT_EQ(IntSqrt(0xFFFFFFFFu), 65535);
    EXPECT_EQ(IntDist(0, 0, 3, 4), 5);
    EXPECT_EQ(IntDist(3, 4, 0, 0), 5);
    EXPECT_EQ(IntAngle(1.0), 572);
    EXPECT_EQ(IntAngle(GEOM_PI), 1800);
    EXPECT_EQ(IntAngle(-GEOM_2PI), 0);

    POINT p;
    IntSPConv(10, 10, 100, 900, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -90); // y grows downwards; the shift rounds toward minus infinity
    IntSPConv(0, 0, 100, 0, &p);
    EXPECT_EQ(p.x, 99);
    EXPECT_EQ(p.y, 0);

    POINT v { 3, 4 };
    IntSetVecLen(&v, 10);
    EXPECT_EQ(v.x, 6);
    EXPECT_EQ(v.y, 8);
    v = { -3, 4 };
    IntSetVecLen(&v, 1);
    EXPECT_EQ(v.x, 0); // toward zero
    v = { 0, 0 };
    IntSetVecLen(&v, 10);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);

    v = { 1, 2 };
    IntRotVec90(&v);
    EXPECT_EQ(v.x, -2);
    EXPECT_EQ(v.y, 1);
    v = { 1, 2 };
    IntRotVec180(&v);
    EXPECT_EQ(v.x, -1);
    EXPECT_EQ(v.y, -2);
    v = { 1, 2 };
    IntRotVec270(&v);
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, -1);
}

TEST(HalfPlane, KeepsTheLeftSideOfItsDirectionOnAYDownScreen)
{
    const struct {
        double angle;
        int px, py;
        bool kept;
    } cases[] = {
        { 0, 5, -1, true },
        { 0, 5, 1, false },
        { 0, -5, -1, true },
        { GEOM_PI / 2, -1, 5, true },
        { GEOM_PI / 2, 1, 5, false },
        { GEOM_PI, 5, 1, true },
        { GEOM_PI, 5, -1, false },
        { GEOM_PI / 4, 0, -10, true },
        { GEOM_PI / 4, 10, 0, false },
        { 3 * GEOM_PI / 2, 1, -5, true },
        { 3 * GEOM_PI / 2, -1, -5, false },
    };
    for (const auto& c : cases) {
        HALFPLANE h;
        SetHalfPlane(&h, c.angle, 0, 0);
        EXPECT_EQ(TestHalfPlane(&h, c.px, c.py), c.kept) << c.angle << " " << c.px << "," << c.py;
        // The same border moved: the answer moves with it.
        SetHalfPlane(&h, c.angle, 1000, -2000);
        EXPECT_EQ(TestHalfPlane(&h, c.px + 1000, c.py - 2000), c.kept);
    }
    HALFPLANE h;
    SetHalfPlane(&h, 0.3, 0, 0);
    EXPECT_EQ(h.cos, 9553);
    EXPECT_EQ(h.msin, -2955);
    EXPECT_FALSE(h.steep);
    HALFPLANE blank {};
    EXPECT_FALSE(TestHalfPlane(&blank, 1, 1)); // never set: no division by zero
}

} // namespace
