#include "fwkw/draw/ScanCrossings.h"

#include <algorithm>
#include <limits>

bool ScanCrossings::YRange(const POINT* points, const uint32_t* counts, uint32_t polygons,
                           int32_t& ymin, int32_t& ymax)
{
    if (!points || !counts)
        return false;
    bool any = false;
    const POINT* p = points;
    for (uint32_t k = 0; k < polygons; ++k) {
        for (uint32_t i = 0; i < counts[k]; ++i, ++p) {
            if (!any || p->y < ymin)
                ymin = p->y;
            if (!any || p->y > ymax)
                ymax = p->y;
            any = true;
        }
    }
    return any;
}

// Where an edge ends on the scan line, the shared vertex counts once when the outline goes
// on in the same vertical direction (the next edge counts it as its start) and twice at a
// local top or bottom.
static bool GivesCrossing(const POINT* p, uint32_t n, uint32_t i, int32_t y)
{
    int32_t y0 = p[i].y;
    int32_t y1 = p[i + 1].y;
    if (y0 == y1 || y < std::min(y0, y1) || y > std::max(y0, y1))
        return false;
    if (y != y1)
        return true;
    uint32_t j = i + 1;
    for (;;) {
        if (j >= n - 1)
            j = 0;  // the last point repeats the first: go on with the first edge
        if (j == i)
            return false;
        if (p[j].y != p[j + 1].y)
            break;
        ++j;
    }
    bool down = y1 > y0;
    bool nextDown = p[j + 1].y > p[j].y;
    return down != nextDown;
}

void ScanCrossings::Gather(const POINT* points, const uint32_t* counts, uint32_t polygons,
                           int32_t y, int32_t width, int32_t height)
{
    count = 0;
    const POINT* p = points;
    for (uint32_t k = 0; k < polygons; p += counts[k], ++k) {
        uint32_t n = counts[k];
        if (n < 2)
            continue;
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const POINT& a = p[i];
            const POINT& b = p[i + 1];
            if (width > 0) {
                if ((a.y < 0 && b.y < 0) || (a.y >= height && b.y >= height) ||
                    (a.x >= width && b.x >= width))
                    continue;
            }
            if (!GivesCrossing(p, n, i, y))
                continue;
            // Wide arithmetic: the product of two 33-bit differences must not overflow.
            __int128 x = __int128(int64_t(b.x) - a.x) * (int64_t(y) - a.y) / (int64_t(b.y) - a.y) + a.x;
            x = x < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min() : x;
            x = x > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : x;
            Add(int32_t(x));
        }
    }
}
