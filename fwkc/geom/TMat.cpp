// 4x4 transformation matrices: products, rotations in the three planes, scaling, translation
// and the transforms of points, directions, sizes and angles.

#include "fwkc/sdk/TMat.h"
#include "fwkc/sdk/Geom.h"

#include <cmath>
#include <utility>

namespace {

// m = m x r, r given by its nine linear elements (rows of three); the rest of r is identity.
void PostMul3(TMATD* m, const double (&r)[9])
{
    TMATD rm;
    TMIdentity(&rm);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rm.m[4 * row + col] = r[3 * row + col];
    // m is both input and output here, which works because MatMul3 builds its result in a local
    // matrix.
    MatMul3(m, &rm, m);
}

} // namespace

void TMIdentity(TMATD* m)
{
    // In a row-major 4x4 the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m->m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void CopyTM(TMATD* dst, const TMATD* src)
{
    *dst = *src;
}

// Multiplies all four rows and columns. Points are row vectors, so the product applies a first and
// b second.
void MatMul3(const TMATD* a, const TMATD* b, TMATD* out)
{
    TMATD r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a->m[4 * row + k] * b->m[4 * k + col];
            r.m[4 * row + col] = sum;
        }
    *out = r;
}

// A positive angle turns x towards y; TMRotYZ turns y towards z and TMRotZX z towards x. The turn
// is about the origin and also carries along a translation already in m.
void TMRotXY(TMATD* m, double a)
{
    double c = std::cos(a), s = std::sin(a);
    PostMul3(m, { c, s, 0, -s, c, 0, 0, 0, 1 });
}

void TMRotYZ(TMATD* m, double a)
{
    double c = std::cos(a), s = std::sin(a);
    PostMul3(m, { 1, 0, 0, 0, c, s, 0, -s, c });
}

void TMRotZX(TMATD* m, double a)
{
    double c = std::cos(a), s = std::sin(a);
    PostMul3(m, { c, 0, -s, 0, 1, 0, s, 0, c });
}

// A translation already in m is scaled too: moving by 3 and then scaling by 2 takes x = 1 to 8,
// while the reverse order gives 5.
void TMScale(TMATD* m, double sx, double sy, double sz)
{
    PostMul3(m, { sx, 0, 0, 0, sy, 0, 0, 0, sz });
}

void TMTran(TMATD* m, double tx, double ty, double tz)
{
    TMATD t;
    TMIdentity(&t);
    t.m[12] = tx;
    t.m[13] = ty;
    t.m[14] = tz;
    MatMul3(m, &t, m);
}

// For a pure rotation this is the inverse. Starting at row + 1 swaps each pair once; a full loop
// would swap everything back.
void TMTranspose(TMATD* m)
{
    for (int row = 0; row < 4; ++row)
        for (int col = row + 1; col < 4; ++col)
            std::swap(m->m[4 * row + col], m->m[4 * col + row]);
}

// A null matrix leaves the point as it is. The perspective division depends on e[11] alone, and a
// w of 0 skips it.
void TFormP3(const TMATD* m, GPOINT3D* p)
{
    if (!m)
        return;
    const double* e = m->m;
    double x = p->x * e[0] + p->y * e[4] + p->z * e[8] + e[12];
    double y = p->x * e[1] + p->y * e[5] + p->z * e[9] + e[13];
    double z = p->x * e[2] + p->y * e[6] + p->z * e[10] + e[14];
    if (e[11] != 0) {
        // w comes from the transformed point, as the projection was set up to expect.
        double w = x * e[3] + y * e[7] + z * e[11] + e[15];
        if (w != 0) {
            x /= w;
            y /= w;
            z /= w;
        }
    }
    *p = { x, y, z };
}

void TFormP2(const TMATD* m, GPOINT2D* p)
{
    if (!m)
        return;
    const double* e = m->m;
    double x = p->x * e[0] + p->y * e[4] + e[12];
    double y = p->x * e[1] + p->y * e[5] + e[13];
    if (e[11] != 0) {
        double w = x * e[3] + y * e[7] + e[15];
        if (w != 0) {
            x /= w;
            y /= w;
        }
    }
    *p = { x, y };
}

// Directions ignore the translation and are not brought back to unit length. Unlike TFormP3, this
// needs a matrix that is not null.
void TFormDV3(const TMATD* m, GPOINT3D* v)
{
    const double* e = m->m;
    *v = { v->x * e[0] + v->y * e[4] + v->z * e[8], v->x * e[1] + v->y * e[5] + v->z * e[9],
        v->x * e[2] + v->y * e[6] + v->z * e[10] };
}

void TFormDV2(const TMATD* m, GPOINT2D* v)
{
    const double* e = m->m;
    *v = { v->x * e[0] + v->y * e[4], v->x * e[1] + v->y * e[5] };
}

// Transforms both ends of a stretch of length *d, so the translation cancels out. (dx, dy, dz)
// should be a unit vector; the result is never negative.
void TFormD(const TMATD* m, double dx, double dy, double dz, double* d)
{
    GPOINT3D o { 0, 0, 0 };
    GPOINT3D p { *d * dx, *d * dy, *d * dz };
    TFormP3(m, &o);
    TFormP3(m, &p);
    *d = Dist2Pts3(&o, &p);
}

// Each extent is measured along its own original axis, so a turn leaves the size unchanged, while
// scaling by 2 and 3 makes 4 x 5 into 8 x 15.
void TFormSZ2(const TMATD* m, GSIZE2* s)
{
    double w = s->width, h = s->height;
    TFormD(m, 1, 0, 0, &w);
    TFormD(m, 0, 1, 0, &h);
    *s = { w, h };
}

void TFormSZ3(const TMATD* m, GSIZE3* s)
{
    double w = s->width, h = s->height, d = s->depth;
    TFormD(m, 1, 0, 0, &w);
    TFormD(m, 0, 1, 0, &h);
    TFormD(m, 0, 0, 1, &d);
    *s = { w, h, d };
}

// Follows the origin and a point one unit away at that angle, then reads the angle between their
// images, normalised by Angle. Mirroring x turns 0 into pi.
void TFormBA2(const TMATD* m, double* angle)
{
    GPOINT3D o { 0, 0, 0 };
    GPOINT3D p { std::cos(*angle), std::sin(*angle), 0 };
    TFormP3(m, &o);
    TFormP3(m, &p);
    *angle = Angle(o.x, o.y, p.x, p.y);
}

// Compares only the signs of the x and y diagonal elements; a half turn makes both negative and so
// does not count as mirrored.
int AskMirrorTForm(const TMATD* m)
{
    return (m->m[0] < 0) != (m->m[5] < 0);
}

int AskNUTForm(const TMATD* m)
{
    return std::fabs(m->m[0]) - std::fabs(m->m[5]) >= 1e-5;
}
