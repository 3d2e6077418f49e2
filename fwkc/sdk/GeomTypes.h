#pragma once
// The geometry records shared by the drawing code, the geometry library, the matrices and the
// curve generator. Screen records are integers with y growing downwards; the G... records are
// doubles in a y-up plane; angles are radians, counter-clockwise.

#include <cstdint>

// The shared rectangle record: edges included.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};

struct GPOINT2D {
    double x;
    double y;
};

struct GPOINT3D {
    double x;
    double y;
    double z;
};

struct GLINE2D {
    GPOINT2D start;
    GPOINT2D end;
};

struct GLINE3D {
    GPOINT3D start;
    GPOINT3D end;
};

struct GCIR2D {
    double x;
    double y;
    double radius;
};

// Runs counter-clockwise from start over included.
struct GARC2D {
    double x;
    double y;
    double radius;
    double start;
    double included;
};

struct GELIP2D {
    double x;
    double y;
    double major; // major radius
    double ratio; // minor radius / major radius
    double rotation; // of the major axis
};

struct GELA2D {
    double x;
    double y;
    double major;
    double ratio;
    double rotation;
    double start;
    double included;
};

// a*x + b*y + c*z + d = 0
struct GPLANE3 {
    double a;
    double b;
    double c;
    double d;
};

struct GSIZE2 {
    double width;
    double height;
};

struct GSIZE3 {
    double width;
    double height;
    double depth;
};

struct GWIN2 {
    double x1;
    double y1;
    double x2;
    double y2;
};

struct FDRECT {
    double left;
    double top;
    double right;
    double bottom;
};

struct FRECT {
    float left;
    float top;
    float right;
    float bottom;
};

// A border through (x, y) at an angle, in integers for the pie cuts of the drawing engine.
struct HALFPLANE {
    int32_t x;
    int32_t y;
    int32_t cos; // cosine * 10000
    int32_t msin; // -sine * 10000
    uint8_t cosNeg; // cos < 0
    uint8_t msinPos; // msin > 0
    uint8_t steep; // |msin| > |cos|
};

// 4x4 transformation: element (row r, column c) at m[4r + c]; points are row vectors
// multiplied on the left, the translation is row 3 and m[11] != 0 switches the perspective
// divide on.
struct TMATD {
    double m[16];
};

// A rotation quaternion; identity (1, 0, 0, 0).
struct QROT {
    double w;
    double x;
    double y;
    double z;
};

// Three plane angles, applied as rotations in the XY, YZ and ZX planes in that order.
struct OANG {
    double xy;
    double yz;
    double zx;
};
