// Circles, arcs and ellipses in the plane: construction from points and bulges, points along
// them, trimming, and the mapping between an ellipse's angles and its circle's parameter.

#include "fwkc/sdk/Geom.h"

#include <cmath>

// Works relative to p1, with d four times the triangle's signed area; points nearly in line have
// no circle and answer 0. (0,0), (2,0), (0,2) give d = 8 and the centre (1,1).
int Calc3PtCir2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GCIR2D* out)
{
    double bx = p2->x - p1->x, by = p2->y - p1->y;
    double cx = p3->x - p1->x, cy = p3->y - p1->y;
    double d = 2 * (bx * cy - by * cx);
    if (std::fabs(d) < GEOM_ZERO)
        return 0;
    double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    double ux = (cy * b2 - by * c2) / d;
    double uy = (bx * c2 - cx * b2) / d;
    *out = { p1->x + ux, p1->y + uy, std::sqrt(ux * ux + uy * uy) };
    return 1;
}

int Calc3PtArc2(const GPOINT2D* start, const GPOINT2D* mid, const GPOINT2D* end, GARC2D* out)
{
    GCIR2D c;
    if (!Calc3PtCir2(start, mid, end, &c))
        return 0;
    double a0 = Angle(c.x, c.y, start->x, start->y);
    double inc = Angle(c.x, c.y, end->x, end->y) - a0;
    if (inc <= 0)
        inc += GEOM_2PI;
    double m = Angle(c.x, c.y, mid->x, mid->y) - a0;
    if (m < 0)
        m += GEOM_2PI;
    if (m < 0 || m > inc)
        inc -= GEOM_2PI; // the middle point lies on the other way round
    // The arc is stored with a positive angle, so it now begins at end. With start at 0, end at 90
    // and mid at 180 degrees, 90 becomes -270, stored as 270 from 90.
    if (inc < 0) {
        a0 += inc;
        inc = -inc;
    }
    *out = { c.x, c.y, c.radius, ANorm(a0), inc };
    return 1;
}

int CalcBulgeArc2(const GPOINT2D* p1, const GPOINT2D* p2, double bulge, GARC2D* out)
{
    // h is half the included angle and x the angle between chord and radius at p1. Bulge 1 gives h
    // of a quarter turn: a half circle whose radius is half the chord.
    double h = 2 * std::atan(std::fabs(bulge));
    double x = 1.570795 - h;
    double radius = Dist2Pts(p1, p2) / 2 / std::cos(x);
    if (bulge < 0)
        x = -x;
    GPOINT2D centre;
    PConv2(p1, x + Ang2Pts(p1, p2), radius, &centre);
    double start = Ang2Pts(&centre, p1);
    // A negative bulge turns clockwise from p1, so the stored arc begins at p2 and its angle stays
    // positive.
    if (bulge < 0) {
        start -= 2 * h;
        if (start < 0)
            start += 6.28318;
    }
    // A bulge is the tangent of a quarter of the included angle, and h is half of it.
    *out = { centre.x, centre.y, radius, start, 2 * h };
    return 1;
}

void T2PArc2(const GARC2D* a, double t, GPOINT2D* out)
{
    PConv2(a->x, a->y, a->start + t * a->included, a->radius, out);
}

// Looks at the angle alone; p is taken to lie on the circle. On a half turn from 0, a point at 270
// degrees gets t = 1.5 and the answer 0.
int NTOnArc2(const GARC2D* a, const GPOINT2D* p, double* t)
{
    *t = ANorm(Angle(a->x, a->y, p->x, p->y) - a->start) / a->included;
    return *t >= 0 && *t <= 1;
}

int AskPtOnArc2(const GARC2D* a, const GPOINT2D* p)
{
    double t;
    return NTOnArc2(a, p, &t);
}

int ArcEndClosestToPtOnArc(const GPOINT2D* p, const GARC2D* a)
{
    GPOINT2D s, e;
    T2PArc2(a, 0, &s);
    T2PArc2(a, 1, &e);
    // A tie answers 0, the start.
    return Dist2PtsSq(p, &e) < Dist2PtsSq(p, &s);
}

// Mode 0 keeps the part after t, 1 the part before it, and 2 the longer one, which at 0.5 is the
// first.
void TrimArc2(GARC2D* a, const double* t, unsigned int mode)
{
    switch (mode) {
    case 0:
        a->start = ANorm(a->start + *t * a->included);
        a->included *= 1 - *t;
        break;
    case 1:
        a->included *= *t;
        break;
    case 2:
        if (*t >= 0.5) {
            a->included *= *t;
        } else {
            // The start moves first, as it needs the angle before trimming.
            a->start += *t * a->included;
            a->included *= 1 - *t;
        }
        break;
    default:
        break;
    }
}

// Turns the direction of a point on the ellipse into its circle parameter. With ratio 0.5 and no
// rotation, 45 degrees becomes about 63.4.
double E2CAngle(double a, double ratio, double rot)
{
    return rot + std::atan2(std::sin(a - rot) / ratio, std::cos(a - rot));
}

double C2EAngle(double a, double ratio, double rot)
{
    return rot + std::atan2(std::sin(a - rot) * ratio, std::cos(a - rot));
}

void PtOnElip2(const GELIP2D* e, double angle, GPOINT2D* out)
{
    double p = E2CAngle(angle, e->ratio, e->rotation) - e->rotation;
    double x = e->major * std::cos(p), y = e->major * e->ratio * std::sin(p);
    Rotate2(e->rotation, &x, &y);
    *out = { e->x + x, e->y + y };
}

void Calc3PtElip2(const GPOINT2D* centre, const GPOINT2D* axisEnd, const GPOINT2D* p, GELIP2D* out)
{
    // p counts only through its distance from the axis: 2 away with a major radius of 4 gives
    // ratio 0.5.
    double major = Dist2Pts(centre, axisEnd);
    GLINE2D axis { *centre, *axisEnd };
    *out = { centre->x, centre->y, major, DistPt2Ln2(&axis, p, nullptr) / major,
        Ang2Pts(centre, axisEnd) };
}

void Calc5PtElA2(const GPOINT2D* centre, const GPOINT2D* axisEnd, const GPOINT2D* p,
    const GPOINT2D* from, const GPOINT2D* to, GELA2D* out)
{
    GELIP2D e;
    Calc3PtElip2(centre, axisEnd, p, &e);
    // from and to give directions only and need not lie on the ellipse.
    double start = Ang2Pts(centre, from);
    *out = { e.x, e.y, e.major, e.ratio, e.rotation, start, ANorm(Ang2Pts(centre, to) - start) };
}
