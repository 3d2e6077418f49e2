// Circles, arcs, ellipses and elliptical arcs, in the plane and placed in space by a rotation.
// Every figure is a walk round a circle by a rotation recurrence, then squeezed into an
// ellipse, turned, placed and moved to its centre.

#include "fwkc/geom/CGCurve.h"

#include "fwkc/geom/CurvePoints.h"
#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/TMat.h"

#include <algorithm>
#include <cmath>

namespace {

struct Conic {
    GPOINT3D centre;
    double radius;
    double ratio = 1; // minor / major
    double rotation = 0; // of the major axis in the figure's plane
    double start = 0; // parameter on the circle of the major radius
    double sweep = GEOM_2PI;
    const QROT* place = nullptr; // the plane in space; null for plane figures
};

// n segments, n + 1 points; the closing point is the recurrence's own last result.
MRESULT Walk(const Conic& c, double n, bool is3d)
{
    if (!(n <= MAX_CURVE_SEGMENTS))
        return CurvePoints(is3d, 0).Result();
    auto steps = static_cast<size_t>(n);
    CurvePoints out(is3d, steps + 1);
    if (!out.Array())
        return 0;
    double step = c.sweep / n;
    double cs = std::cos(step), sn = std::sin(step);
    double x = c.radius * std::cos(c.start), y = c.radius * std::sin(c.start);
    for (size_t k = 0; k <= steps; ++k) {
        GPOINT3D p { x, y * c.ratio, 0 };
        if (c.rotation != 0)
            Rotate2(c.rotation, &p.x, &p.y);
        if (c.place)
            QRot(c.place, &p);
        PtAdd(&p, &c.centre, &p);
        out.Put(k, p);
        double nx = x * cs - y * sn;
        y = x * sn + y * cs;
        x = nx;
    }
    return out.Result();
}

// A whole figure: the requested count, 64 when 0, at least 32.
double FigureSegments(uint32_t requested)
{
    return std::max(requested ? requested : 64u, 32u);
}

// An arc's count follows its angle: 64 to a full turn, at least 32.
double ArcSegments(double included)
{
    double n = std::trunc(std::fabs(included) * 64 / GEOM_2PI);
    return std::isnan(n) ? MAX_CURVE_SEGMENTS + 1 : std::max(n, 32.0);
}

// An elliptical arc runs between the circle parameters of its end angles; the parameters are
// taken without the rotation, which the walk applies once.
void SetEllipticalSweep(Conic& c, double start, double included)
{
    double from = E2CAngle(start, c.ratio, c.rotation) - c.rotation;
    double to = E2CAngle(start + included, c.ratio, c.rotation) - c.rotation;
    c.start = from;
    c.sweep = std::fabs(included) >= GEOM_2PI ? GEOM_2PI : ANorm(to - from);
}

} // namespace

MRESULT CGCurve::OnCir2(void* param)
{
    auto* rec = static_cast<const MSGS_GenFigure*>(param);
    auto* f = static_cast<const GCIR2D*>(rec->figure);
    return Walk({ { f->x, f->y, 0 }, f->radius }, FigureSegments(rec->segments), false);
}

MRESULT CGCurve::OnElip2(void* param)
{
    auto* rec = static_cast<const MSGS_GenFigure*>(param);
    auto* f = static_cast<const GELIP2D*>(rec->figure);
    return Walk({ { f->x, f->y, 0 }, f->major, f->ratio, f->rotation },
        FigureSegments(rec->segments), false);
}

MRESULT CGCurve::OnArc2(void* param)
{
    auto* f = static_cast<const GARC2D*>(param);
    Conic c { { f->x, f->y, 0 }, f->radius };
    c.start = f->start;
    c.sweep = f->included;
    return Walk(c, ArcSegments(f->included), false);
}

MRESULT CGCurve::OnEla2(void* param)
{
    auto* f = static_cast<const GELA2D*>(param);
    Conic c { { f->x, f->y, 0 }, f->major, f->ratio, f->rotation };
    SetEllipticalSweep(c, f->start, f->included);
    return Walk(c, ArcSegments(f->included), false);
}

MRESULT CGCurve::OnCir3(void* param)
{
    auto* rec = static_cast<const MSGS_GenFigure*>(param);
    auto* f = static_cast<const GCIR3D*>(rec->figure);
    Conic c { { f->x, f->y, f->z }, f->radius };
    c.place = &f->rot;
    return Walk(c, FigureSegments(rec->segments), true);
}

MRESULT CGCurve::OnElip3(void* param)
{
    auto* rec = static_cast<const MSGS_GenFigure*>(param);
    auto* f = static_cast<const GELIP3D*>(rec->figure);
    Conic c { { f->x, f->y, f->z }, f->major, f->ratio };
    c.place = &f->rot;
    return Walk(c, FigureSegments(rec->segments), true);
}

MRESULT CGCurve::OnArc3(void* param)
{
    auto* f = static_cast<const GARC3D*>(param);
    Conic c { { f->x, f->y, f->z }, f->radius };
    c.start = f->start;
    c.sweep = f->included;
    c.place = &f->rot;
    return Walk(c, ArcSegments(f->included), true);
}

MRESULT CGCurve::OnEla3(void* param)
{
    auto* f = static_cast<const GELA3D*>(param);
    Conic c { { f->x, f->y, f->z }, f->major, f->ratio, f->rotation };
    SetEllipticalSweep(c, f->start, f->included);
    c.place = &f->rot;
    return Walk(c, ArcSegments(f->included), true);
}
