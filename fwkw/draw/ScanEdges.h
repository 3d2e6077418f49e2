#pragma once
// The edges of closed polygons prepared once for a scan from the top row down: each scan
// line's crossings come out exactly as ScanCrossings::Gather finds them (same vertex rule, same
// truncated x, same edges rejected, crossings found in edge order), but only the edges that
// reach the line are looked at, and each steps its x from the line before without a division.

#include "fwkw/draw/ScanCrossings.h"

#include <vector>

class ScanEdges {
public:
    // Prepares the edges for lines from firstY on; edges wholly above, below or right of the
    // width x height area are dropped, as Gather drops them.
    void Build(const POINT* points, const uint32_t* counts, uint32_t polygons, int32_t width,
               int32_t height, int32_t firstY);
    // The crossings of line y; y starts at firstY and grows by one per call.
    void Gather(int32_t y, ScanCrossings& out);

private:
    // x = startX + trunc(M / D) with M = (y - start y) * |dx| signed by the edge's direction,
    // kept as floor (f) and remainder (rem, 0 <= rem < D), stepped by stepQ and stepR per line.
    struct Edge {
        uint32_t index;         // order of the edge in the polygons
        int32_t first, last;    // the rows on which it gives a crossing
        int32_t startX, startY;
        int64_t step, d;
        int64_t f, rem, stepQ, stepR;
    };
    static void Start(Edge& e, int32_t y);

    std::vector<Edge> m_edges;    // by first row
    std::vector<Edge> m_active;   // by index
    size_t m_next = 0;
};
