#pragma once
// TEMPORARY stand-ins for the image, palette and geometry interfaces until they land.
#include "fwkw/sdk/DrawTypes.h"
#include "fwkc/sdk/IServices.h"

constexpr unsigned int IMG_GET_INFO = 0x0702;
constexpr unsigned int IMG_RESIZE = 0x0709;
constexpr unsigned int IMG_REFRESH = 0x070a;
constexpr unsigned int IMG_RESIZED = 0x070c;
constexpr unsigned int IMG_SET_LINK = 0x070d;
constexpr unsigned int IMG_LOCK = 0x070e;
constexpr unsigned int IMG_UNLOCK = 0x070f;
constexpr unsigned int IMG_ALPHA_CLEAR = 0x0724;
constexpr unsigned int IMG_DEBUG_DISPLAY = 0x0725;
constexpr unsigned int IMG_GET_DEVICE = 0x0728;
constexpr unsigned int IMG_SET_ALPHA = 0x0733;

struct IMGINFO {
    uint8_t* pixels;
    uint8_t* end;
    uint32_t size, stride, bytesPerPixel, width, height;
    int32_t originX, originY;
    uint32_t flags;
    RECT rect;
};

constexpr unsigned int PALETTEMGR_LOOKUP_COLOR = 0x6001;

#include <cmath>
inline unsigned int IntSqrt(unsigned int v)
{
    return unsigned(std::sqrt(double(v)));
}
inline int IntDist(int x1, int y1, int x2, int y2)
{
    unsigned dx = unsigned(x2 - x1), dy = unsigned(y2 - y1);
    return int(IntSqrt(dx * dx + dy * dy));
}
inline void IntSinCos(int angle, int* s, int* c)
{
    double a = angle * 3.141592654 / 1800.0;
    *s = int(std::sin(a) * 4096);
    *c = int(std::cos(a) * 4096);
}
inline void IntSPConv(int x, int y, int r, int angle, POINT* out)
{
    int s, c;
    IntSinCos(angle, &s, &c);
    out->x = x + ((c * r) >> 12);
    out->y = y + ((-(r * s)) >> 12);
}
inline void OrderRect(RECT* r)
{
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}
