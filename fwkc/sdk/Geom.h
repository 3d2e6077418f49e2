#pragma once
// The geometry library: integer trigonometry in tenths of a degree (results scaled by 4096),
// rounding to a step, and 2D/3D geometry in doubles (distances, angles, lines, circles, arcs,
// ellipses, planes, paths, half-planes). Plain functions: no objects, no messages, no
// allocation. Angles are radians, counter-clockwise, unless said otherwise.

#include "fwkc/sdk/GeomTypes.h"

#include <cstdint>

// The numbers the drawing code was tuned with; kept as written so results stay the same.
constexpr double GEOM_ZERO = 1e-9;
constexpr double GEOM_2PI = 6.283185307;
constexpr double GEOM_PI = 3.141592654;

// --- Integer trigonometry -------------------------------------------------------------------

// Sine and cosine of a angle in tenths of a degree, times 4096. The cosine is read one table
// step early (cos 0 is 4095), which the drawing code's circles depend on.
void IntSinCos(int angle, int* sin, int* cos);
// The point at distance r and angle (tenths of a degree) from (x, y) on a y-down screen.
void IntSPConv(int x, int y, int r, int angle, POINT* out);
// Integer square root, rounded down.
int IntSqrt(unsigned int v);
int IntDist(int x1, int y1, int x2, int y2);
// Radians to tenths of a degree, 0 to 3600.
int IntAngle(double radians);
// Scales the vector to length len; a zero vector stays zero.
void IntSetVecLen(POINT* v, int len);
void IntRotVec90(POINT* v);
void IntRotVec180(POINT* v);
void IntRotVec270(POINT* v);

// --- Byte scaling of colour channels (0 to 255) ---------------------------------------------

// v * f / 255 rounded: toward 0.
unsigned int ScaleV0(unsigned int v, unsigned int f);
// Moves v toward 255 by f / 255 of the distance.
unsigned int ScaleV255(unsigned int v, unsigned int f);
// f above 127 lightens toward 255, f below darkens toward 0; 128 leaves v unchanged.
unsigned int ScaleV80(unsigned int v, unsigned int f);

// --- Rounding -------------------------------------------------------------------------------

// Nearest multiple of step, halves away from zero.
double SignedRound(double x, double step);
// The largest integer not above x (NaN gives 0, out of range the nearest int).
int Truncate(double x);
double RoundDown(double x, double step); // toward zero
double RoundUp(double x, double step); // away from zero
double RoundLow(double x, double step); // toward minus infinity
double RoundHigh(double x, double step); // toward plus infinity
double Round(double x, double step); // nearest multiple, halves toward plus infinity

// --- Distances, angles, polar conversion ----------------------------------------------------

double Dist2Pts(const GPOINT2D* a, const GPOINT2D* b);
double Dist2Pts(double x1, double y1, double x2, double y2);
double Dist2Pts3(const GPOINT3D* a, const GPOINT3D* b);
double Dist2PtsSq(const GPOINT2D* a, const GPOINT2D* b);
double Dist2PtsSq(double x1, double y1, double x2, double y2);
// Direction from a to b, 0 to 2*pi.
double Ang2Pts(const GPOINT2D* a, const GPOINT2D* b);
double Angle(double x1, double y1, double x2, double y2);
// Brings an angle into 0 to GEOM_2PI, both ends included; NaN and infinities give 0.
double ANorm(double a);
// Unit direction from a to b; (1, 0) when the points coincide.
void AngCS2Pts(const GPOINT2D* a, const GPOINT2D* b, double* cos, double* sin);
void PConv2(double x, double y, double angle, double r, GPOINT2D* out);
void PConv2(const GPOINT2D* p, double angle, double r, GPOINT2D* out);
// y-down integer form.
void PConv2I(int x, int y, double angle, int r, POINT* out);
void PConvCS2(double x, double y, double cos, double sin, double r, GPOINT2D* out);
void Rotate2(double angle, double* x, double* y);
void Rotate2(GPOINT2D* p, double angle, const GPOINT2D* centre);
void SinCosRotate(double sin, double cos, double* x, double* y);
// Segments for a circle of radius r within tolerance tol: 0, or 8 to 256.
int OptSegs(double r, double tol);
bool DNZero(double v);
bool DNSame(double a, double b);
bool DNSame2(const GPOINT2D* a, const GPOINT2D* b);
bool DNSame3(const GPOINT3D* a, const GPOINT3D* b);

// --- Lines ----------------------------------------------------------------------------------

// Distance to the infinite line; side (when given) 1.0, or -1.0 on the left.
double DistPt2Ln2(const GLINE2D* l, const GPOINT2D* p, double* side);
bool IsPtRightSideOfLine2(const GLINE2D* l, const GPOINT2D* p);
void NPOnL2(const GLINE2D* l, const GPOINT2D* p, GPOINT2D* out);
// Parameter of p along the line (0 start, 1 end), on the axis the line extends most; 0 for a
// line of length 0.
double P2TL2(const GLINE2D* l, const GPOINT2D* p);
double P2TL3(const GLINE3D* l, const GPOINT3D* p);
void T2PL2(const GLINE2D* l, double t, GPOINT2D* out);
void T2PL3(const GLINE3D* l, double t, GPOINT3D* out);
int AskPtOnLine2(const GLINE2D* l, const GPOINT2D* p);
// Foot of the perpendicular and distance in 3D.
void NPOnL3(const GLINE3D* l, const GPOINT3D* p, GPOINT3D* out);
double DistPt3Ln3(const GLINE3D* l, const GPOINT3D* p);
// Parameter on a of its point nearest to line b; 0 when the lines are parallel.
double NearP2L3(const GLINE3D* a, const GLINE3D* b);
int IntL3(const GLINE3D* a, const GLINE3D* b, GPOINT3D* out);
// Nearest point to p on an open polyline of n points, among the perpendicular feet that fall
// within their segments; 1 when there is one. The flag is accepted for callers and not read.
int NPOnNL2(const GPOINT2D* pts, unsigned int n, bool flag, const GPOINT2D* p, GPOINT2D* out);
int NPOnNL3(const GPOINT3D* pts, unsigned int n, bool flag, const GPOINT3D* p, GPOINT3D* out);
// Where the line meets z = 0; 0 when it runs parallel to the plane.
int CalcIL3XY(const GLINE3D* l, GPOINT2D* out);
void TrimLineByLength(GLINE2D* l, double len, bool atEnd);
double LengthPath2(unsigned int n, const GPOINT2D* pts);
double LengthPath3(unsigned int n, const GPOINT3D* pts);

// --- Circles, arcs, ellipses ----------------------------------------------------------------

int Calc3PtCir2(const GPOINT2D* p1, const GPOINT2D* p2, const GPOINT2D* p3, GCIR2D* out);
int Calc3PtArc2(const GPOINT2D* start, const GPOINT2D* mid, const GPOINT2D* end, GARC2D* out);
// The arc of a polyline bulge (tangent of a quarter of the included angle; negative turns
// clockwise).
int CalcBulgeArc2(const GPOINT2D* p1, const GPOINT2D* p2, double bulge, GARC2D* out);
void T2PArc2(const GARC2D* a, double t, GPOINT2D* out);
int NTOnArc2(const GARC2D* a, const GPOINT2D* p, double* t);
int AskPtOnArc2(const GARC2D* a, const GPOINT2D* p);
int ArcEndClosestToPtOnArc(const GPOINT2D* p, const GARC2D* a);
void TrimArc2(GARC2D* a, const double* t, unsigned int mode);
// Ellipse angle to the parameter angle of its circle, and back; both include rot.
double E2CAngle(double a, double ratio, double rot);
double C2EAngle(double a, double ratio, double rot);
void PtOnElip2(const GELIP2D* e, double angle, GPOINT2D* out);
void Calc3PtElip2(const GPOINT2D* centre, const GPOINT2D* axisEnd, const GPOINT2D* p, GELIP2D* out);
void Calc5PtElA2(const GPOINT2D* centre, const GPOINT2D* axisEnd, const GPOINT2D* p,
    const GPOINT2D* from, const GPOINT2D* to, GELA2D* out);

// --- 3D vectors and planes ------------------------------------------------------------------

// Makes v of length 1 and returns its old length; 0 (v unchanged) when it is shorter than
// GEOM_ZERO.
double NormV3(GPOINT3D* v);
double LenV3(const GPOINT3D* v);
double DotP3(const GPOINT3D* a, const GPOINT3D* b);
void CrossP3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
void NegV3(GPOINT3D* v);
// Normal of three points (pts[0..2]).
void CalcNormDV(const GPOINT3D* pts, GPOINT3D* out);
void SetXYPlane3(GPLANE3* pl);
int CalcGPlane3(const GPOINT3D* p1, const GPOINT3D* p2, const GPOINT3D* p3, GPLANE3* out);
int CalcGPlane3(const GPOINT3D* point, const GPOINT3D* normal, GPLANE3* out);
int IntGPlane3(const GPLANE3* pl, const GLINE3D* l, GPOINT3D* out);

// --- Small helpers --------------------------------------------------------------------------

void Point3(const GPOINT2D* in, GPOINT3D* out);
void Point2(const GPOINT3D* in, GPOINT2D* out);
void PtCopy(const GPOINT2D* in, GPOINT3D* out);
void PtCopy(const GPOINT3D* in, GPOINT2D* out);
void MidPt2(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
void MidPt3(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
// p + s * v
void VAdd(const GPOINT3D* p, const GPOINT3D* v, double s, GPOINT3D* out);
void VAdd(GPOINT3D* p, const GPOINT3D* v);
void PtAdd(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
void PtAdd(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
void PtSub(const GPOINT2D* a, const GPOINT2D* b, GPOINT2D* out);
void PtSub(const GPOINT3D* a, const GPOINT3D* b, GPOINT3D* out);
void SwapDbl(double* a, double* b);
void SwapInt(int* a, int* b);
void SwapInt64(int64_t* a, int64_t* b);
void SwapPt2(GPOINT2D* a, GPOINT2D* b);
void SwapPt3(GPOINT3D* a, GPOINT3D* b);
unsigned int SetBitFlag(unsigned int* flags, unsigned int bits, bool on);
bool IsNAN(const double* v);
void SetNAN(double* v);

// --- Ordering and containment ---------------------------------------------------------------

void OrderRect(RECT* r);
void OrderRect(FDRECT* r);
// a becomes the top left of a y-up rectangle.
void OrderRect(GPOINT2D* a, GPOINT2D* b);
void OrderRect(GPOINT3D* a, GPOINT3D* b);
void OrderExt2(GPOINT2D* a, GPOINT2D* b);
void OrderExt3(GPOINT3D* a, GPOINT3D* b);
bool PtInRect2(const GPOINT2D* p, const GPOINT2D* origin, const GSIZE2* size);
bool PtInRect2(const GPOINT2D* p, const FRECT* r);
bool PtInRect2(const GPOINT2D* p, const GWIN2* w);

// --- Half-planes ----------------------------------------------------------------------------

void SetHalfPlane(HALFPLANE* h, double angle, int x, int y);
// True on the side the half-plane keeps.
bool TestHalfPlane(const HALFPLANE* h, int px, int py);
