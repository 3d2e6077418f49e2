// The curve generator: point counts of every figure, splines through and near their points,
// Bezier end points, figures placed in space, and requests that cannot make a curve.

#include "fwkc/geom/CGCurve.h"
#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/TMat.h"
#include "tests/support/GPFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Sends requests to a curve generator through Msg and checks the point arrays it answers with, by
// size and by coordinates worked out by hand. The fixture makes a new generator for each test; a
// test fills a request record on the stack and reads the answer through Points. A curve of n
// segments has n + 1 points, so at 16 segments per span the point at knot i is element 16 * i.
// Splines take their parameter in spans, arcs their angles in radians.
constexpr double EPS = 1e-9;

class CGCurveTest : public GPFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the generator is made and torn down after it is
        // released, so the generator lives inside the base's lifetime.
        GPFixture::SetUp();
        gen = MakeGCurve();
    }
    void TearDown() override
    {
        gen->Release();
        GPFixture::TearDown();
    }

    // Sends a request and takes the answer's points out of the array, which it releases.
    template <class P> std::vector<P> Points(unsigned int msg, const void* rec)
    {
        auto* ary = reinterpret_cast<IArray*>(gen->Msg(msg, const_cast<void*>(rec)));
        EXPECT_NE(ary, nullptr);
        // EXPECT_NE only records the failure and goes on, and ASSERT_NE cannot be used in a
        // function that returns a value, so null is tested again here.
        if (!ary)
            return {};
        // The cast of the data pointer below cannot notice a wrong record type; comparing the
        // record length reports one of another size.
        EXPECT_EQ(ary->Msg(ARY_GET_REC_LEN, nullptr), static_cast<MRESULT>(sizeof(P)));
        auto n = static_cast<size_t>(ary->Msg(ARY_COUNT, nullptr));
        auto* data = reinterpret_cast<const P*>(ary->Msg(ARY_DATA_PTR, nullptr));
        std::vector<P> pts(data, data + n);
        ary->Release();
        return pts;
    }
    // res is the number of segments per unit of the parameter: 16 over 0 to 3 gives 48 segments,
    // 49 points. The record borrows the memory of in, which must stay unchanged until the message
    // returns.
    std::vector<GPOINT2D> Spline2(uint32_t kind, bool closed, uint32_t res,
        const std::vector<GPOINT2D>& in, double t0, double t1)
    {
        MSGS_GenSplineP rec { kind, closed, res, static_cast<uint32_t>(in.size()), in.data(), t0,
            t1 };
        return Points<GPOINT2D>(GEN_BSPLINE2P, &rec);
    }

    IMObject* gen = nullptr;
};

// Five points make four spans when open and five when closed, so a whole curve runs from 0 to 4 or
// from 0 to 5.
const std::vector<GPOINT2D> kPts = { { 0, 0 }, { 1, 2 }, { 3, 3 }, { 5, 1 }, { 6, -2 } };

TEST_F(CGCurveTest, LivesInSlot12UntilReleased)
{
    EXPECT_EQ(GPObj(GP_CURVE_GEN), gen);
    // Making and releasing a second generator must leave the first one in the slot.
    IMObject* other = new CGCurve;
    other->Release();
    EXPECT_EQ(GPObj(GP_CURVE_GEN), gen);
    EXPECT_EQ(gen->Msg(0x3180, nullptr), 0);
}

TEST_F(CGCurveTest, PointCounts)
{
    GCIR2D cir { 1, 2, 3 };
    GELIP2D elip { 0, 0, 2, 0.5, 0.3 };
    GCIR3D cir3 { 0, 0, 0, 1, { 1, 0, 0, 0 } };
    // A count of 0 means 64 segments and a small one is raised to 32. The closing point adds one,
    // so 10 gives 33 points.
    const struct {
        const char* what;
        uint32_t segments;
        size_t points;
    } figures[] = { { "default", 0, 65 }, { "raised to 32", 10, 33 }, { "as asked", 100, 101 } };
    for (const auto& f : figures) {
        MSGS_GenFigure rec { &cir, f.segments };
        EXPECT_EQ(Points<GPOINT2D>(GEN_CIR2, &rec).size(), f.points) << f.what;
        rec.figure = &elip;
        EXPECT_EQ(Points<GPOINT2D>(GEN_ELIP2, &rec).size(), f.points) << f.what;
        rec.figure = &cir3;
        EXPECT_EQ(Points<GPOINT3D>(GEN_CIR3, &rec).size(), f.points) << f.what;
    }
    // Arcs get 64 segments per full turn but no fewer than 32: 4 pi is two turns, 128 segments and
    // 129 points, while 0.01 still gets 33 points. The sign does not change the count, so -pi
    // matches pi.
    const struct {
        double included;
        size_t points;
    } arcs[] = { { GEOM_PI, 33 }, { 4 * GEOM_PI, 129 }, { GEOM_2PI, 65 }, { -GEOM_PI, 33 },
        { 0.01, 33 } };
    for (const auto& a : arcs) {
        GARC2D arc { 0, 0, 1, 0.5, a.included };
        EXPECT_EQ(Points<GPOINT2D>(GEN_ARC2, &arc).size(), a.points) << a.included;
        GELA2D ela { 0, 0, 1, 0.5, 0, 0.5, a.included };
        EXPECT_EQ(Points<GPOINT2D>(GEN_ELA2, &ela).size(), a.points) << a.included;
        GARC3D arc3 { 0, 0, 0, 1, 0.5, a.included, { 1, 0, 0, 0 } };
        EXPECT_EQ(Points<GPOINT3D>(GEN_ARC3, &arc3).size(), a.points) << a.included;
    }
    EXPECT_EQ(Spline2(1, false, 16, kPts, 0, 3).size(), 49u);
    // A tenth of a span at 16 per span would be 1.6 segments; the answer is expected to have four,
    // hence 5 points.
    EXPECT_EQ(Spline2(1, false, 16, kPts, 0, 0.1).size(), 5u);
    EXPECT_EQ(Spline2(2, true, 8, kPts, 0, 5).size(), 41u);
    MSGS_GenSpline whole { 1, 0, 0, 5, kPts.data() };
    EXPECT_EQ(Points<GPOINT2D>(GEN_BSPLINE2, &whole).size(), 65u); // 16 per span, 4 spans
    // Closing adds the span from the last point back to the first: 5 * 16 + 1 = 81.
    whole.closed = 1;
    EXPECT_EQ(Points<GPOINT2D>(GEN_BSPLINE2, &whole).size(), 81u);
    // The generator keeps this default for later requests whose own resolution is 0: 5 spans * 4 +
    // 1 = 21.
    gen->Msg(GEN_DEFAULT_RES, MsgParam(4));
    EXPECT_EQ(Points<GPOINT2D>(GEN_BSPLINE2, &whole).size(), 21u);
}

TEST_F(CGCurveTest, CatmullRomPassesThroughEveryPoint)
{
    for (bool closed : { false, true }) {
        auto pts = Spline2(GEN_KIND_CATMULL_ROM, closed, 16, kPts, 0, closed ? 5 : 4);
        ASSERT_EQ(pts.size(), closed ? 81u : 65u);
        for (size_t i = 0; i < kPts.size(); ++i) {
            EXPECT_NEAR(pts[16 * i].x, kPts[i].x, EPS) << i;
            EXPECT_NEAR(pts[16 * i].y, kPts[i].y, EPS) << i;
        }
        if (closed) {
            EXPECT_NEAR(pts.back().x, kPts[0].x, EPS);
            EXPECT_NEAR(pts.back().y, kPts[0].y, EPS);
        }
    }
}

TEST_F(CGCurveTest, UniformBSplineMeetsEachKnotAtTheWeightedMean)
{
    auto pts = Spline2(GEN_KIND_BSPLINE, false, 16, kPts, 0, 4);
    ASSERT_EQ(pts.size(), 65u);
    // The loop leaves out both ends, since the weights 1, 4, 1 need a real neighbour on each side.
    // At knot 1, x is (0 + 4 * 1 + 3) / 6 = 7/6.
    for (size_t i = 1; i + 1 < kPts.size(); ++i) {
        EXPECT_NEAR(pts[16 * i].x, (kPts[i - 1].x + 4 * kPts[i].x + kPts[i + 1].x) / 6, EPS);
        EXPECT_NEAR(pts[16 * i].y, (kPts[i - 1].y + 4 * kPts[i].y + kPts[i + 1].y) / 6, EPS);
    }
    // The phantom points make the open curve start and end at its end points.
    EXPECT_NEAR(pts.front().x, kPts.front().x, EPS);
    EXPECT_NEAR(pts.back().y, kPts.back().y, EPS);

    std::vector<GPOINT3D> pts3 = { { 0, 0, 0 }, { 1, 0, 1 }, { 2, 1, 2 }, { 3, 3, 3 } };
    MSGS_GenSpline rec3 { 1, 0, 4, 4, pts3.data() };
    auto out3 = Points<GPOINT3D>(GEN_BSPLINE3, &rec3);
    ASSERT_EQ(out3.size(), 13u);
    // At 4 segments per span element 4 is knot 1, where z is 6 / 6 = 1.
    EXPECT_NEAR(out3[4].z, (0 + 4 * 1 + 2) / 6.0, EPS);
}

TEST_F(CGCurveTest, ClosedSplinesWrapAnyParameterRange)
{
    // Parameters far outside one lap read the same points as inside it.
    auto inside = Spline2(GEN_KIND_BSPLINE, true, 4, kPts, 0, 5);
    // -15 to -10 lies exactly three laps of five before 0 to 5. Negative values matter here
    // because the C++ remainder keeps their sign and could give a negative index.
    auto outside = Spline2(GEN_KIND_BSPLINE, true, 4, kPts, -15, -10);
    ASSERT_EQ(inside.size(), outside.size());
    for (size_t i = 0; i < inside.size(); ++i) {
        EXPECT_NEAR(inside[i].x, outside[i].x, 1e-9) << i;
        EXPECT_NEAR(inside[i].y, outside[i].y, 1e-9) << i;
    }
    auto open = Spline2(GEN_KIND_CATMULL_ROM, false, 4, kPts, -3, 9); // phantoms beyond the ends
    EXPECT_EQ(open.size(), 49u);
}

TEST_F(CGCurveTest, RequestsThatCannotMakeACurveAnswerAnEmptyArray)
{
    EXPECT_TRUE(Spline2(1, false, 16, {}, 0, 3).empty());
    EXPECT_TRUE(Spline2(1, false, 16, { { 1, 1 } }, 0, 3).empty());
    MSGS_GenSpline none { 1, 0, 0, 3, nullptr };
    EXPECT_TRUE(Points<GPOINT2D>(GEN_BSPLINE2, &none).empty());
    // Two points come back as they are, with no subdivision, although the request asks for a
    // closed curve at 16 per span.
    auto two = Spline2(2, true, 16, { { 1, 2 }, { 3, 4 } }, 0, 3);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].y, 4);
    // This range would need 1.6e13 segments and the NaN below gives no count at all. Both must end
    // in an empty array, not in null, which Points would report as a failure.
    EXPECT_TRUE(Spline2(1, false, 16, kPts, 0, 1e12).empty());
    EXPECT_TRUE(Spline2(1, false, 16, kPts, 0, std::nan("")).empty());

    GCIR2D cir { 0, 0, 1 };
    // Adding the closing point to 0xFFFFFFFF wraps to 0 in 32 bits, so the count has to be limited
    // before the addition.
    MSGS_GenFigure huge { &cir, 0xFFFFFFFF };
    EXPECT_TRUE(Points<GPOINT2D>(GEN_CIR2, &huge).empty());
    GARC2D wild { 0, 0, 1, 0, std::numeric_limits<double>::infinity() };
    EXPECT_TRUE(Points<GPOINT2D>(GEN_ARC2, &wild).empty());

    IArray* control = MakeArray(sizeof(GPOINT2D), sizeof(GPOINT2D), 8);
    GPOINT2D three[] = { { 0, 0 }, { 1, 1 }, { 2, 0 } };
    MSGS_AryAppend add { three, 3 };
    control->Msg(ARY_APPEND, &add);
    // A cubic Bezier needs four control points and the array holds three.
    MSGS_GenBezier bez { 0, 16, 0, 3, control };
    EXPECT_TRUE(Points<GPOINT2D>(GEN_BEZIER2, &bez).empty());
    // 2D records are not read as 3D ones.
    GPOINT2D fourth { 3, 3 };
    add = { &fourth, 1 };
    // bez still points at this array, which now has enough points, so the 3D request below can
    // fail only because of the record size.
    control->Msg(ARY_APPEND, &add);
    EXPECT_TRUE(Points<GPOINT3D>(GEN_BEZIER3, &bez).empty());
    control->Release();
    bez.control = nullptr;
    EXPECT_TRUE(Points<GPOINT2D>(GEN_BEZIER2, &bez).empty());
}

TEST_F(CGCurveTest, BezierRunsFromTheFirstToTheFourthControlPoint)
{
    IArray* control = MakeArray(sizeof(GPOINT2D), sizeof(GPOINT2D), 8);
    GPOINT2D cp[] = { { 0, 0 }, { 0, 4 }, { 4, 4 }, { 4, 0 } };
    MSGS_AryAppend add { cp, 4 };
    control->Msg(ARY_APPEND, &add);
    // One cubic covers three units of the parameter, so 0 to 3 at 16 per unit gives 49 points and
    // element 24 is the middle, at 1.5.
    MSGS_GenBezier rec { 0, 16, 0, 3, control };
    auto pts = Points<GPOINT2D>(GEN_BEZIER2, &rec);
    ASSERT_EQ(pts.size(), 49u);
    EXPECT_NEAR(pts.front().x, 0, EPS);
    EXPECT_NEAR(pts.back().x, 4, EPS);
    EXPECT_NEAR(pts.back().y, 0, EPS);
    EXPECT_NEAR(pts[24].x, 2, EPS);
    EXPECT_NEAR(pts[24].y, 3, EPS); // (P0 + 3 P1 + 3 P2 + P3) / 8
    control->Release();

    IArray* control3 = MakeArray(sizeof(GPOINT3D), sizeof(GPOINT3D), 8);
    GPOINT3D cp3[] = { { 0, 0, 0 }, { 0, 0, 4 }, { 0, 4, 4 }, { 0, 4, 0 } };
    MSGS_AryAppend add3 { cp3, 4 };
    control3->Msg(ARY_APPEND, &add3);
    // 1.5 units at 4 per unit are 6 segments. The last point is the middle of the cubic: y = (3 *
    // 4 + 4) / 8 = 2, z = (3 * 4 + 3 * 4) / 8 = 3.
    MSGS_GenBezier rec3 { 0, 4, 0, 1.5, control3 }; // the first half
    auto pts3 = Points<GPOINT3D>(GEN_BEZIER3, &rec3);
    ASSERT_EQ(pts3.size(), 7u);
    EXPECT_NEAR(pts3.back().y, 2, EPS);
    EXPECT_NEAR(pts3.back().z, 3, EPS);
    control3->Release();
}

TEST_F(CGCurveTest, CirclesAndEllipsesLieOnTheirFigures)
{
    GCIR2D cir { 10, 20, 5 };
    MSGS_GenFigure rec { &cir, 40 };
    auto pts = Points<GPOINT2D>(GEN_CIR2, &rec);
    ASSERT_EQ(pts.size(), 41u);
    EXPECT_EQ(pts[0].x, 15);
    EXPECT_EQ(pts[0].y, 20);
    EXPECT_GT(pts[1].y, 20); // counter-clockwise
    for (const auto& p : pts)
        EXPECT_NEAR(Dist2Pts(p.x, p.y, 10, 20), 5, 1e-9);
    EXPECT_NEAR(pts.back().x, 15, 1e-9);
    EXPECT_NEAR(pts.back().y, 20, 1e-9);

    GELIP2D elip { 1, 1, 4, 0.5, GEOM_PI / 6 };
    rec = { &elip, 0 };
    for (const auto& p : Points<GPOINT2D>(GEN_ELIP2, &rec)) {
        double x = p.x - 1, y = p.y - 1;
        // Turning the point back by the ellipse's 30 degrees lets it be tested against the plain
        // equation with radii 4 and 4 * 0.5 = 2.
        Rotate2(-GEOM_PI / 6, &x, &y);
        EXPECT_NEAR(x * x / 16 + y * y / 4, 1, 1e-9);
    }
}

TEST_F(CGCurveTest, EllipticalArcsTurnByTheirRotationOnce)
{
    // Major axis upright: from the top of the ellipse a quarter turn to its left side.
    GELA2D ela { 10, 10, 4, 0.5, GEOM_PI / 2, GEOM_PI / 2, GEOM_PI / 2 };
    auto pts = Points<GPOINT2D>(GEN_ELA2, &ela);
    ASSERT_EQ(pts.size(), 33u);
    // The start angle counts from the x axis, not from the major axis: pi / 2 is the top, one
    // major radius above the centre. Adding the rotation to it again would start the arc at (8,
    // 10).
    EXPECT_NEAR(pts.front().x, 10, 1e-9);
    EXPECT_NEAR(pts.front().y, 14, 1e-9);
    EXPECT_NEAR(pts.back().x, 8, 1e-9);
    EXPECT_NEAR(pts.back().y, 10, 1e-9);

    GELA3D ela3 { 10, 10, 5, 4, 0.5, GEOM_PI / 2, GEOM_PI / 2, GEOM_PI / 2, { 1, 0, 0, 0 } };
    auto pts3 = Points<GPOINT3D>(GEN_ELA3, &ela3);
    ASSERT_EQ(pts3.size(), 33u);
    EXPECT_NEAR(pts3.front().y, 14, 1e-9);
    EXPECT_NEAR(pts3.back().x, 8, 1e-9);
    EXPECT_NEAR(pts3.back().z, 5, 1e-9);
}

TEST_F(CGCurveTest, FiguresInSpaceArePlacedByTheirRotation)
{
    GPOINT3D xAxis { 1, 0, 0 };
    QROT upright;
    QRotDV(GEOM_PI / 2, &xAxis, &upright); // the XY plane turned into the XZ plane
    GCIR3D cir { 1, 2, 3, 2, upright };
    MSGS_GenFigure rec { &cir, 0 };
    auto pts = Points<GPOINT3D>(GEN_CIR3, &rec);
    ASSERT_EQ(pts.size(), 65u);
    for (const auto& p : pts) {
        EXPECT_NEAR(p.y, 2, 1e-9);
        GPOINT3D c { 1, 2, 3 };
        EXPECT_NEAR(Dist2Pts3(&p, &c), 2, 1e-9);
    }
    // Element 16 of 64 segments is a quarter turn. The turn about x moves the circle's y offset of
    // 2 into z: 3 + 2 = 5.
    EXPECT_NEAR(pts[16].z, 5, 1e-9); // a quarter of the way round: up

    GELIP3D e { 0, 0, 0, 2, 0.5, 0, upright };
    GELIP3D same = e;
    // Equal points for e and same show that this field has no effect on the curve.
    same.unused = 1.0;
    MSGS_GenFigure a { &e, 0 }, b { &same, 0 };
    auto pa = Points<GPOINT3D>(GEN_ELIP3, &a), pb = Points<GPOINT3D>(GEN_ELIP3, &b);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_EQ(pa[i].x, pb[i].x);
    EXPECT_NEAR(pa[16].z, 1, 1e-9);

    GARC3D arc { 0, 0, 0, 1, 0, GEOM_PI, upright };
    auto parc = Points<GPOINT3D>(GEN_ARC3, &arc);
    EXPECT_NEAR(parc.back().x, -1, 1e-9);
    // Half a turn has 32 segments, so here element 16 is the top of the arc.
    EXPECT_NEAR(parc[16].z, 1, 1e-9);
}

} // namespace
