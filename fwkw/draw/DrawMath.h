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
