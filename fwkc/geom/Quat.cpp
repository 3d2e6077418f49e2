// Rotation quaternions: products, axis-angle construction, rotating points, and conversion to
// and from matrices and plane angles. A quaternion from QRotDV keeps its vector part negated,
// so rotating a point is conj(q) p q; the matrix of QRot2TM gives the same turn.

#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/TMat.h"

#include <algorithm>
#include <cmath>

namespace {

QROT Conj(const QROT* q)
{
    return { q->w, -q->x, -q->y, -q->z };
}

// a p b for a pure quaternion p.
void Sandwich(const QROT& a, GPOINT3D* p, const QROT& b)
{
    QROT v { 0, p->x, p->y, p->z };
    QMult(&a, &v, &v);
    QMult(&v, &b, &v);
    *p = { v.x, v.y, v.z };
}

} // namespace

void QIdentity(QROT* q)
{
    *q = { 1, 0, 0, 0 };
}

void QMult(const QROT* a, const QROT* b, QROT* out)
{
    QROT r;
    r.w = a->w * b->w - a->x * b->x - a->y * b->y - a->z * b->z;
    r.x = a->w * b->x + a->x * b->w + a->y * b->z - a->z * b->y;
    r.y = a->w * b->y + a->y * b->w + a->z * b->x - a->x * b->z;
    r.z = a->w * b->z + a->z * b->w + a->x * b->y - a->y * b->x;
    *out = r;
}

void QRotDV(double angle, const GPOINT3D* axis, QROT* q)
{
    double s = -std::sin(angle / 2);
    *q = { std::cos(angle / 2), s * axis->x, s * axis->y, s * axis->z };
}

void QRotDV2(const GPOINT3D* from, const GPOINT3D* to, QROT* q)
{
    double d = std::clamp(DotP3(from, to), -1.0, 1.0);
    GPOINT3D axis;
    CrossP3(from, to, &axis);
    if (NormV3(&axis) == 0) {
        if (d > 0) {
            QIdentity(q);
            return;
        }
        // Opposite vectors: any axis at right angles serves for the half turn.
        GPOINT3D ex { 1, 0, 0 }, ey { 0, 1, 0 };
        CrossP3(from, &ex, &axis);
        if (NormV3(&axis) == 0) {
            CrossP3(from, &ey, &axis);
            NormV3(&axis);
        }
    }
    QRotDV(std::acos(d), &axis, q);
}

void QRot(const QROT* q, GPOINT3D* p)
{
    Sandwich(Conj(q), p, *q);
}

void QRotI(const QROT* q, GPOINT3D* p)
{
    Sandwich(*q, p, Conj(q));
}

void QRot2TM(const QROT* q, TMATD* m)
{
    double w = q->w, x = q->x, y = q->y, z = q->z;
    TMIdentity(m);
    double* e = m->m;
    e[0] = 1 - 2 * y * y - 2 * z * z;
    e[1] = 2 * x * y - 2 * w * z;
    e[2] = 2 * w * y + 2 * x * z;
    e[4] = 2 * w * z + 2 * x * y;
    e[5] = 1 - 2 * x * x - 2 * z * z;
    e[6] = 2 * y * z - 2 * w * x;
    e[8] = 2 * x * z - 2 * w * y;
    e[9] = 2 * w * x + 2 * y * z;
    e[10] = 1 - 2 * x * x - 2 * y * y;
}

void TM2QRot(const TMATD* m, QROT* q)
{
    const double* e = m->m;
    const double t[4]
        = { e[0] + e[5] + e[10], e[0] - e[5] - e[10], e[5] - e[0] - e[10], e[10] - e[0] - e[5] };
    int pick = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(t[i]) > std::fabs(t[pick]))
            pick = i;
    if (!(t[pick] + 1 > GEOM_ZERO)) {
        QIdentity(q); // not a rotation: no turn can be read from it
        return;
    }
    double s = std::sqrt(t[pick] + 1) * 0.5;
    double f = 0.25 / s;
    switch (pick) {
    case 0:
        *q = { s, f * (e[9] - e[6]), f * (e[2] - e[8]), f * (e[4] - e[1]) };
        break;
    case 1:
        *q = { f * (e[9] - e[6]), s, f * (e[1] + e[4]), f * (e[8] + e[2]) };
        break;
    case 2:
        *q = { f * (e[2] - e[8]), f * (e[4] + e[1]), s, f * (e[9] + e[6]) };
        break;
    default:
        *q = { f * (e[4] - e[1]), f * (e[8] + e[2]), f * (e[6] + e[9]), s };
        break;
    }
    // A matrix that is not quite a rotation (scaled, sheared, empty) still gives a unit turn.
    double n = std::sqrt(q->w * q->w + q->x * q->x + q->y * q->y + q->z * q->z);
    if (n < GEOM_ZERO || !std::isfinite(n))
        QIdentity(q);
    else
        *q = { q->w / n, q->x / n, q->y / n, q->z / n };
}

void QTForm(const TMATD* m, QROT* q)
{
    TMATD r;
    QRot2TM(q, &r);
    MatMul3(&r, m, &r);
    TM2QRot(&r, q);
}

void OAng2QRot(const OANG* a, QROT* q)
{
    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, a->xy);
    TMRotYZ(&m, a->yz);
    TMRotZX(&m, a->zx);
    TM2QRot(&m, q);
}

void QRot2OAng(const QROT* q, OANG* a)
{
    GPOINT3D dir { 0, 0, 1 }, ref { 1, 0, 0 };
    QRot(q, &dir);
    QRot(q, &ref);
    DV2OAng(&dir, &ref, a);
}

void DV2OAng(const GPOINT3D* dir, const GPOINT3D* ref, OANG* a)
{
    GPOINT3D d = *dir, r = *ref;
    a->zx = Angle(0, 0, d.z, d.x);
    TMATD m;
    TMIdentity(&m);
    TMRotZX(&m, -a->zx);
    TFormDV3(&m, &d);
    TFormDV3(&m, &r);
    a->yz = Angle(0, 0, d.z, -d.y);
    TMIdentity(&m);
    TMRotYZ(&m, -a->yz);
    TFormDV3(&m, &r);
    a->xy = Angle(0, 0, r.x, r.y);
}
