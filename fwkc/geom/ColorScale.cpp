// Per-channel byte scaling used by the palette manager's colour scaling: exact divisions by
// 255 (and 128) with rounding, without a division.

#include "fwkc/sdk/Geom.h"

unsigned int ScaleV0(unsigned int v, unsigned int f)
{
    unsigned int t = f * v;
    return (t + (t >> 8) + 128) >> 8;
}

unsigned int ScaleV255(unsigned int v, unsigned int f)
{
    unsigned int t = (255 - v) * f;
    return v + ((t + (t >> 8) + 128) >> 8);
}

unsigned int ScaleV80(unsigned int v, unsigned int f)
{
    if (f > 127) {
        unsigned int t = (f - 128) * (255 - v);
        return v + ((t + (t >> 7) + 64) >> 7);
    }
    unsigned int t = 2 * f * v;
    return (t + (t >> 8) + 128) >> 8;
}
