// The curve generator's messages, splines and Bezier curves.

#include "fwkc/geom/CGCurve.h"

#include "fwkc/geom/CurvePoints.h"
#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/GlobalPtrs.h"

#include <cmath>

IMObject* MakeGCurve()
{
    return GPInstall(GP_CURVE_GEN, new CGCurve);
}

CGCurve::~CGCurve()
{
    if (GPObj(GP_CURVE_GEN) == this)
        pgp[GP_CURVE_GEN] = nullptr;
}

// The type behind param depends on msg. The curve messages answer an IArray pointer cast to
// MRESULT, null when memory ran out, and the caller takes over that array.
MRESULT CGCurve::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case GEN_DEFAULT_RES:
        return OnDefaultRes(param);
    case GEN_BSPLINE2:
        return OnBSpline2(param);
    case GEN_BSPLINE2P:
        return OnBSpline2P(param);
    case GEN_BSPLINE3:
        return OnBSpline3(param);
    case GEN_BSPLINE3P:
        return OnBSpline3P(param);
    case GEN_CIR2:
        return OnCir2(param);
    case GEN_ARC2:
        return OnArc2(param);
    case GEN_ELIP2:
        return OnElip2(param);
    case GEN_ELA2:
        return OnEla2(param);
    case GEN_CIR3:
        return OnCir3(param);
    case GEN_ARC3:
        return OnArc3(param);
    case GEN_ELIP3:
        return OnElip3(param);
    case GEN_ELA3:
        return OnEla3(param);
    case GEN_BEZIER2:
        return OnBezier2(param);
    case GEN_BEZIER3:
        return OnBezier3(param);
    default:
        return IGCurve::Msg(msg, param);
    }
}

MRESULT CGCurve::OnDefaultRes(void* param)
{
    // Serves later spline requests whose own resolution is 0.
    m_resolution = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CGCurve::OnBSpline2(void* param)
{
    return SplineWhole(static_cast<const MSGS_GenSpline*>(param), false);
}

MRESULT CGCurve::OnBSpline3(void* param)
{
    return SplineWhole(static_cast<const MSGS_GenSpline*>(param), true);
}

MRESULT CGCurve::OnBSpline2P(void* param)
{
    return reinterpret_cast<MRESULT>(Spline(static_cast<const MSGS_GenSplineP*>(param), false));
}

MRESULT CGCurve::OnBSpline3P(void* param)
{
    return reinterpret_cast<MRESULT>(Spline(static_cast<const MSGS_GenSplineP*>(param), true));
}

MRESULT CGCurve::OnBezier2(void* param)
{
    return reinterpret_cast<MRESULT>(Bezier(static_cast<const MSGS_GenBezier*>(param), false));
}

MRESULT CGCurve::OnBezier3(void* param)
{
    return reinterpret_cast<MRESULT>(Bezier(static_cast<const MSGS_GenBezier*>(param), true));
}

// Fills in the full parameter range and sends the P form. Five points give 0 to 4 when open and 0
// to 5 when closed, where the last span leads from the fifth point back to the first.
MRESULT CGCurve::SplineWhole(const MSGS_GenSpline* rec, bool is3d)
{
    double n = rec->count;
    MSGS_GenSplineP full { rec->kind, rec->closed, rec->resolution, rec->count, rec->points, 0,
        rec->closed ? n : n - 1 };
    return Msg(is3d ? GEN_BSPLINE3P : GEN_BSPLINE2P, &full);
}

namespace {

// Segments over a parameter range: at least 4; 0 when the range cannot be walked.
double SegmentCount(double resolution, double t0, double t1)
{
    // Resolution counts segments per unit of the parameter: 16 over a range of 0 to 3 gives 48.
    double count = std::trunc(resolution * (t1 - t0));
    // The negated test lets NaN in, which becomes 0; a reversed range gives a negative count and
    // is raised to 4.
    if (!(count >= 4))
        count = std::isnan(count) ? 0 : 4;
    return count > MAX_CURVE_SEGMENTS ? 0 : count;
}

} // namespace

// Needs m_nodeMode, m_count and m_points of the current request, and for an open curve both
// phantoms before it is asked for an index outside the list.
GPOINT3D CGCurve::Point(int64_t index) const
{
    bool closed = m_nodeMode == 3 || m_nodeMode == 4;
    if (closed) {
        // Wrapped all the way round, so a parameter range past one lap stays inside the list.
        index %= m_count;
        // The remainder keeps the sign of index: with 5 points, -1 stays -1 and becomes 4, the
        // last point.
        if (index < 0)
            index += m_count;
    } else if (index < 0) {
        return m_startPhantom;
    } else if (index >= m_count) {
        return m_endPhantom;
    }
    if (m_nodeMode == 2 || m_nodeMode == 4)
        return static_cast<const GPOINT3D*>(m_points)[index];
    const GPOINT2D& p = static_cast<const GPOINT2D*>(m_points)[index];
    return { p.x, p.y, 0 };
}

// Span i blends points i - 1 to i + 2, so the first and last spans of an open curve reach for a
// phantom.
void CGCurve::LoadSpan(int64_t span)
{
    for (int j = 0; j < 4; ++j)
        m_nodes[j] = Point(span - 1 + j);
    m_cachedSpan = span + 1;
}

// u is the position within the span, from 0 to 1. In both blends the four weights add up to 1, so
// the curve moves with its points.
void CGCurve::SetWeights(double u)
{
    double v = 1 - u;
    double* w = m_weights;
    // At u = 0 these are 0, 1, 0, 0, so the curve passes through its points.
    if (m_blend == 2) {
        w[0] = -0.5 * u * v * v;
        w[1] = 0.5 * v * ((2 - 3 * u) * u + 2);
        w[2] = 0.5 * u * ((4 - 3 * u) * u + 1);
        w[3] = -0.5 * u * u * v;
        return;
    }
    // At u = 0 these are 1/6, 4/6, 1/6, 0, so the curve is drawn towards its points and need not
    // meet them.
    w[0] = v * v * v / 6;
    w[1] = ((3 * u - 6) * u * u + 4) / 6;
    w[2] = ((3 * v - 6) * v * v + 4) / 6;
    w[3] = u * u * u / 6;
}

IArray* CGCurve::Spline(const MSGS_GenSplineP* rec, bool is3d)
{
    uint32_t n = rec->points ? rec->count : 0;
    if (n < 2)
        return CurvePoints(is3d, 0).Array(); // no curve through fewer than two points
    // Two points are copied as they stand; the range, the kind and closed play no part.
    if (n == 2) {
        CurvePoints out(is3d, 0);
        MSGS_AryAppend two { rec->points, 2 };
        if (out.Array())
            out.Array()->Msg(ARY_APPEND, &two);
        return out.Array();
    }
    double resolution = rec->resolution ? rec->resolution : m_resolution;
    double count = SegmentCount(resolution, rec->t0, rec->t1);
    if (count == 0)
        return CurvePoints(is3d, 0).Array();

    // Point reads this state, so it must be set before the phantoms are worked out.
    m_nodeMode = is3d ? (rec->closed ? 4 : 2) : (rec->closed ? 3 : 1);
    m_blend = rec->kind == GEN_KIND_CATMULL_ROM ? 2 : 1;
    m_count = n;
    m_points = rec->points;
    m_cachedSpan = -1; // nodes of an earlier request belong to other points
    if (!rec->closed) {
        GPOINT3D p0 = Point(0), p1 = Point(1), q0 = Point(n - 1), q1 = Point(n - 2);
        // Each phantom mirrors the second point in the end point. A B-spline then starts on p0: (2
        // p0 - p1)/6 + 4 p0/6 + p1/6 = p0.
        m_startPhantom = { 2 * p0.x - p1.x, 2 * p0.y - p1.y, 2 * p0.z - p1.z };
        m_endPhantom = { 2 * q0.x - q1.x, 2 * q0.y - q1.y, 2 * q0.z - q1.z };
    }

    auto steps = static_cast<size_t>(count);
    CurvePoints out(is3d, steps + 1);
    for (size_t k = 0; out.Array() && k <= steps; ++k) {
        // Worked out from k each time, so rounding errors do not add up. With a range of 0 to 3 in
        // 48 steps, k = 24 gives t = 1.5.
        double t = rec->t0 + k * (rec->t1 - rec->t0) / count;
        int64_t span = Truncate(t);
        if (span + 1 != m_cachedSpan)
            LoadSpan(span);
        SetWeights(t - span);
        GPOINT3D p { 0, 0, 0 };
        for (int j = 0; j < 4; ++j)
            VAdd(&p, &m_nodes[j], m_weights[j], &p);
        out.Put(k, p);
    }
    // The points are the caller's, so the pointer must not outlast the request.
    m_points = nullptr;
    return out.Array();
}

IArray* CGCurve::Bezier(const MSGS_GenBezier* rec, bool is3d)
{
    size_t recSize = is3d ? sizeof(GPOINT3D) : sizeof(GPOINT2D);
    IArray* control = rec->control;
    auto records = control ? static_cast<uint32_t>(control->Msg(ARY_COUNT, nullptr)) : 0;
    auto* data = control
        ? reinterpret_cast<const unsigned char*>(control->Msg(ARY_DATA_PTR, nullptr))
        : nullptr;
    // Four control points of the right record size, or no curve.
    if (records < 4 || !data
        || static_cast<size_t>(control->Msg(ARY_GET_REC_LEN, nullptr)) != recSize)
        return CurvePoints(is3d, 0).Array();
    GPOINT3D cp[4];
    for (int j = 0; j < 4; ++j) {
        if (is3d) {
            cp[j] = reinterpret_cast<const GPOINT3D*>(data)[j];
        } else {
            const GPOINT2D& p = reinterpret_cast<const GPOINT2D*>(data)[j];
            cp[j] = { p.x, p.y, 0 };
        }
    }
    double count = SegmentCount(rec->resolution, rec->t0, rec->t1);
    if (count == 0)
        return CurvePoints(is3d, 0).Array();
    double m = records - 1;
    auto steps = static_cast<size_t>(count);
    CurvePoints out(is3d, steps + 1);
    for (size_t k = 0; out.Array() && k <= steps; ++k) {
        // The range is in units of control points: with four of them m is 3, so 0 to 3 maps to s
        // from 0 to 1.
        double s = rec->t0 / m + k * (rec->t1 - rec->t0) / (count * m);
        double r = 1 - s;
        const double w[4] = { r * r * r, 3 * s * r * r, 3 * s * s * r, s * s * s };
        GPOINT3D p { 0, 0, 0 };
        for (int j = 0; j < 4; ++j)
            VAdd(&p, &cp[j], w[j], &p);
        out.Put(k, p);
    }
    return out.Array();
}
