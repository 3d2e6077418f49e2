#pragma once
// The edge crossings of closed polygons on one scan line, kept in ascending order. Stencils and
// the polygon fill rasterise the same way: polygons given together share one list per line, so
// they fill by the even-odd rule. A polygon's last point repeats its first.

#include "fwkw/sdk/IDraw.h"

#include <cstdint>

class ScanCrossings {
public:
    static constexpr uint32_t kMax = 1024;

    // The smallest and largest y over all points; false when no polygon has a point.
    static bool YRange(const POINT* points, const uint32_t* counts, uint32_t polygons,
                       int32_t& ymin, int32_t& ymax);

    // Collects the crossings of scan line y. With width and height above 0, edges lying wholly
    // above, below or right of that area are rejected before their crossing is computed.
    void Gather(const POINT* points, const uint32_t* counts, uint32_t polygons, int32_t y,
                int32_t width = 0, int32_t height = 0);

    // Inserts after every crossing not greater than x. A line with more than kMax crossings
    // keeps the first kMax found.
    void Add(int32_t x)
    {
        if (count >= kMax)
            return;
        uint32_t at = count;
        while (at > 0 && xs[at - 1] > x) {
            xs[at] = xs[at - 1];
            --at;
        }
        xs[at] = x;
        ++count;
    }
    // Appends past the end (room for one more is always kept), for closing an odd list.
    void Append(int32_t x) { xs[count++] = x; }

    uint32_t count = 0;
    int32_t xs[kMax + 1];
};
