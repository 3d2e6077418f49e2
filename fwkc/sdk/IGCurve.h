#pragma once
// Interface 0x31: the curve generator (gp slot 12) turns curve descriptions into polylines.
// Every request answers a new array (IArray, reference count 1, owned by the caller) of
// GPOINT2D or GPOINT3D records; a request that cannot make a curve (too few points, too many
// segments) answers an empty array. Parameter records belong to the caller.

#include "fwkc/sdk/GeomTypes.h"
#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;

class IGCurve : public IMObject { };

constexpr unsigned int GEN_DEFAULT_RES = 0x3100; // resolution as the value -> 0
constexpr unsigned int GEN_BSPLINE2 = 0x3101; // MSGS_GenSpline* (GPOINT2D) -> IArray*
constexpr unsigned int GEN_BSPLINE2P = 0x3102; // MSGS_GenSplineP* (GPOINT2D) -> IArray*
constexpr unsigned int GEN_BSPLINE3 = 0x3103; // MSGS_GenSpline* (GPOINT3D) -> IArray*
constexpr unsigned int GEN_BSPLINE3P = 0x3104; // MSGS_GenSplineP* (GPOINT3D) -> IArray*
constexpr unsigned int GEN_CIR2 = 0x3105; // MSGS_GenFigure* (GCIR2D) -> IArray*
constexpr unsigned int GEN_ARC2 = 0x3106; // GARC2D* -> IArray*
constexpr unsigned int GEN_ELIP2 = 0x3107; // MSGS_GenFigure* (GELIP2D) -> IArray*
constexpr unsigned int GEN_ELA2 = 0x3108; // GELA2D* -> IArray*
constexpr unsigned int GEN_CIR3 = 0x3109; // MSGS_GenFigure* (GCIR3D) -> IArray*
constexpr unsigned int GEN_ARC3 = 0x310a; // GARC3D* -> IArray*
constexpr unsigned int GEN_ELIP3 = 0x310b; // MSGS_GenFigure* (GELIP3D) -> IArray*
constexpr unsigned int GEN_ELA3 = 0x310c; // GELA3D* -> IArray*
constexpr unsigned int GEN_BEZIER2 = 0x310d; // MSGS_GenBezier* (GPOINT2D records)
constexpr unsigned int GEN_BEZIER3 = 0x310e; // MSGS_GenBezier* (GPOINT3D records)

// Spline kinds; any other kind is a uniform cubic B-spline.
constexpr uint32_t GEN_KIND_BSPLINE = 1;
constexpr uint32_t GEN_KIND_CATMULL_ROM = 2;

// A spline through count points over its whole range (0 to count - 1, or to count when closed).
struct MSGS_GenSpline {
    uint32_t kind;
    uint32_t closed;
    uint32_t resolution; // segments per unit of the parameter; 0: the default (16)
    uint32_t count;
    const void* points; // count GPOINT2D or GPOINT3D
};

// The same over the parameters t0 to t1.
struct MSGS_GenSplineP {
    uint32_t kind;
    uint32_t closed;
    uint32_t resolution;
    uint32_t count;
    const void* points;
    double t0;
    double t1;
};

// A cubic Bezier from the first four records of control; t0 and t1 in units of the spans
// between the array's records.
struct MSGS_GenBezier {
    uint32_t unused;
    uint32_t resolution;
    double t0;
    double t1;
    IArray* control;
};

// Circles and ellipses: the figure and its segment count (0: 64; at least 32).
struct MSGS_GenFigure {
    const void* figure;
    uint32_t segments;
};

// The 3D figures: the plane figure's fields with z after the centre, placed by a rotation.
struct GCIR3D {
    double x, y, z;
    double radius;
    QROT rot;
};

struct GARC3D {
    double x, y, z;
    double radius;
    double start;
    double included;
    QROT rot;
};

struct GELIP3D {
    double x, y, z;
    double major;
    double ratio;
    double unused; // the plane rotation places this ellipse; no rotation of its own
    QROT rot;
};

struct GELA3D {
    double x, y, z;
    double major;
    double ratio;
    double rotation;
    double start;
    double included;
    QROT rot;
};

// Makes the generator and stores it in gp slot 12 (one already there is released).
IMObject* MakeGCurve();
