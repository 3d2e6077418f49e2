// 3D vectors and planes.

#include "fwkc/sdk/Geom.h"

#include <cmath>

double LenV3(const GPOINT3D* v)
{
    return std::sqrt(DotP3(v, v));
}

double NormV3(GPOINT3D* v)
{
    double len = LenV3(v);
    // Too short to have a direction: v stays as it was, and the 0 tells callers so.
    if (len < GEOM_ZERO)
        return 0;
    *v = { v->x / len, v->y / len, v->z / len };
    return len;
}

double DotP3(const GPOINT3D* a, const GPOINT3D* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

void CrossP3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out)
{
    *out = { a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x };
}

void NegV3(GPOINT3D* v)
{
    *v = { -v->x, -v->y, -v->z };
}

// The normal follows the right-hand rule: (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
void CalcNormDV(const GPOINT3D* pts, GPOINT3D* out)
{
    GPOINT3D u, w;
    PtSub(&pts[1], &pts[0], &u);
    PtSub(&pts[2], &pts[0], &w);
    CrossP3(&u, &w, out);
    NormV3(out);
}

void SetXYPlane3(GPLANE3* pl)
{
    *pl = { 0, 0, 1, 0 };
}

// The normal is not scaled to length 1, so the plane equation gives a multiple of a point's
// distance.
int CalcGPlane3(const GPOINT3D* p1, const GPOINT3D* p2, const GPOINT3D* p3, GPLANE3* out)
{
    GPOINT3D u, w, n;
    PtSub(p2, p1, &u);
    PtSub(p3, p1, &w);
    CrossP3(&u, &w, &n);
    *out = { n.x, n.y, n.z, -DotP3(&n, p1) };
    return 1;
}

// Here the normal has length 1, so the equation gives the signed distance itself.
int CalcGPlane3(const GPOINT3D* point, const GPOINT3D* normal, GPLANE3* out)
{
    GPOINT3D n = *normal;
    if (NormV3(&n) == 0)
        return 0;
    *out = { n.x, n.y, n.z, -DotP3(&n, point) };
    return 1;
}

int IntGPlane3(const GPLANE3* pl, const GLINE3D* l, GPOINT3D* out)
{
    GPOINT3D n { pl->a, pl->b, pl->c }, dir;
    PtSub(&l->end, &l->start, &dir);
    double denom = DotP3(&n, &dir);
    if (std::fabs(denom) < GEOM_ZERO)
        return 0;
    // The line is not limited to its ends: for the plane z = 0 and z going from 4 to 2, the factor
    // is 2, beyond the end.
    VAdd(&l->start, &dir, -(DotP3(&n, &l->start) + pl->d) / denom, out);
    return 1;
}
