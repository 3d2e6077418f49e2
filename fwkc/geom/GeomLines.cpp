// Lines in 2D and 3D: distances, perpendicular feet, parameters along a line, nearest points on
// polylines, path lengths. The 3D functions work in a frame that lays the line on the positive
// x axis.

#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/TMat.h"

#include <cmath>

namespace {

// The cross product of the line's direction and the offset to p: its size is the distance from the
// line times the line's length, its sign the side. With y up, points to the right of the direction
// are positive; for (0,0) to (4,0), the point (1,3) gives -12.
double SideValue(const GLINE2D* l, const GPOINT2D* p)
{
    return (l->end.y - l->start.y) * (p->x - l->start.x)
        - (l->end.x - l->start.x) * (p->y - l->start.y);
}

// The frame that moves the line's start to the origin and its direction onto the positive x
// axis; len receives the line's length along that axis.
void LineFrame(const GLINE3D* l, TMATD* m, double* len)
{
    // Each call appends a step that acts after the earlier ones, so the start must reach the
    // origin first or the turns would swing it away.
    TMIdentity(m);
    TMTran(m, -l->start.x, -l->start.y, -l->start.z);
    TMRotXY(m, -Angle(0, 0, l->end.x - l->start.x, l->end.y - l->start.y));
    // The bare direction gets the same turn, because its elevation can be read from z over x only
    // once y is gone.
    GPOINT3D d { l->end.x - l->start.x, l->end.y - l->start.y, l->end.z - l->start.z };
    TMATD turn;
    TMIdentity(&turn);
    TMRotXY(&turn, -Angle(0, 0, d.x, d.y));
    TFormDV3(&turn, &d);
    // With this rotation's signs, turning by the elevation of z over x levels the direction.
    TMRotZX(m, std::atan2(d.z, d.x));
    GPOINT3D e = l->end;
    TFormP3(m, &e);
    *len = e.x;
}

} // namespace

// Measures to the endless line, not the segment. side may be null, and a point on the line counts
// as +1. A SideValue of -12 over a length of 4 gives distance 3 on side -1.
double DistPt2Ln2(const GLINE2D* l, const GPOINT2D* p, double* side)
{
    double v = SideValue(l, p);
    if (side)
        *side = v < 0 ? -1.0 : 1.0;
    double len = Dist2Pts(&l->start, &l->end);
    // Equal ends give no length to divide by, so the distance to that single point is returned.
    if (len == 0)
        return Dist2Pts(&l->start, p);
    return std::fabs(v) / len;
}

bool IsPtRightSideOfLine2(const GLINE2D* l, const GPOINT2D* p)
{
    return SideValue(l, p) > 0;
}

void NPOnL2(const GLINE2D* l, const GPOINT2D* p, GPOINT2D* out)
{
    double x1 = l->start.x, y1 = l->start.y, x2 = l->end.x, y2 = l->end.y;
    // Upright and level lines are handled first, since m would divide by zero for the one and 1 /
    // m for the other.
    if (std::fabs(x1 - x2) < GEOM_ZERO) {
        *out = { x1, p->y };
        return;
    }
    if (std::fabs(y1 - y2) < GEOM_ZERO) {
        *out = { p->x, y1 };
        return;
    }
    // For (0,0) to (2,2) and p (2,0), m is 1, x becomes 2 / 2 = 1 and the foot is (1,1).
    double m = (y1 - y2) / (x1 - x2);
    // The line y = y1 + m (x - x1) meets its perpendicular y = py - (x - px) / m.
    double x = (p->y - y1 + m * x1 + p->x / m) / (m + 1 / m);
    *out = { x, y1 + m * (x - x1) };
}

// Expects p on the line and gives 0 at the start, 1 at the end. Only the axis with the larger
// extent is read, which keeps the divisor away from zero on steep lines; equal ends give 0.
double P2TL2(const GLINE2D* l, const GPOINT2D* p)
{
    double dx = l->end.x - l->start.x, dy = l->end.y - l->start.y;
    if (std::fabs(dx) > std::fabs(dy))
        return (p->x - l->start.x) / dx;
    return dy == 0 ? 0 : (p->y - l->start.y) / dy;
}

double P2TL3(const GLINE3D* l, const GPOINT3D* p)
{
    double dx = l->end.x - l->start.x, dy = l->end.y - l->start.y, dz = l->end.z - l->start.z;
    if (std::fabs(dx) > std::fabs(dy) && std::fabs(dx) > std::fabs(dz))
        return (p->x - l->start.x) / dx;
    if (std::fabs(dy) > std::fabs(dz))
        return (p->y - l->start.y) / dy;
    return dz == 0 ? 0 : (p->z - l->start.z) / dz;
}

void T2PL2(const GLINE2D* l, double t, GPOINT2D* out)
{
    *out = { l->start.x + t * (l->end.x - l->start.x), l->start.y + t * (l->end.y - l->start.y) };
}

void T2PL3(const GLINE3D* l, double t, GPOINT3D* out)
{
    *out = { l->start.x + t * (l->end.x - l->start.x), l->start.y + t * (l->end.y - l->start.y),
        l->start.z + t * (l->end.z - l->start.z) };
}

// Checks only that the parameter lies between the ends, both included; how far p is from the line
// plays no part.
int AskPtOnLine2(const GLINE2D* l, const GPOINT2D* p)
{
    double t = P2TL2(l, p);
    return t >= 0 && t <= 1;
}

// In the line's frame the foot keeps only x, so x over the length is the parameter, which is then
// applied to the original line. It is not clamped, so the foot may lie beyond either end.
void NPOnL3(const GLINE3D* l, const GPOINT3D* p, GPOINT3D* out)
{
    TMATD m;
    double len;
    LineFrame(l, &m, &len);
    if (len == 0) {
        *out = l->start;
        return;
    }
    GPOINT3D q = *p;
    TFormP3(&m, &q);
    T2PL3(l, q.x / len, out);
}

double DistPt3Ln3(const GLINE3D* l, const GPOINT3D* p)
{
    TMATD m;
    double len;
    LineFrame(l, &m, &len);
    if (len == 0)
        return Dist2Pts3(&l->start, p);
    GPOINT3D q = *p;
    TFormP3(&m, &q);
    return std::sqrt(q.y * q.y + q.z * q.z);
}

// Returns the parameter on a of its point nearest to b, both taken as endless. For a from (0,0,0)
// to (10,0,0) and b from (4,-1,3) to (4,1,3), the shadow's foot is (0,3), s is 0.5, onB is (4,0,3)
// and the result is 0.4.
double NearP2L3(const GLINE3D* a, const GLINE3D* b)
{
    TMATD m;
    double len;
    LineFrame(a, &m, &len);
    if (len == 0)
        return 0;
    GLINE3D tb = *b;
    TFormP3(&m, &tb.start);
    TFormP3(&m, &tb.end);
    // Seen along a (the x axis), the nearest place is the foot from the origin on b's shadow.
    GLINE2D shadow { { tb.start.y, tb.start.z }, { tb.end.y, tb.end.z } };
    double ey = shadow.end.x - shadow.start.x, ez = shadow.end.y - shadow.start.y;
    if (std::fabs(ey) < GEOM_ZERO && std::fabs(ez) < GEOM_ZERO)
        return 0; // b runs along a: no single nearest point
    GPOINT2D origin { 0, 0 }, foot;
    NPOnL2(&shadow, &origin, &foot);
    // The frame only moves and turns, so a parameter found on the shadow holds for b itself; the
    // longer side is divided by for accuracy.
    double s = std::fabs(ey) > std::fabs(ez) ? (foot.x - shadow.start.x) / ey
                                             : (foot.y - shadow.start.y) / ez;
    GPOINT3D onB;
    T2PL3(&tb, s, &onB);
    return onB.x / len;
}

// out receives the point on a even when the lines miss each other and 0 is returned. Lines that
// coincide report a's start.
int IntL3(const GLINE3D* a, const GLINE3D* b, GPOINT3D* out)
{
    GPOINT3D pa, pb;
    T2PL3(a, NearP2L3(a, b), &pa);
    T2PL3(b, P2TL3(b, &pa), &pb);
    *out = pa;
    return Dist2Pts3(&pa, &pb) < 1e-8;
}

namespace {

// The same steps for 2D and 3D polylines, picked by overload.
void Foot(const GLINE2D* l, const GPOINT2D* p, GPOINT2D* out)
{
    NPOnL2(l, p, out);
}
void Foot(const GLINE3D* l, const GPOINT3D* p, GPOINT3D* out)
{
    NPOnL3(l, p, out);
}
double Param(const GLINE2D* l, const GPOINT2D* p)
{
    return P2TL2(l, p);
}
double Param(const GLINE3D* l, const GPOINT3D* p)
{
    return P2TL3(l, p);
}
double Dist(const GPOINT2D* a, const GPOINT2D* b)
{
    return Dist2Pts(a, b);
}
double Dist(const GPOINT3D* a, const GPOINT3D* b)
{
    return Dist2Pts3(a, b);
}

// Segments whose foot falls outside them are skipped and corners are not tried instead, so a point
// beyond a corner can yield 0 with out untouched. out must not be p, which is still read after out
// is written.
template <class Line, class Point>
int NearestOnPolyline(const Point* pts, unsigned int n, const Point* p, Point* out)
{
    double best = -1;
    // Written as i + 1 < n because n - 1 would wrap for an empty list.
    for (unsigned int i = 0; i + 1 < n; ++i) {
        Line seg { pts[i], pts[i + 1] };
        Point foot;
        Foot(&seg, p, &foot);
        double t = Param(&seg, &foot);
        if (t < 0 || t > 1)
            continue;
        double d = Dist(&foot, p);
        if (best < 0 || d < best) {
            best = d;
            *out = foot;
        }
    }
    return best >= 0;
}

} // namespace

int NPOnNL2(const GPOINT2D* pts, unsigned int n, bool, const GPOINT2D* p, GPOINT2D* out)
{
    return NearestOnPolyline<GLINE2D>(pts, n, p, out);
}

int NPOnNL3(const GPOINT3D* pts, unsigned int n, bool, const GPOINT3D* p, GPOINT3D* out)
{
    return NearestOnPolyline<GLINE3D>(pts, n, p, out);
}

// Where the endless line crosses the plane z = 0; a level line returns 0 and leaves out alone.
// Heights 2 and -2 give t = -2 / -4 = 0.5.
int CalcIL3XY(const GLINE3D* l, GPOINT2D* out)
{
    double dz = l->end.z - l->start.z;
    if (std::fabs(dz) < GEOM_ZERO)
        return 0;
    double t = -l->start.z / dz;
    *out = { l->start.x + t * (l->end.x - l->start.x), l->start.y + t * (l->end.y - l->start.y) };
    return 1;
}

// The direction points from the moved end to the other, so a positive len shortens and a negative
// one lengthens: trimming (0,0) to (10,0) by 3 at the end leaves (7,0).
void TrimLineByLength(GLINE2D* l, double len, bool atEnd)
{
    double c, s;
    if (atEnd) {
        AngCS2Pts(&l->end, &l->start, &c, &s);
        PConvCS2(l->end.x, l->end.y, c, s, len, &l->end);
    } else {
        AngCS2Pts(&l->start, &l->end, &c, &s);
        PConvCS2(l->start.x, l->start.y, c, s, len, &l->start);
    }
}

// Sums an open path: nothing joins the last point to the first, and fewer than two points give 0.
double LengthPath2(unsigned int n, const GPOINT2D* pts)
{
    double sum = 0;
    for (unsigned int i = 0; i + 1 < n; ++i)
        sum += Dist2Pts(&pts[i], &pts[i + 1]);
    return sum;
}

double LengthPath3(unsigned int n, const GPOINT3D* pts)
{
    double sum = 0;
    for (unsigned int i = 0; i + 1 < n; ++i)
        sum += Dist2Pts3(&pts[i], &pts[i + 1]);
    return sum;
}
