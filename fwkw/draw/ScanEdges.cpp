#include "fwkw/draw/ScanEdges.h"

#include <algorithm>

namespace {

// Whether the edge from p[i] to p[i + 1] gives a crossing on the row of its end point: only
// when the outline turns there (a local top or bottom). The walk to the next edge that is not
// horizontal goes round through the first edge, the last point repeating the first.
bool EndGivesCrossing(const POINT* p, uint32_t n, uint32_t i)
{
    uint32_t j = i + 1;
    for (;;) {
        if (j >= n - 1)
            j = 0;
        if (j == i)
            return false;
        if (p[j].y != p[j + 1].y)
            break;
        ++j;
    }
    bool down = p[i + 1].y > p[i].y;
    bool nextDown = p[j + 1].y > p[j].y;
    return down != nextDown;
}

int64_t FloorDivEdge(__int128 m, int64_t d)
{
    __int128 q = m / d;
    if (m % d != 0 && m < 0)
        --q;
    return int64_t(q);
}

} // namespace

void ScanEdges::Build(const POINT* points, const uint32_t* counts, uint32_t polygons,
                      int32_t width, int32_t height, int32_t firstY)
{
    m_edges.clear();
    m_active.clear();
    m_next = 0;
    uint32_t index = 0;
    const POINT* p = points;
    for (uint32_t k = 0; k < polygons; p += counts[k], ++k) {
        uint32_t n = counts[k];
        if (n < 2)
            continue;
        for (uint32_t i = 0; i + 1 < n; ++i, ++index) {
            const POINT& a = p[i];
            const POINT& b = p[i + 1];
            if (a.y == b.y || (a.y < 0 && b.y < 0) || (a.y >= height && b.y >= height) ||
                (a.x >= width && b.x >= width))
                continue;
            Edge e {};
            e.index = index;
            e.first = std::min(a.y, b.y);
            e.last = std::max(a.y, b.y);
            // The end point's row belongs to the next edge unless the outline turns there.
            if (!EndGivesCrossing(p, n, i))
                (b.y > a.y ? e.last : e.first) = b.y > a.y ? b.y - 1 : b.y + 1;
            e.first = std::max(e.first, firstY);
            if (e.first > e.last)
                continue;
            e.startX = a.x;
            e.startY = a.y;
            e.d = b.y > a.y ? int64_t(b.y) - a.y : int64_t(a.y) - b.y;
            e.step = b.y > a.y ? int64_t(b.x) - a.x : int64_t(a.x) - b.x;
            e.stepQ = FloorDivEdge(e.step, e.d);
            e.stepR = e.step - e.stepQ * e.d;
            m_edges.push_back(e);
        }
    }
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& l, const Edge& r) {
        return l.first != r.first ? l.first < r.first : l.index < r.index;
    });
}

void ScanEdges::Start(Edge& e, int32_t y)
{
    __int128 m = __int128(int64_t(y) - e.startY) * e.step;
    e.f = FloorDivEdge(m, e.d);
    e.rem = int64_t(m - __int128(e.f) * e.d);
}

void ScanEdges::Gather(int32_t y, ScanCrossings& out)
{
    // Edges that end above the line leave; edges that begin on it join, in edge order.
    std::erase_if(m_active, [y](const Edge& e) { return e.last < y; });
    for (; m_next < m_edges.size() && m_edges[m_next].first <= y; ++m_next) {
        Edge e = m_edges[m_next];
        if (e.last < y)
            continue;
        Start(e, y);
        auto at = std::upper_bound(m_active.begin(), m_active.end(), e.index,
                                   [](uint32_t index, const Edge& a) { return index < a.index; });
        m_active.insert(at, e);
    }
    out.count = 0;
    for (Edge& e : m_active) {
        // trunc(M / D): the floor, one more for a negative M that leaves a remainder.
        // Written without branches: which way they go follows the slope, not a pattern.
        int64_t q = e.f + int64_t(e.f < 0 && e.rem != 0);
        out.Add(int32_t(e.startX + q));
        e.f += e.stepQ;
        e.rem += e.stepR;
        bool carry = e.rem >= e.d;
        e.f += int64_t(carry);
        e.rem -= e.d & -int64_t(carry);
    }
}
