// Matrices and quaternions: the transforms, the perspective switch, the identities of a turn
// and its inverse, and the conversions between matrices, quaternions and plane angles.

#include "fwkc/sdk/TMat.h"
#include "fwkc/sdk/Geom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kMatEps = 1e-9;

void ExpectNearPoint(const GPOINT3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, kMatEps);
    EXPECT_NEAR(p.y, y, kMatEps);
    EXPECT_NEAR(p.z, z, kMatEps);
}

void ExpectIdentity(const TMATD& m)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], i % 5 == 0 ? 1.0 : 0.0, kMatEps) << i;
}

QROT Unit(double w, double x, double y, double z)
{
    double n = std::sqrt(w * w + x * x + y * y + z * z);
    return { w / n, x / n, y / n, z / n };
}

// Unit quaternions that pick each branch of the matrix-to-quaternion conversion.
const QROT kTurns[] = {
    Unit(1, 0, 0, 0),
    Unit(0.9, 0.1, -0.3, 0.2),
    Unit(0.1, 0.9, 0.2, -0.3),
    Unit(0.1, -0.2, 0.9, 0.3),
    Unit(-0.1, 0.3, 0.2, 0.9),
    Unit(0, 0, 0, 1),
};

TEST(TMat, TransformsPointsDirectionsAndSizes)
{
    TMATD m;
    TMIdentity(&m);
    TMTran(&m, 1, 2, 3);
    GPOINT3D p { 1, 1, 1 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 2, 3, 4);
    GPOINT3D dir { 1, 1, 1 };
    TFormDV3(&m, &dir);
    ExpectNearPoint(dir, 1, 1, 1); // directions do not move

    TMIdentity(&m);
    TMRotXY(&m, GEOM_PI / 2);
    p = { 1, 0, 0 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 0, 1, 0);
    TMIdentity(&m);
    TMRotYZ(&m, GEOM_PI / 2);
    p = { 0, 1, 0 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 0, 0, 1);
    TMIdentity(&m);
    TMRotZX(&m, GEOM_PI / 2);
    p = { 0, 0, 1 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 1, 0, 0);

    // Transforms apply in the order they were added: scale, then move.
    TMIdentity(&m);
    TMScale(&m, 2, 3, 4);
    TMTran(&m, 10, 0, 0);
    p = { 1, 1, 1 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 12, 3, 4);
    GPOINT2D q { 1, 1 };
    TFormP2(&m, &q);
    EXPECT_NEAR(q.x, 12, kMatEps);
    EXPECT_NEAR(q.y, 3, kMatEps);
    TFormP2(nullptr, &q);
    EXPECT_NEAR(q.x, 12, kMatEps);
    GSIZE3 s3 { 1, 1, 1 };
    TFormSZ3(&m, &s3);
    EXPECT_NEAR(s3.width, 2, kMatEps);
    EXPECT_NEAR(s3.height, 3, kMatEps);
    EXPECT_NEAR(s3.depth, 4, kMatEps);
    GSIZE2 s2 { 5, 5 };
    TFormSZ2(&m, &s2);
    EXPECT_NEAR(s2.height, 15, kMatEps);
    double d = 2;
    TFormD(&m, 0, 1, 0, &d);
    EXPECT_NEAR(d, 6, kMatEps);
    double angle = GEOM_PI / 4;
    TFormBA2(&m, &angle);
    EXPECT_NEAR(angle, std::atan2(3, 2), kMatEps);

    TMTranspose(&m);
    EXPECT_EQ(m.m[3], 10);
    EXPECT_EQ(m.m[12], 0);
}

TEST(TMat, ProductsMayWriteIntoAnInputAndATurnUndoesItsInverse)
{
    TMATD a, b, sep, inPlace;
    TMIdentity(&a);
    TMRotXY(&a, 0.3);
    TMTran(&a, 1, 2, 3);
    TMIdentity(&b);
    TMRotZX(&b, -1.1);
    TMScale(&b, 2, 1, 0.5);
    MatMul3(&a, &b, &sep);
    inPlace = a;
    MatMul3(&inPlace, &b, &inPlace);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inPlace.m[i], sep.m[i]);
    inPlace = b;
    MatMul3(&a, &inPlace, &inPlace);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inPlace.m[i], sep.m[i]);

    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, 0.7);
    TMRotYZ(&m, -0.2);
    TMRotYZ(&m, 0.2);
    TMRotXY(&m, -0.7);
    ExpectIdentity(m);
    for (const QROT& q : kTurns) {
        QROT inv { q.w, -q.x, -q.y, -q.z }, r;
        QMult(&q, &inv, &r);
        EXPECT_NEAR(r.w, 1, kMatEps);
        EXPECT_NEAR(r.x, 0, kMatEps);
        TMATD mq, mi;
        QRot2TM(&q, &mq);
        QRot2TM(&inv, &mi);
        MatMul3(&mq, &mi, &mq);
        ExpectIdentity(mq);
    }
}

TEST(TMat, PerspectiveDivideOnlyWhenSwitchedOn)
{
    TMATD m;
    TMIdentity(&m);
    m.m[3] = 1; // would divide if the switch were on
    m.m[7] = 1;
    GPOINT3D p { 1, 2, 3 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 1, 2, 3);
    m.m[3] = 0;
    m.m[7] = 0;
    m.m[11] = 0.5; // w = 1 + z/2 from the transformed point
    p = { 2, 4, 2 };
    TFormP3(&m, &p);
    ExpectNearPoint(p, 1, 2, 1);
    m.m[15] = 0;
    m.m[11] = 1;
    p = { 1, 1, 0 }; // w comes out 0: the point stays as the product left it
    TFormP3(&m, &p);
    ExpectNearPoint(p, 1, 1, 0);
    GPOINT2D q { 1, 1 };
    m.m[3] = 1; // w = x' for the plane form
    TFormP2(&m, &q);
    EXPECT_NEAR(q.x, 1, kMatEps);
    EXPECT_NEAR(q.y, 1, kMatEps);
}

TEST(TMat, MirrorAndNonUniformTests)
{
    TMATD m;
    TMIdentity(&m);
    TMScale(&m, 2, 1, 1);
    EXPECT_EQ(AskNUTForm(&m), 1);
    EXPECT_EQ(AskMirrorTForm(&m), 0);
    TMIdentity(&m);
    TMScale(&m, 1, 2, 1);
    EXPECT_EQ(AskNUTForm(&m), 0);
    TMScale(&m, -1, 1, 1);
    EXPECT_EQ(AskMirrorTForm(&m), 1);
}

TEST(Quat, RotationsTurnCounterClockwiseAndMatchTheirMatrices)
{
    QROT q;
    GPOINT3D zAxis { 0, 0, 1 };
    QRotDV(GEOM_PI / 2, &zAxis, &q);
    GPOINT3D p { 1, 0, 0 };
    QRot(&q, &p);
    ExpectNearPoint(p, 0, 1, 0);
    QRotI(&q, &p);
    ExpectNearPoint(p, 1, 0, 0);

    const GPOINT3D pts[] = { { 1, 2, 3 }, { -4, 0.5, 2 }, { 0, 0, -1 } };
    for (const QROT& t : kTurns) {
        TMATD m;
        QRot2TM(&t, &m);
        for (GPOINT3D pt : pts) {
            GPOINT3D viaQ = pt, viaM = pt;
            QRot(&t, &viaQ);
            TFormP3(&m, &viaM);
            ExpectNearPoint(viaQ, viaM.x, viaM.y, viaM.z);
            QRotI(&t, &viaQ);
            ExpectNearPoint(viaQ, pt.x, pt.y, pt.z);
        }
        // Back from the matrix: the same turn, possibly with every sign flipped.
        QROT back;
        TM2QRot(&m, &back);
        double sign = back.w * t.w + back.x * t.x + back.y * t.y + back.z * t.z > 0 ? 1 : -1;
        EXPECT_NEAR(sign * back.w, t.w, kMatEps);
        EXPECT_NEAR(sign * back.x, t.x, kMatEps);
        EXPECT_NEAR(sign * back.y, t.y, kMatEps);
        EXPECT_NEAR(sign * back.z, t.z, kMatEps);
    }
    TMATD zero {};
    TM2QRot(&zero, &q);
    EXPECT_EQ(q.w, 1);
}

TEST(Quat, TurnsBetweenVectorsAndPlaneAngles)
{
    GPOINT3D from { 1, 0, 0 }, to { 0, 0.6, 0.8 };
    QROT q;
    QRotDV2(&from, &to, &q);
    GPOINT3D p = from;
    QRot(&q, &p);
    ExpectNearPoint(p, 0, 0.6, 0.8);
    QRotDV2(&from, &from, &q);
    EXPECT_NEAR(q.w, 1, kMatEps);
    GPOINT3D back { -1, 0, 0 };
    QRotDV2(&from, &back, &q);
    p = from;
    QRot(&q, &p);
    ExpectNearPoint(p, -1, 0, 0);

    // A quaternion composed with a matrix: first the turn, then the matrix.
    TMATD m;
    TMIdentity(&m);
    TMRotXY(&m, GEOM_PI / 2);
    GPOINT3D xAxis { 1, 0, 0 };
    QRotDV(GEOM_PI / 2, &xAxis, &q);
    QTForm(&m, &q);
    p = { 0, 1, 0 }; // x turn: to (0, 0, 1); the XY turn keeps it
    QRot(&q, &p);
    ExpectNearPoint(p, 0, 0, 1);
    p = { 0, 0, 1 }; // x turn: to (0, -1, 0); XY turn: to (1, 0, 0)
    QRot(&q, &p);
    ExpectNearPoint(p, 1, 0, 0);

    // Plane angles give the same turn as the matrix built from them, and come back.
    const OANG angles[] = { { 0.3, 0, 0 }, { 0, 0.4, 0 }, { 0, 0, 0.5 }, { 0.3, 0.4, 0.5 } };
    for (const OANG& a : angles) {
        TMATD r;
        TMIdentity(&r);
        TMRotXY(&r, a.xy);
        TMRotYZ(&r, a.yz);
        TMRotZX(&r, a.zx);
        OAng2QRot(&a, &q);
        GPOINT3D viaQ { 1, 2, 3 }, viaM { 1, 2, 3 };
        QRot(&q, &viaQ);
        TFormP3(&r, &viaM);
        ExpectNearPoint(viaQ, viaM.x, viaM.y, viaM.z);
        OANG round;
        QRot2OAng(&q, &round);
        QROT again;
        OAng2QRot(&round, &again);
        GPOINT3D viaRound { 1, 2, 3 };
        QRot(&again, &viaRound);
        ExpectNearPoint(viaRound, viaQ.x, viaQ.y, viaQ.z);
    }
}

} // namespace
