#include "fwkw/draw/CDrawI.h"

#include "fwkw/draw/SpanKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

MRESULT CDrawI::OnFPoly(void* param)
{
    auto* rec = static_cast<const MSGS_DrawPath*>(param);
    if (!rec)
        return 0;
    MSGS_DrawMultiPath multi { rec->points, &rec->count, 1 };
    return OnFMPoly(&multi);
}

MRESULT CDrawI::OnFMPoly(void* param)
{
    auto* rec = static_cast<const MSGS_DrawMultiPath*>(param);
    if (rec)
        FillPolygons(rec->points, rec->counts, rec->paths);
    return 0;
}

// Scan lines over the polygons' rows in the image; crossings in pairs, an odd last one closed
// at the right border.
void CDrawI::FillPolygons(const POINT* points, const uint32_t* counts, uint32_t polygons)
{
    int32_t ymin, ymax;
    if (!m_info.pixels || !ScanCrossings::YRange(points, counts, polygons, ymin, ymax))
        return;
    int32_t first = std::max(ymin, int32_t(0));
    int32_t last = std::min(ymax, Height() - 1);
    // An opaque direct fill colour is stored without the kernel (no dash or mode applies).
    bool direct = m_givenFill >= 0xFF000000u;
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    // Rows that the clip lets through whole need no test per span.
    bool unclipped = first <= last && m_clip->IsRectInside(RECT { 0, first, Width() - 1, last });
    m_edges.Build(points, counts, polygons, Width(), Height(), first);
    for (int32_t y = first; y <= last; ++y) {
        m_edges.Gather(y, m_cross);
        if (m_cross.count & 1)
            m_cross.Append(Width());
        FillSpans(y, direct, unclipped);
    }
}

// The direct store still honours the clip rules: spans wholly inside are stored as words, the
// rest pixel by pixel where the clip region lets them through.
void CDrawI::FillSpans(int32_t y, bool direct, bool unclipped)
{
    for (uint32_t k = 0; k + 1 < m_cross.count; k += 2) {
        int32_t a = std::max(m_cross.xs[k], int32_t(0));
        int32_t b = std::min(m_cross.xs[k + 1], Width() - 1);
        if (a > b)
            continue;
        if (!direct) {
            WriteSpan(y, a, b);
            continue;
        }
        auto* w = reinterpret_cast<uint32_t*>(PixelAddress(a, y));
        if (unclipped || m_clip->IsSpanInside(y, a, b)) {
            ActiveSpanKernels().fill(w, size_t(b - a + 1), m_fillColor);
            continue;
        }
        for (int32_t x = a; x <= b; ++x, ++w)
            if (m_clip->IsPtInside(x, y))
                *w = m_fillColor;
    }
}

MRESULT CDrawI::OnFTriAry(void* param)
{
    auto* rec = static_cast<const MSGS_DrawTriAry*>(param);
    if (!rec || !rec->points || rec->triangles <= 0)
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    for (int32_t t = 0; t < rec->triangles; ++t) {
        POINT v[3] = { rec->points[3 * t], rec->points[3 * t + 1], rec->points[3 * t + 2] };
        std::stable_sort(v, v + 3, [](const POINT& a, const POINT& b) { return a.y < b.y; });
        const POINT& T = v[0];
        const POINT& M = v[1];
        const POINT& B = v[2];
        auto slope = [](const POINT& a, const POINT& b) {
            return b.y == a.y ? 0.0 : (double(b.x) - a.x) / (double(b.y) - a.y);
        };
        double sTB = slope(T, B), sTM = slope(T, M), sMB = slope(M, B);
        // y grows downwards: a negative cross product puts M right of the long edge T-B.
        double cross = (double(B.x) - T.x) * (double(M.y) - T.y) - (double(B.y) - T.y) * (double(M.x) - T.x);
        bool longLeft = cross < 0;
        double longX = T.x + sTB;
        if (M.y > T.y) {
            double shortX = T.x + sTM;
            if (longLeft)
                FillSubTriangle(T.y, M.y, longX, shortX, sTB, sTM);
            else
                FillSubTriangle(T.y, M.y, shortX, longX, sTM, sTB);
        }
        longX = T.x + sTB * (double(M.y) - T.y + 1);
        if (B.y > M.y) {
            double shortX = M.x + sMB;
            if (longLeft)
                FillSubTriangle(M.y, B.y, longX, shortX, sTB, sMB);
            else
                FillSubTriangle(M.y, B.y, shortX, longX, sMB, sTB);
        }
    }
    return 0;
}

// Rows y0 .. y1 - 1: pixels trunc(xl + k) while xl + k < xr; the edges move by their slopes.
void CDrawI::FillSubTriangle(int32_t y0, int32_t y1, double xl, double xr, double sl, double sr)
{
    int32_t firstRow = std::max(y0, int32_t(0));
    int32_t lastRow = std::min(int64_t(y1) - 1, int64_t(Height()) - 1) ;
    xl += sl * (double(firstRow) - y0);
    xr += sr * (double(firstRow) - y0);
    for (int32_t y = firstRow; y <= lastRow; ++y, xl += sl, xr += sr) {
        if (xr <= xl)
            continue;
        // Columns beyond the image are not walked; k counts from xl so truncation is kept.
        double kFirst = std::max(0.0, std::ceil(-1.0 - xl));
        for (double k = kFirst; xl + k < xr; k += 1.0) {
            double px = std::trunc(xl + k);
            if (px >= Width())
                break;
            PutPixel(int32_t(px), y);
        }
    }
}
