#pragma once
// Integer helpers shared by the pixel kernel and the coverage buffer.

#include <cstdint>

// t / 255 rounded, exact for 0 <= t <= 255 * 255.
inline uint32_t Div255(uint32_t t)
{
    return (t + 128 + ((t + 128) >> 8)) >> 8;
}

// The usual "over" rule for alphas: a + (255 - a) * b / 255.
inline uint8_t AlphaOver(uint32_t a, uint32_t b)
{
    return uint8_t(a + Div255((255 - a) * b));
}

// All four bytes of d blended towards s by a / 255, each rounded as Div255: two bytes at a
// time in 16-bit lanes (no lane passes 65535, so lanes never spill into each other).
inline uint32_t BlendWord(uint32_t d, uint32_t s, uint32_t a)
{
    uint32_t keep = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Narrows [first, last] to the steps j of a walk whose coordinate start + dir * j lies in
// [lo, hi]: walks compute each step's position directly, so far-away parts cost nothing.
inline void StepsWithin(int64_t start, int32_t dir, int64_t lo, int64_t hi, int64_t& first, int64_t& last)
{
    int64_t a = dir > 0 ? lo - start : start - hi;
    int64_t b = dir > 0 ? hi - start : start - lo;
    first = first > a ? first : a;
    last = last < b ? last : b;
}

// Floor division for the line walks (the numerator can pass 64 bits).
inline int64_t FloorDiv(__int128 num, int64_t den)
{
    __int128 q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0)))
        --q;
    return int64_t(q);
}

// Radii above this draw nothing: no screen is that large, and the integer point conversion of
// arcs and pies (cosine x radius in 32 bits) holds only below it.
constexpr int32_t kMaxRadius = (1 << 19) - 1;

inline bool RadiusOk(int64_t r)
{
    return r >= 0 && r <= kMaxRadius;
}

// Circles, arcs and rounded corners walk the midpoint circle: x from 0, y from r, d = 1 - r, E = 3,
// SE = 5 - 2r; when d >= 0 y steps in and the increment is SE (SE grows by 4), else the
// increment is E (SE grows by 2); E grows by 2.
struct MidpointWalk {
    int32_t x = 0, y, d, e = 3, se;
    explicit MidpointWalk(int32_t r) : y(r), d(1 - r), se(5 - 2 * r) {}
    // One step: x grows by one, y may step in.
    void Step()
    {
        int32_t inc;
        if (d >= 0) {
            --y;
            inc = se;
            se += 4;
        } else {
            inc = e;
            se += 2;
        }
        ++x;
        e += 2;
        d += inc;
    }
};
