#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/Geom.h"
#include "fwkw/draw/DrawMath.h"

#include <algorithm>
#include <cstdlib>

MRESULT CDrawI::OnDPoint(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    if (pt) {
        m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
        PutPixel(pt->x, pt->y);
    }
    return 0;
}

MRESULT CDrawI::OnDLine(void* param)
{
    auto* rec = static_cast<const MSGS_DrawLine*>(param);
    if (rec)
        DrawLine(rec->x0, rec->y0, rec->x1, rec->y1);
    return 0;
}

// Each pixel's position is computed from its step number (the same pixels as stepping the
// walk), so only the steps whose major coordinate lies at the image are visited: end points
// anywhere in the 32-bit plane cost no more than the image's width.
void CDrawI::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const uint32_t color = m_lineColor;
    if ((color >> 24) == 0)
        return;
    UseOpColor(color);
    if (x0 == x1 && y0 == y1) {
        PutPixel(x0, y0);
        return;
    }
    bool aa = (color >> 24) == 255 && m_aa && m_dashPeriod == 0 && SessionAllowsAA();
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    bool xMajor = adx >= ady;
    int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int32_t dirM = (xMajor ? dx : dy) < 0 ? -1 : 1, dirN = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t startM = xMajor ? x0 : y0, startN = xMajor ? y0 : x0;
    auto put = [&](int64_t m, int64_t n) {
        int64_t px = xMajor ? m : n, py = xMajor ? n : m;
        if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
            PutPixel(int32_t(px), int32_t(py));
    };
    int64_t sizeM = xMajor ? Width() : Height();
    auto steps = [&](int64_t first, int64_t last, auto&& visit) {
        StepsWithin(startM, dirM, -1, sizeM, first, last);
        for (int64_t j = first; j <= last; ++j)
            visit(j, startM + dirM * j);
    };
    if (minor == 0 || adx == ady) {
        // Straight and exact diagonal lines leave out their end point.
        steps(0, major - 1, [&](int64_t j, int64_t m) { put(m, startN + (minor ? dirN * j : 0)); });
        return;
    }
    if (!aa) {
        // Bresenham, both end points: err starts at (minor - major) >> 1, and the minor
        // coordinate has stepped floor((err0 + (j - 1) * minor) / major) + 1 times at step j.
        int64_t err0 = (minor - major) >> 1;
        put(startM, startN);
        steps(1, major, [&](int64_t j, int64_t m) {
            put(m, startN + dirN * (FloorDiv(err0 + __int128(j - 1) * minor, major) + 1));
        });
        return;
    }
    // Anti-aliased: a 16.16 fraction along the minor axis, the start and end points opaque.
    uint64_t step = uint64_t((minor << 16) / major);
    uint64_t frac0 = xMajor ? 0 : 32767;
    put(startM, startN);
    steps(1, major - 1, [&](int64_t j, int64_t m) {
        uint64_t total = frac0 + uint64_t(j) * step;
        int64_t n = startN + dirN * int64_t(total >> 16);
        uint32_t f = uint32_t(total & 0xFFFF) >> 8;
        UseOpColor((color & 0x00FFFFFF) | ((255 - f) << 24));
        put(m, n);
        UseOpColor((color & 0x00FFFFFF) | (f << 24));
        put(m, n + dirN);
    });
    UseOpColor(color);
    put(xMajor ? x1 : y1, xMajor ? y1 : x1);
}

MRESULT CDrawI::OnFRect(void* param)
{
    auto* r = static_cast<const RECT*>(param);
    if (!r || r->top > r->bottom)
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    int32_t top = std::max(r->top, int32_t(0));
    int32_t bottom = std::min(r->bottom, Height() - 1);
    int32_t left = std::max(r->left, int32_t(0));
    int32_t right = std::min(r->right, Width() - 1);
    if (top <= bottom && left <= right && !m_dashPeriod && m_clip->IsRectInside(RECT { left, top, right, bottom })) {
        FillInside(RECT { left, top, right, bottom });
        return 0;
    }
    for (int32_t y = top; y <= bottom; ++y)
        WriteSpan(y, r->left, r->right);
    return 0;
}

// A rectangle inside the image that the clip lets through whole: row runs, or one run when it
// spans whole rows (they lie one after another in memory, bottom row first).
void CDrawI::FillInside(const RECT& r)
{
    int64_t width = int64_t(r.right) - r.left + 1, rows = int64_t(r.bottom) - r.top + 1;
    if (width == Width() && m_info.stride == uint64_t(width) * 4 && width * rows <= INT32_MAX) {
        BlendRun(PixelAddress(0, r.bottom), int32_t(width * rows), m_src, 0);
    } else {
        for (int32_t y = r.top; y <= r.bottom; ++y)
            BlendRun(PixelAddress(r.left, y), int32_t(width), m_src, 0);
    }
    m_curX = r.right;
    m_curY = r.bottom;
}

// Each corner once: top row left..right-1, right column top..bottom-1, bottom row
// right..left+1, left column bottom..top+1.
void CDrawI::DrawRectOutline(const RECT& r)
{
    if (r.left < r.right)
        WriteRun(false, r.top, r.left, r.right - 1);
    if (r.top < r.bottom)
        WriteRun(true, r.right, r.top, r.bottom - 1);
    if (r.left < r.right)
        WriteRun(false, r.bottom, r.right, r.left + 1);
    if (r.top < r.bottom)
        WriteRun(true, r.left, r.bottom, r.top + 1);
}

MRESULT CDrawI::OnDRect(void* param)
{
    auto* r = static_cast<const RECT*>(param);
    if (r) {
        m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
        DrawRectOutline(*r);
    }
    return 0;
}

MRESULT CDrawI::OnDwRect(void* param)
{
    auto* rec = static_cast<const MSGS_DrawWideRect*>(param);
    if (!rec || !rec->rect)
        return 0;
    m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
    // Rings whose four sides all lie outside the image are skipped; once a ring no longer
    // overlaps the image, no inner one does.
    int64_t l = rec->rect->left, t = rec->rect->top, r = rec->rect->right, b = rec->rect->bottom;
    int64_t skip = std::max<int64_t>(0, std::min({ -l, -t, r - (Width() - 1), b - (Height() - 1) }));
    for (int64_t k = skip; k < int64_t(rec->rings) && l + k <= r - k && t + k <= b - k; ++k) {
        if (l + k > Width() - 1 || r - k < 0 || t + k > Height() - 1 || b - k < 0)
            break;
        DrawRectOutline(RECT { int32_t(l + k), int32_t(t + k), int32_t(r - k), int32_t(b - k) });
    }
    return 0;
}

// One ring: a over the left column (bottom-1 up to top+1) and the top row (left to right-1),
// b over the right column (top to bottom-1) and the bottom row (right to left).
void CDrawI::FrameDraw1(const RECT* r, uint32_t a, uint32_t b)
{
    UseOpColor(LookupColor(a));
    if (r->bottom - 1 >= r->top + 1)
        WriteRun(true, r->left, r->bottom - 1, r->top + 1);
    if (r->left <= r->right - 1)
        WriteRun(false, r->top, r->left, r->right - 1);
    UseOpColor(LookupColor(b));
    if (r->top <= r->bottom - 1)
        WriteRun(true, r->right, r->top, r->bottom - 1);
    WriteRun(false, r->bottom, r->right, r->left);
}

void CDrawI::FrameDraw2(const RECT* r, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    FrameDraw1(r, a, b);
    RECT inner { r->left + 1, r->top + 1, r->right - 1, r->bottom - 1 };
    FrameDraw1(&inner, c, d);
}

MRESULT CDrawI::OnFrame(void* param)
{
    auto* rec = static_cast<const MSGS_DrawFrame*>(param);
    if (!rec || !rec->rect)
        return 0;
    RECT r = *rec->rect;
    OrderRect(&r);
    if (MissesImage(r.left, r.top, r.right, r.bottom))
        return 0;
    // Frame colours are palette 0 entries 28 (white) to 31 (black).
    switch (rec->style) {
    case 2: FrameDraw2(&r, 28, 31, 31, 28); break;
    case 3: FrameDraw2(&r, 30, 28, 28, 30); break;
    case 4: FrameDraw2(&r, 29, 31, 28, 30); break;
    case 5: FrameDraw2(&r, 30, 28, 31, 29); break;
    case 6: FrameDraw1(&r, 28, 31); break;
    case 7: FrameDraw1(&r, 31, 28); break;
    case 8: FrameDraw2(&r, 30, 30, 29, 29); break;
    case 9: FrameDraw2(&r, 31, 31, 31, 31); break;
    default: FrameDraw1(&r, 31, 31); break;
    }
    return 0;
}

// Each corner is written twice, once by each side that meets there.
MRESULT CDrawI::OnFrameSides(void* param)
{
    auto* rec = static_cast<const MSGS_DrawFrameSides*>(param);
    if (!rec || !rec->rect)
        return 0;
    RECT r = *rec->rect;
    OrderRect(&r);
    UseOpColor(LookupColor(rec->left));
    WriteRun(true, r.left, r.bottom, r.top);
    UseOpColor(LookupColor(rec->top));
    WriteRun(false, r.top, r.left, r.right);
    UseOpColor(LookupColor(rec->right));
    WriteRun(true, r.right, r.top, r.bottom);
    UseOpColor(LookupColor(rec->bottom));
    WriteRun(false, r.bottom, r.right, r.left);
    return 0;
}

MRESULT CDrawI::OnDxhCsr(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    if (pt) {
        DrawLine(0, pt->y, Width(), pt->y);
        DrawLine(pt->x, 0, pt->x, Height());
    }
    return 0;
}

MRESULT CDrawI::OnDPath(void* param)
{
    auto* rec = static_cast<const MSGS_DrawPath*>(param);
    if (!rec || !rec->points)
        return 0;
    for (uint32_t i = 0; i + 1 < rec->count; ++i)
        DrawLine(rec->points[i].x, rec->points[i].y, rec->points[i + 1].x, rec->points[i + 1].y);
    return 0;
}

MRESULT CDrawI::OnDmPoly(void* param)
{
    auto* rec = static_cast<const MSGS_DrawMultiPath*>(param);
    if (!rec || !rec->points || !rec->counts)
        return 0;
    const POINT* p = rec->points;
    for (uint32_t k = 0; k < rec->paths; p += rec->counts[k], ++k) {
        MSGS_DrawPath path { p, rec->counts[k] };
        OnDPath(&path);
    }
    return 0;
}

// The pattern is anchored to the drawing area: bit (0x80 >> (x & 7)) of byte (y & 7).
MRESULT CDrawI::OnFRectBits(void* param)
{
    auto* rec = static_cast<const MSGS_DrawPattern*>(param);
    if (!rec || !rec->rect || !rec->pattern)
        return 0;
    const RECT& r = *rec->rect;
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    int32_t top = std::max(r.top, int32_t(0)), bottom = std::min(r.bottom, Height() - 1);
    int32_t left = std::max(r.left, int32_t(0)), right = std::min(r.right, Width() - 1);
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            if (rec->pattern[y & 7] & (0x80 >> (x & 7)))
                PutPixel(x, y);
    return 0;
}
