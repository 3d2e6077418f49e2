// Distances, angles, polar conversion, rotation and the tolerance tests of the geometry
// library.

#include "fwkc/sdk/Geom.h"

#include <algorithm>
#include <cmath>

double Dist2Pts(const GPOINT2D* a, const GPOINT2D* b)
{
    return Dist2Pts(a->x, a->y, b->x, b->y);
}

double Dist2Pts(double x1, double y1, double x2, double y2)
{
    return std::sqrt(Dist2PtsSq(x1, y1, x2, y2));
}

double Dist2Pts3(const GPOINT3D* a, const GPOINT3D* b)
{
    double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Dist2PtsSq(const GPOINT2D* a, const GPOINT2D* b)
{
    return Dist2PtsSq(a->x, a->y, b->x, b->y);
}

double Dist2PtsSq(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy;
}

double Ang2Pts(const GPOINT2D* a, const GPOINT2D* b)
{
    return Angle(a->x, a->y, b->x, b->y);
}

double Angle(double x1, double y1, double x2, double y2)
{
    return ANorm(std::atan2(y2 - y1, x2 - x1));
}

double ANorm(double a)
{
    if (!std::isfinite(a))
        return 0; // no turn is meant; looping on it would never end
    // A few turns are stepped off as always, so ordinary angles keep their exact values; a
    // huge angle would take billions of steps and is reduced by one remainder instead.
    if (std::fabs(a) > 64 * GEOM_2PI) {
        a = std::fmod(a, GEOM_2PI);
        if (a < 0)
            a += GEOM_2PI;
        return a;
    }
    while (a < 0)
        a += GEOM_2PI;
    while (a > GEOM_2PI)
        a -= GEOM_2PI;
    return a;
}

void AngCS2Pts(const GPOINT2D* a, const GPOINT2D* b, double* cos, double* sin)
{
    double d = Dist2Pts(a, b);
    if (d == 0) {
        // Two equal points have no direction; angle 0 is what Ang2Pts gives them.
        *cos = 1;
        *sin = 0;
        return;
    }
    *cos = (b->x - a->x) / d;
    *sin = (b->y - a->y) / d;
}

void PConv2(double x, double y, double angle, double r, GPOINT2D* out)
{
    out->x = x + r * std::cos(angle);
    out->y = y + r * std::sin(angle);
}

void PConv2(const GPOINT2D* p, double angle, double r, GPOINT2D* out)
{
    PConv2(p->x, p->y, angle, r, out);
}

void PConv2I(int x, int y, double angle, int r, POINT* out)
{
    out->x = x + static_cast<int>(std::trunc(r * std::cos(angle) + 0.5));
    out->y = y - static_cast<int>(std::trunc(r * std::sin(angle) + 0.5));
}

void PConvCS2(double x, double y, double cos, double sin, double r, GPOINT2D* out)
{
    out->x = x + r * cos;
    out->y = y + r * sin;
}

void Rotate2(double angle, double* x, double* y)
{
    SinCosRotate(std::sin(angle), std::cos(angle), x, y);
}

void Rotate2(GPOINT2D* p, double angle, const GPOINT2D* centre)
{
    double x = p->x - centre->x, y = p->y - centre->y;
    Rotate2(angle, &x, &y);
    p->x = centre->x + x;
    p->y = centre->y + y;
}

void SinCosRotate(double sin, double cos, double* x, double* y)
{
    double x0 = *x, y0 = *y;
    *x = x0 * cos - y0 * sin;
    *y = y0 * cos + x0 * sin;
}

int OptSegs(double r, double tol)
{
    if (tol * 0.5 > r || std::fabs(r) < GEOM_ZERO)
        return 0;
    double t = std::sqrt(tol * 0.5 / r);
    double n = std::trunc(-0.1851 * t + 2.2214 / t);
    return static_cast<int>(std::clamp(n, 8.0, 256.0));
}

bool DNZero(double v)
{
    return std::fabs(v) < GEOM_ZERO;
}

bool DNSame(double a, double b)
{
    return DNZero(a - b);
}

bool DNSame2(const GPOINT2D* a, const GPOINT2D* b)
{
    return DNSame(a->x, b->x) && DNSame(a->y, b->y);
}

bool DNSame3(const GPOINT3D* a, const GPOINT3D* b)
{
    return DNSame(a->x, b->x) && DNSame(a->y, b->y) && DNSame(a->z, b->z);
}
