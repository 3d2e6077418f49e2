// Integer trigonometry in tenths of a degree for the drawing engine: one table of a quarter
// sine wave scaled by 4096, integer square roots and small vector steps.

#include "fwkc/sdk/Geom.h"

#include <cmath>
#include <cstdint>

namespace {

struct TrigTable {
    int entry[900];
};

// A quarter sine wave in tenths of a degree times 4096, made on first use (once, even when two
// threads ask at the same time).
const int* SineTable()
{
    static const TrigTable trigtbl = [] {
        // The table was made with pi to ten digits; drawing stays pixel-exact only with the
        // same truncated values.
        TrigTable t {};
        for (int i = 0; i < 900; ++i)
            t.entry[i] = static_cast<int>(4096.0 * std::sin(i * GEOM_PI / 1800.0));
        return t;
    }();
    return trigtbl.entry;
}

} // namespace

void IntSinCos(int angle, int* sin, int* cos)
{
    const int* trigtbl = SineTable();
    angle %= 3600;
    if (angle < 0)
        angle += 3600;
    int q = angle / 900;
    int r = angle - q * 900;
    int s = trigtbl[r];
    int c = trigtbl[899 - r];
    switch (q) {
    case 0:
        *sin = s;
        *cos = c;
        break;
    case 1:
        *sin = c;
        *cos = -s;
        break;
    case 2:
        *sin = -s;
        *cos = -c;
        break;
    default:
        *sin = -c;
        *cos = s;
        break;
    }
}

void IntSPConv(int x, int y, int r, int angle, POINT* out)
{
    int s, c;
    IntSinCos(angle, &s, &c);
    // Arithmetic shifts on 64-bit products: a large radius must not overflow the product.
    out->x = x + static_cast<int>((static_cast<int64_t>(c) * r) >> 12);
    out->y = y + static_cast<int>((-(static_cast<int64_t>(r) * s)) >> 12);
}

int IntSqrt(unsigned int v)
{
    unsigned int root = 0;
    unsigned int rem = v;
    unsigned int bit = 1u << 30;
    for (int i = 0; i < 16; ++i) {
        if (rem >= root + bit) {
            rem -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int>(root);
}

int IntDist(int x1, int y1, int x2, int y2)
{
    unsigned int dx = static_cast<unsigned int>(x2) - static_cast<unsigned int>(x1);
    unsigned int dy = static_cast<unsigned int>(y2) - static_cast<unsigned int>(y1);
    return IntSqrt(dx * dx + dy * dy);
}

int IntAngle(double radians)
{
    return static_cast<int>(ANorm(radians) * 180.0 / GEOM_PI * 10.0);
}

void IntSetVecLen(POINT* v, int len)
{
    int d = IntDist(0, 0, v->x, v->y);
    if (d == 0)
        return; // a zero vector has no direction to scale along
    v->x = static_cast<int>(static_cast<int64_t>(v->x) * len / d);
    v->y = static_cast<int>(static_cast<int64_t>(v->y) * len / d);
}

void IntRotVec90(POINT* v)
{
    int x = v->x;
    v->x = -v->y;
    v->y = x;
}

void IntRotVec180(POINT* v)
{
    v->x = -v->x;
    v->y = -v->y;
}

void IntRotVec270(POINT* v)
{
    int x = v->x;
    v->x = v->y;
    v->y = -x;
}

void SetHalfPlane(HALFPLANE* h, double angle, int x, int y)
{
    h->x = x;
    h->y = y;
    h->cos = static_cast<int32_t>(std::cos(angle) * 10000.0);
    h->msin = static_cast<int32_t>(std::sin(angle) * -10000.0);
    h->cosNeg = h->cos < 0;
    h->msinPos = h->msin > 0;
    int as = h->msin < 0 ? -h->msin : h->msin;
    int ac = h->cos < 0 ? -h->cos : h->cos;
    h->steep = as > ac;
}

bool TestHalfPlane(const HALFPLANE* h, int px, int py)
{
    // 64-bit products: screen coordinates times 10000 leave 32 bits quickly.
    bool r;
    if (h->steep) {
        r = h->x + (static_cast<int64_t>(py) - h->y) * h->cos / h->msin >= px;
        return r != static_cast<bool>(h->msinPos);
    }
    if (h->cos == 0)
        return false; // a record never set by SetHalfPlane
    r = h->y + (static_cast<int64_t>(px) - h->x) * h->msin / h->cos >= py;
    return r != static_cast<bool>(h->cosNeg);
}
