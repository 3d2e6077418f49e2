/*
 * Supplies a palette message number and small geometry helpers that take and return integers, with
 * sines and cosines carried as fixed-point values scaled by 4096.
 */
#pragma once
// TEMPORARY stand-ins for the image, palette and geometry interfaces until they land.
#include "fwkw/sdk/DrawTypes.h"
#include "fwkc/sdk/IServices.h"

#include "fwkc/sdk/IImage.h"

constexpr unsigned int PALETTEMGR_LOOKUP_COLOR = 0x6001;

#include <cmath>
inline unsigned int IntSqrt(unsigned int v)
{
    return unsigned(std::sqrt(double(v)));
}
inline int IntDist(int x1, int y1, int x2, int y2)
{
    // Unsigned wrap-around still squares a negative difference correctly; the squares' sum must
    // stay below 2^32.
    unsigned dx = unsigned(x2 - x1), dy = unsigned(y2 - y1);
    return int(IntSqrt(dx * dx + dy * dy));
}
inline void IntSinCos(int angle, int* s, int* c)
{
    // Angles are tenths of a degree: 300 gives s = 2048 and c = 3547.
    double a = angle * 3.141592654 / 1800.0;
    *s = int(std::sin(a) * 4096);
    *c = int(std::cos(a) * 4096);
}
inline void IntSPConv(int x, int y, int r, int angle, POINT* out)
{
    int s, c;
    IntSinCos(angle, &s, &c);
    // The shift removes the 4096 scale, and y is negated because it grows downwards: radius 100 at
    // 300 from (0, 0) gives (86, -50).
    out->x = x + ((c * r) >> 12);
    out->y = y + ((-(r * s)) >> 12);
}
inline void OrderRect(RECT* r)
{
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}
