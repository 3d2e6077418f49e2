#pragma once
// 4x4 transformation matrices (TMATD: row vectors, p' = p x M, translation in row 3) and rotation
// quaternions (QROT), with the conversions between them and to three plane angles (OANG).
// Plain functions that work in place where they take one matrix or point; nothing allocates.

#include "fwkc/sdk/GeomTypes.h"

// --- Matrices -------------------------------------------------------------------------------

void TMIdentity(TMATD* m);
void CopyTM(TMATD* dst, const TMATD* src);
// out = a x b; out may be a or b.
void MatMul3(const TMATD* a, const TMATD* b, TMATD* out);
// m = m x R: x' = x cos a - y sin a, y' = x sin a + y cos a.
void TMRotXY(TMATD* m, double a);
void TMRotYZ(TMATD* m, double a);
void TMRotZX(TMATD* m, double a);
void TMScale(TMATD* m, double sx, double sy, double sz);
void TMTran(TMATD* m, double tx, double ty, double tz);
void TMTranspose(TMATD* m);
// Point transforms; with m[11] != 0 the result is divided by w (a w of 0 leaves the point as
// the plain product gives it). A null matrix leaves the point unchanged.
void TFormP3(const TMATD* m, GPOINT3D* p);
void TFormP2(const TMATD* m, GPOINT2D* p);
// Direction transforms: the linear part only.
void TFormDV3(const TMATD* m, GPOINT3D* v);
void TFormDV2(const TMATD* m, GPOINT2D* v);
// Each size becomes the length its axis vector gets.
void TFormSZ2(const TMATD* m, GSIZE2* s);
void TFormSZ3(const TMATD* m, GSIZE3* s);
// d becomes the length that d along (dx, dy, dz) gets.
void TFormD(const TMATD* m, double dx, double dy, double dz, double* d);
// The angle becomes the direction that a vector at that angle gets, 0 to 2*pi.
void TFormBA2(const TMATD* m, double* angle);
// 1 when the transform mirrors (m0 and m5 of different signs).
int AskMirrorTForm(const TMATD* m);
// 1 when x is scaled noticeably more than y.
int AskNUTForm(const TMATD* m);

// --- Quaternions ----------------------------------------------------------------------------

void QIdentity(QROT* q);
// Hamilton product a x b; out may be a or b.
void QMult(const QROT* a, const QROT* b, QROT* out);
// The turn by angle about a unit axis (counter-clockwise seen from the axis' tip).
void QRotDV(double angle, const GPOINT3D* axis, QROT* q);
// The turn that takes unit vector from to unit vector to (parallel vectors: identity, or a
// half turn about a perpendicular axis when they point apart).
void QRotDV2(const GPOINT3D* from, const GPOINT3D* to, QROT* q);
void QRot(const QROT* q, GPOINT3D* p);
void QRotI(const QROT* q, GPOINT3D* p);
// The matrix of the same rotation, so that TFormP3 with it equals QRot.
void QRot2TM(const QROT* q, TMATD* m);
// The unit quaternion of a rotation matrix (identity when the matrix holds no turn).
void TM2QRot(const TMATD* m, QROT* q);
// q becomes the quaternion of QRot2TM(q) x m.
void QTForm(const TMATD* m, QROT* q);
void OAng2QRot(const OANG* a, QROT* q);
void QRot2OAng(const QROT* q, OANG* a);
// The plane angles that turn the z axis to dir and the x axis to ref.
void DV2OAng(const GPOINT3D* dir, const GPOINT3D* ref, OANG* a);
