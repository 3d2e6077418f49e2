// Lines, circles, arcs, ellipses, 3D vectors and planes, and the small helpers.

#include "fwkc/sdk/Geom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Calls the 2D and 3D geometry functions directly on small figures whose answers can be worked out
// by hand, and compares coordinates through the two ExpectPt overloads. Results mostly come back
// through pointers, and many functions return 0 when parallel, collinear or zero-length input has
// no answer. The tests share no state, but within a test later checks reuse earlier outputs such
// as trim, v, pl and flags, so their order matters.
constexpr double kGeomEps = 1e-9;

void ExpectPt(const GPOINT2D& p, double x, double y, double eps = kGeomEps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

void ExpectPt(const GPOINT3D& p, double x, double y, double z, double eps = kGeomEps)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
    EXPECT_NEAR(p.z, z, eps);
}

TEST(GeomLines, DistancesFeetAndParameters)
{
    GLINE2D l { { 0, 0 }, { 10, 0 } };
    GPOINT2D above { 5, 3 }, below { 5, -3 };
    double side = 0;
    // side is -1 to the left of the line's direction and 1 to its right: (5, 3) is left of the
    // line running along +x.
    EXPECT_NEAR(DistPt2Ln2(&l, &above, &side), 3, kGeomEps);
    EXPECT_EQ(side, -1.0);
    EXPECT_NEAR(DistPt2Ln2(&l, &below, &side), 3, kGeomEps);
    EXPECT_EQ(side, 1.0);
    EXPECT_TRUE(IsPtRightSideOfLine2(&l, &below));
    EXPECT_FALSE(IsPtRightSideOfLine2(&l, &above));
    // A line of no length falls back to the distance from its point: from (1, 1) to (5, 3) it is
    // sqrt(16 + 4). side may be null.
    GLINE2D dot { { 1, 1 }, { 1, 1 } };
    EXPECT_NEAR(DistPt2Ln2(&dot, &above, nullptr), std::sqrt(20.0), kGeomEps);

    GPOINT2D foot;
    NPOnL2(&l, &above, &foot);
    ExpectPt(foot, 5, 0);
    GLINE2D vert { { 2, 0 }, { 2, 10 } };
    NPOnL2(&vert, &above, &foot);
    ExpectPt(foot, 2, 3);
    GLINE2D diag { { 0, 0 }, { 10, 10 } };
    GPOINT2D p { 0, 10 };
    NPOnL2(&diag, &p, &foot);
    ExpectPt(foot, 5, 5);

    EXPECT_NEAR(P2TL2(&l, &above), 0.5, kGeomEps);
    EXPECT_NEAR(P2TL2(&vert, &above), 0.3, kGeomEps);
    EXPECT_EQ(P2TL2(&dot, &above), 0);
    // The point need not lie on the line; its foot has to fall between the ends. (5, 3) has
    // parameter 0.5, while (11, 0) has 1.1.
    EXPECT_EQ(AskPtOnLine2(&l, &above), 1);
    GPOINT2D past { 11, 0 };
    EXPECT_EQ(AskPtOnLine2(&l, &past), 0);
    T2PL2(&diag, 0.25, &foot);
    ExpectPt(foot, 2.5, 2.5);

    GLINE2D trim = l;
    TrimLineByLength(&trim, 4, true);
    ExpectPt(trim.end, 6, 0);
    // This cuts the line already shortened at its end, now from the start, which moves from 0 to
    // 1.
    TrimLineByLength(&trim, 1, false);
    ExpectPt(trim.start, 1, 0);

    GPOINT2D path[] = { { 0, 0 }, { 3, 4 }, { 3, 10 } };
    EXPECT_NEAR(LengthPath2(3, path), 11, kGeomEps);
    EXPECT_EQ(LengthPath2(1, path), 0);
    EXPECT_EQ(LengthPath2(0, path), 0);
    GPOINT2D q { 4, 7 }, near;
    // (4, 7) has its foot on the second segment. (-5, -5) below has no foot within either segment,
    // and the nearest corner is not used instead: the answer is 0.
    EXPECT_EQ(NPOnNL2(path, 3, false, &q, &near), 1);
    ExpectPt(near, 3, 7);
    GPOINT2D far { -5, -5 };
    EXPECT_EQ(NPOnNL2(path, 3, false, &far, &near), 0);
}

TEST(GeomLines, ThreeDimensionalFramesMatchVectorProjection)
{
    GLINE3D l { { 1, 1, 1 }, { 3, 5, 7 } };
    const GPOINT3D pts[] = { { 0, 0, 0 }, { 5, -2, 3 }, { 2, 3, 4 }, { -7, 1, 9 } };
    GPOINT3D d { 2, 4, 6 };
    for (const GPOINT3D& p : pts) {
        GPOINT3D rel;
        PtSub(&p, &l.start, &rel);
        // The expected foot comes from a plain projection, independent of NPOnL3. For the origin t
        // is -12 / 56, so a foot before the start of the line is covered too.
        double t = DotP3(&rel, &d) / DotP3(&d, &d);
        GPOINT3D want, foot;
        T2PL3(&l, t, &want);
        NPOnL3(&l, &p, &foot);
        ExpectPt(foot, want.x, want.y, want.z, 1e-9);
        EXPECT_NEAR(DistPt3Ln3(&l, &p), Dist2Pts3(&p, &want), 1e-9);
    }
    // A line along z has no direction in the XY plane, which a frame built from that direction
    // could not handle. The distance is sqrt(9 + 16) = 5.
    GLINE3D down { { 0, 0, 10 }, { 0, 0, 0 } };
    GPOINT3D p { 3, 4, 5 }, foot;
    NPOnL3(&down, &p, &foot);
    ExpectPt(foot, 0, 0, 5);
    EXPECT_NEAR(DistPt3Ln3(&down, &p), 5, kGeomEps);

    GLINE3D a { { 0, 0, 0 }, { 10, 0, 0 } };
    GLINE3D crossing { { 5, -5, 0 }, { 5, 5, 0 } };
    GPOINT3D hit;
    EXPECT_NEAR(NearP2L3(&a, &crossing), 0.5, kGeomEps);
    EXPECT_EQ(IntL3(&a, &crossing, &hit), 1);
    ExpectPt(hit, 5, 0, 0);
    // This line passes 1 above a at x = 7: the nearest parameter on a is 0.7, but the lines do not
    // meet, so IntL3 answers 0.
    GLINE3D skew { { 7, -5, 1 }, { 7, 5, 1 } };
    EXPECT_NEAR(NearP2L3(&a, &skew), 0.7, kGeomEps);
    EXPECT_EQ(IntL3(&a, &skew, &hit), 0);
    GLINE3D parallel { { 0, 1, 0 }, { 5, 1, 0 } };
    EXPECT_EQ(NearP2L3(&a, &parallel), 0);

    GPOINT2D xy;
    // z runs from -1 to 1 and is 0 halfway, at (1, 2). Line a lies in the plane z = 0 and has no
    // single crossing.
    GLINE3D through { { 0, 0, -1 }, { 2, 4, 1 } };
    EXPECT_EQ(CalcIL3XY(&through, &xy), 1);
    ExpectPt(xy, 1, 2);
    EXPECT_EQ(CalcIL3XY(&a, &xy), 0);
    EXPECT_NEAR(P2TL3(&through, &hit), 0, 1);
}

TEST(GeomArcs, CirclesAndArcsFromPoints)
{
    GPOINT2D top { 0, 1 }, right { 1, 0 }, left { -1, 0 };
    GCIR2D c;
    ASSERT_EQ(Calc3PtCir2(&top, &right, &left, &c), 1);
    EXPECT_NEAR(c.x, 0, kGeomEps);
    EXPECT_NEAR(c.y, 0, kGeomEps);
    EXPECT_NEAR(c.radius, 1, kGeomEps);
    GPOINT2D a { 0, 0 }, b { 1, 1 }, d { 2, 2 };
    EXPECT_EQ(Calc3PtCir2(&a, &b, &d, &c), 0);

    GARC2D arc;
    ASSERT_EQ(Calc3PtArc2(&right, &top, &left, &arc), 1);
    EXPECT_NEAR(arc.start, 0, kGeomEps);
    EXPECT_NEAR(arc.included, GEOM_PI, 1e-8);
    // The same arc walked the other way is turned round.
    ASSERT_EQ(Calc3PtArc2(&left, &top, &right, &arc), 1);
    EXPECT_NEAR(arc.start, 0, 1e-8);
    EXPECT_NEAR(arc.included, GEOM_PI, 1e-8);
    GPOINT2D bottom { 0, -1 };
    // Going from right to top by way of the bottom is clockwise. The arc is stored
    // counter-clockwise, so it starts at the top and covers three quarters of a turn.
    ASSERT_EQ(Calc3PtArc2(&right, &bottom, &top, &arc), 1);
    EXPECT_NEAR(arc.start, GEOM_PI / 2, 1e-8);
    EXPECT_NEAR(arc.included, 3 * GEOM_PI / 2, 1e-8);
}

TEST(GeomArcs, BulgeArcsSweepFourTimesTheBulgeAngle)
{
    // The bulge is the tangent of a quarter of the sweep: 1 is tan(pi / 4), a half circle, and
    // tan(pi / 8) a quarter circle.
    const struct {
        GPOINT2D p1, p2;
        double bulge, x, y, radius, start, included;
    } cases[] = {
        { { 0, 0 }, { 2, 0 }, 1, 1, 0, 1, GEOM_PI, GEOM_PI },
        { { 0, 0 }, { 2, 0 }, -1, 1, 0, 1, 0, GEOM_PI },
        { { 1, 0 }, { 0, 1 }, std::tan(GEOM_PI / 8), 0, 0, 1, 0, GEOM_PI / 2 },
        { { 0, 1 }, { 1, 0 }, -std::tan(GEOM_PI / 8), 0, 0, 1, 0, GEOM_PI / 2 },
    };
    for (const auto& c : cases) {
        GARC2D arc;
        ASSERT_EQ(CalcBulgeArc2(&c.p1, &c.p2, c.bulge, &arc), 1);
        // 1.570795 stands in for a quarter turn, so centres are a few millionths off.
        EXPECT_NEAR(arc.x, c.x, 1e-5);
        EXPECT_NEAR(arc.y, c.y, 1e-5);
        EXPECT_NEAR(arc.radius, c.radius, 1e-5);
        // remainder folds the difference into -pi to pi, so a start just below 2 pi still matches
        // 0.
        EXPECT_NEAR(std::remainder(arc.start - c.start, GEOM_2PI), 0, 1e-5);
        EXPECT_NEAR(arc.included, c.included, 1e-9);
        // The arc runs from one end point to the other.
        GPOINT2D s, e;
        T2PArc2(&arc, 0, &s);
        T2PArc2(&arc, 1, &e);
        // A negative bulge runs clockwise from p1 to p2, so the counter-clockwise arc begins at
        // p2.
        const GPOINT2D& first = c.bulge > 0 ? c.p1 : c.p2;
        const GPOINT2D& last = c.bulge > 0 ? c.p2 : c.p1;
        ExpectPt(s, first.x, first.y, 1e-4);
        ExpectPt(e, last.x, last.y, 1e-4);
    }
}

TEST(GeomArcs, PointsOnArcsAndTrimming)
{
    GARC2D arc { 0, 0, 2, GEOM_PI / 2, GEOM_PI };
    GPOINT2D p;
    T2PArc2(&arc, 0.5, &p);
    ExpectPt(p, -2, 0, 1e-8);
    double t = -1;
    GPOINT2D q { -1, -1 }, off { 1, 0 };
    // q is not on the arc's radius of 2; only its angle counts. That is 5 pi / 4, and (5 pi / 4 -
    // pi / 2) / pi = 0.75.
    EXPECT_EQ(NTOnArc2(&arc, &q, &t), 1);
    EXPECT_NEAR(t, 0.75, 1e-8);
    EXPECT_EQ(AskPtOnArc2(&arc, &off), 0);
    EXPECT_EQ(ArcEndClosestToPtOnArc(&q, &arc), 1);
    GPOINT2D up { 0, 3 };
    EXPECT_EQ(ArcEndClosestToPtOnArc(&up, &arc), 0);

    // Mode 0 drops the part before t, mode 1 the part after it, mode 2 the shorter of the two, and
    // mode 7 changes nothing. Mode 0 at 0.25 starts at pi / 2 + pi / 4 and keeps 3 pi / 4.
    const struct {
        unsigned mode;
        double t, start, included;
    } trims[] = {
        { 0, 0.25, GEOM_PI * 0.75, GEOM_PI * 0.75 },
        { 1, 0.25, GEOM_PI / 2, GEOM_PI * 0.25 },
        { 2, 0.75, GEOM_PI / 2, GEOM_PI * 0.75 },
        { 2, 0.25, GEOM_PI * 0.75, GEOM_PI * 0.75 },
        { 7, 0.25, GEOM_PI / 2, GEOM_PI },
    };
    for (const auto& tr : trims) {
        GARC2D a = arc;
        TrimArc2(&a, &tr.t, tr.mode);
        EXPECT_NEAR(a.start, tr.start, 1e-12) << tr.mode;
        EXPECT_NEAR(a.included, tr.included, 1e-12) << tr.mode;
    }
}

TEST(GeomArcs, EllipsesApplyTheirRotationOnce)
{
    GELIP2D e { 10, 20, 2, 0.5, 0 };
    GPOINT2D p;
    PtOnElip2(&e, GEOM_PI / 2, &p);
    ExpectPt(p, 10, 21);
    PtOnElip2(&e, 0, &p);
    ExpectPt(p, 12, 20);
    e.rotation = GEOM_PI / 2; // the major axis now stands upright
    // The angle counts from the x axis, not from the major axis, so pi points left along the minor
    // radius of 1, to (9, 20).
    PtOnElip2(&e, GEOM_PI, &p);
    ExpectPt(p, 9, 20, 1e-8);
    PtOnElip2(&e, GEOM_PI / 2, &p);
    ExpectPt(p, 10, 22, 1e-8);
    // A point's angle seen from the centre is kept.
    PtOnElip2(&e, 0.7, &p);
    EXPECT_NEAR(Angle(10, 20, p.x, p.y), 0.7, 1e-9);

    // 2.5 and -2.0 lie outside the range of a plain atan, so they show that the quadrant survives
    // both conversions.
    for (double a : { 0.1, 1.0, 2.5, -2.0 })
        EXPECT_NEAR(C2EAngle(E2CAngle(a, 0.3, 0.4), 0.3, 0.4), a, 1e-12) << a;

    GPOINT2D centre { 1, 1 }, axisEnd { 1, 5 }, side { 3, 2 };
    GELIP2D made;
    // The minor radius is the distance of side from the axis line x = 1, which is 2, so the ratio
    // is 2 / 4.
    Calc3PtElip2(&centre, &axisEnd, &side, &made);
    EXPECT_NEAR(made.major, 4, kGeomEps);
    EXPECT_NEAR(made.ratio, 0.5, kGeomEps);
    EXPECT_NEAR(made.rotation, GEOM_PI / 2, 1e-9);
    GPOINT2D from { 5, 1 }, to { 1, -3 };
    GELA2D ela;
    // from lies at angle 0 and to at -pi / 2; counter-clockwise that is three quarters of a turn.
    Calc5PtElA2(&centre, &axisEnd, &side, &from, &to, &ela);
    EXPECT_NEAR(ela.start, 0, kGeomEps);
    EXPECT_NEAR(ela.included, 3 * GEOM_PI / 2, 1e-8);
}

TEST(Geom3D, VectorsAndPlanes)
{
    GPOINT3D x { 1, 0, 0 }, y { 0, 1, 0 }, z;
    CrossP3(&x, &y, &z);
    ExpectPt(z, 0, 0, 1);
    GPOINT3D v { 3, 0, 4 };
    EXPECT_NEAR(LenV3(&v), 5, kGeomEps);
    // NormV3 scales the vector in place and returns its former length. A vector as short as tiny
    // gives 0 and stays as it was.
    EXPECT_NEAR(NormV3(&v), 5, kGeomEps);
    ExpectPt(v, 0.6, 0, 0.8);
    GPOINT3D tiny { 1e-10, 0, 0 };
    EXPECT_EQ(NormV3(&tiny), 0);
    EXPECT_EQ(tiny.x, 1e-10);
    NegV3(&v);
    ExpectPt(v, -0.6, 0, -0.8);

    GPOINT3D tri[] = { { 0, 0, 2 }, { 1, 0, 2 }, { 0, 1, 2 } };
    GPOINT3D n;
    CalcNormDV(tri, &n);
    ExpectPt(n, 0, 0, 1);
    GPLANE3 pl;
    EXPECT_EQ(CalcGPlane3(&tri[0], &tri[1], &tri[2], &pl), 1);
    // The plane satisfies ax + by + cz + d = 0, so z = 2 with c = 1 gives d = -2.
    EXPECT_NEAR(pl.c * 2 + pl.d, 0, kGeomEps);
    GPOINT3D normal { 0, 0, 5 };
    EXPECT_EQ(CalcGPlane3(&tri[0], &normal, &pl), 1);
    EXPECT_NEAR(pl.c, 1, kGeomEps);
    EXPECT_NEAR(pl.d, -2, kGeomEps);
    GPOINT3D none { 0, 0, 0 };
    EXPECT_EQ(CalcGPlane3(&tri[0], &none, &pl), 0);

    // The plane is built again because the failed call above was given pl as its output.
    CalcGPlane3(&tri[0], &normal, &pl);
    GLINE3D l { { 1, 1, 0 }, { 3, 5, 4 } }, flat { { 0, 0, 0 }, { 1, 1, 0 } };
    GPOINT3D hit;
    EXPECT_EQ(IntGPlane3(&pl, &l, &hit), 1);
    ExpectPt(hit, 2, 3, 2);
    EXPECT_EQ(IntGPlane3(&pl, &flat, &hit), 0);
    SetXYPlane3(&pl);
    EXPECT_EQ(pl.c, 1);
}

TEST(GeomSmall, OrderingContainmentAndMarks)
{
    RECT r { 5, 6, 1, 2 };
    // RECT has y growing downwards, so the larger of 6 and 2 becomes the bottom.
    OrderRect(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 6);
    GPOINT2D a { 5, 1 }, b { 1, 5 };
    OrderRect(&a, &b);
    ExpectPt(a, 1, 5); // top left of a y-up rectangle
    ExpectPt(b, 5, 1);
    OrderExt2(&a, &b);
    ExpectPt(a, 1, 1);
    ExpectPt(b, 5, 5);

    // The origin is the top left corner with y growing upwards: the rectangle covers y from 5 to
    // 10, so 8 is inside and 11 above it.
    GPOINT2D origin { 0, 10 }, in { 3, 8 }, out { 3, 11 };
    GSIZE2 size { 5, 5 };
    EXPECT_TRUE(PtInRect2(&in, &origin, &size));
    EXPECT_FALSE(PtInRect2(&out, &origin, &size));
    FRECT fr { 0, 10, 5, 5 };
    EXPECT_TRUE(PtInRect2(&in, &fr));
    GWIN2 w { 0, 0, 3, 8 };
    // in is the corner (3, 8) of this window, so the edges count as inside.
    EXPECT_TRUE(PtInRect2(&in, &w));
    EXPECT_FALSE(PtInRect2(&out, &w));

    unsigned int flags = 0x10;
    EXPECT_EQ(SetBitFlag(&flags, 3, true), 0x13u);
    // flags still holds 0x13 from the call above; clearing 0x11 leaves 0x2.
    EXPECT_EQ(SetBitFlag(&flags, 0x11, false), 0x2u);
    double d = 1;
    EXPECT_FALSE(IsNAN(&d));
    SetNAN(&d);
    EXPECT_TRUE(IsNAN(&d));
    EXPECT_TRUE(std::isnan(d));

    double cs, sn;
    AngCS2Pts(&a, &a, &cs, &sn);
    EXPECT_EQ(cs, 1); // equal points: angle 0 instead of a division by zero
    EXPECT_EQ(sn, 0);
    POINT pi;
    // Screen y grows downwards, so a quarter turn at distance 5 goes from y = 10 to 5.
    PConv2I(10, 10, GEOM_PI / 2, 5, &pi);
    EXPECT_EQ(pi.x, 10);
    EXPECT_EQ(pi.y, 5);
    GPOINT2D rp { 2, 0 }, centre { 1, 0 };
    Rotate2(&rp, GEOM_PI / 2, &centre);
    ExpectPt(rp, 1, 1, 1e-9);
}

} // namespace
