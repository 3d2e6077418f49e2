#include "fwkw/draw/CDrawI.h"

#include "fwkc/sdk/Geom.h"
#include "fwkw/draw/DrawMath.h"
#include "fwkw/draw/SpanKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kPi = 3.141592654;

// The distance of a pixel from a core rectangle: a point for circles, the rectangle between
// the corner centres for rounded rectangles, so that each quarter of a ring or disc lands in
// one corner and the straight sides repeat its middle row or column.
double CoreDist2(const RECT& core, int32_t x, int32_t y)
{
    double dx = std::max({ double(core.left) - x, 0.0, double(x) - core.right });
    double dy = std::max({ double(core.top) - y, 0.0, double(y) - core.bottom });
    return dx * dx + dy * dy;
}

uint32_t RoundAlpha(double value)
{
    return uint32_t(std::clamp(std::lround(value), 0L, 255L));
}

// Fits the radius to the ordered rectangle; false when the plain shape is drawn instead.
bool FitRadius(RECT& r, int32_t& p)
{
    OrderRect(&r);
    if (p <= 0)
        return false;
    p = std::min(p, kMaxRadius);
    int64_t w = int64_t(r.right) - r.left + 1, h = int64_t(r.bottom) - r.top + 1;
    while (p >= 2 && (w < 2 * int64_t(p) || h < 2 * int64_t(p)))
        --p;
    return p >= 2;
}

}  // namespace

void CDrawI::PutAlpha(int32_t x, int32_t y, uint32_t color, uint32_t alpha)
{
    UseOpColor((color & 0x00FFFFFF) | (alpha << 24));
    PutPixel(x, y);
}

// A ring of radius r and half-width h (0 meaning 0.5) around the core, or with discEdge a
// filled disc of radius r with a soft edge. Edge alphas ramp by 254 per pixel of distance.
void CDrawI::AARing(const RECT& core, double r, double h, uint32_t color, bool discEdge)
{
    double a = double(color >> 24);
    double ro = discEdge ? r : r + h;
    double ri = discEdge ? -1.0 : r - h;
    double reach = ro + 1.5;
    int32_t x0 = int32_t(std::max<double>(std::floor(core.left - reach), 0));
    int32_t x1 = int32_t(std::min<double>(std::ceil(core.right + reach), Width() - 1));
    int32_t y0 = int32_t(std::max<double>(std::floor(core.top - reach), 0));
    int32_t y1 = int32_t(std::min<double>(std::ceil(core.bottom + reach), Height() - 1));
    double outerSkip = (ro + 0.5) * (ro + 0.5), outerRamp = (ro - 0.5) * (ro - 0.5);
    // A ring thicker than its radius has no hole: inner limits apply only above 0.
    double innerSkip = ri - 0.5 > 0 ? (ri - 0.5) * (ri - 0.5) : -1.0;
    double innerRamp = ri + 0.5 > 0 ? (ri + 0.5) * (ri + 0.5) : -1.0;
    // The alpha at squared distance d2, or -1 where nothing is drawn.
    auto alphaAt = [&](double d2) -> int64_t {
        if (d2 < innerSkip || d2 >= outerSkip)
            return -1;
        double alpha = a;
        if (d2 < innerRamp)
            alpha = std::min(a, ((std::sqrt(d2) - ri) * 2 * 127 + 127) * a / 255);
        else if (d2 > outerRamp)
            alpha = std::min(a, ((ro - std::sqrt(d2)) * 2 * 127 + 127) * a / 255);
        return RoundAlpha(alpha);
    };
    auto pixels = [&](int32_t y, int32_t from, int32_t to) {
        for (int32_t x = from; x <= to; ++x)
            if (int64_t alpha = alphaAt(CoreDist2(core, x, y)); alpha >= 0)
                PutAlpha(x, y, color, uint32_t(alpha));
    };
    // Columns between the core's sides have no horizontal distance from it, so the middle of
    // each row lies at one distance: one span of one alpha.
    const int32_t midA = std::max(x0, core.left), midB = std::min(x1, core.right);
    for (int32_t y = y0; y <= y1; ++y) {
        if (midA > midB) {
            pixels(y, x0, x1);
            continue;
        }
        pixels(y, x0, midA - 1);
        if (int64_t alpha = alphaAt(CoreDist2(core, midA, y)); alpha >= 0) {
            UseOpColor((color & 0x00FFFFFF) | uint32_t(alpha) << 24);
            WriteSpan(y, midA, midB);
        }
        pixels(y, midB + 1, x1);
    }
}

MRESULT CDrawI::OnDwCir(void* param)
{
    auto* c = static_cast<const MSGS_DrawWideCircle*>(param);
    if (!c || !RadiusOk(c->r))
        return 0;
    if (!RadiusOk(c->halfWidth))
        return 0;
    RECT core { c->cx, c->cy, c->cx, c->cy };
    AARing(core, c->r, c->halfWidth > 0 ? c->halfWidth : 0.5, m_lineColor, false);
    return 0;
}

MRESULT CDrawI::OnFCirAA(void* param)
{
    auto* c = static_cast<const MSGS_DrawCircle*>(param);
    if (!c || !RadiusOk(c->r))
        return 0;
    RECT core { c->cx, c->cy, c->cx, c->cy };
    AARing(core, c->r + 1.5, 0, m_fillColor, true);
    return 0;
}

// The wide arc: the ring's pixels whose angle (counter-clockwise on the screen) lies from the
// start to the end angle; edge alphas do not take the colour's alpha, inner pixels are opaque.
MRESULT CDrawI::OnDwArc(void* param)
{
    auto* arc = static_cast<const MSGS_DrawWideArc*>(param);
    if (!arc || !RadiusOk(arc->r) || !RadiusOk(arc->halfWidth) || !std::isfinite(arc->start) || !std::isfinite(arc->end))
        return 0;
    double start = std::fmod(arc->start, 2 * kPi);
    if (start < 0)
        start += 2 * kPi;
    double end = arc->end - (arc->start - start);
    if (end < start)
        end += 2 * kPi;
    double h = arc->halfWidth > 0 ? arc->halfWidth : 0.5;
    double ro = arc->r + h, ri = arc->r - h;
    int64_t reach = int64_t(std::ceil(ro + 1.5));
    int32_t x0 = int32_t(std::max<int64_t>(arc->cx - reach, 0));
    int32_t x1 = int32_t(std::min<int64_t>(arc->cx + reach, Width() - 1));
    int32_t y0 = int32_t(std::max<int64_t>(arc->cy - reach, 0));
    int32_t y1 = int32_t(std::min<int64_t>(arc->cy + reach, Height() - 1));
    uint32_t color = m_lineColor;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            double dx = x - arc->cx, dy = y - arc->cy;
            double d2 = dx * dx + dy * dy;
            if ((ri - 0.5 > 0 && d2 < (ri - 0.5) * (ri - 0.5)) || d2 >= (ro + 0.5) * (ro + 0.5))
                continue;
            double ang = std::atan2(-dy, dx);
            if (ang < 0)
                ang += 2 * kPi;
            if (ang < start)
                ang += 2 * kPi;
            if (ang > end)
                continue;
            double alpha = 255;
            if (ri + 0.5 > 0 && d2 < (ri + 0.5) * (ri + 0.5))
                alpha = (std::sqrt(d2) - ri) * 2 * 127 + 127;
            else if (d2 > (ro - 0.5) * (ro - 0.5))
                alpha = (ro - std::sqrt(d2)) * 2 * 127 + 127;
            PutAlpha(x, y, color, RoundAlpha(std::min(alpha, 255.0)));
        }
    }
    return 0;
}

// One-pixel rounded outline: a midpoint walk writes two points per corner per step; then the
// straight runs. Some pixels are written by both an arc and a run.
MRESULT CDrawI::OnDrRect(void* param)
{
    auto* rec = static_cast<const MSGS_DrawRndRect*>(param);
    if (!rec)
        return 0;
    RECT r { rec->left, rec->top, rec->right, rec->bottom };
    int32_t p = rec->radius;
    if (!FitRadius(r, p))
        return OnDRect(&r);
    m_src = reinterpret_cast<const uint8_t*>(&m_lineColor);
    const POINT tl { r.left + p, r.top + p }, tr { r.right - p, r.top + p };
    const POINT bl { r.left + p, r.bottom - p }, br { r.right - p, r.bottom - p };
    for (MidpointWalk w(p); w.y > w.x; w.Step()) {
        int32_t x = w.x, y = w.y;
        PutPixel(br.x + x, br.y + y); PutPixel(br.x + y, br.y + x);
        PutPixel(tr.x + x, tr.y - y); PutPixel(tr.x + y, tr.y - x);
        PutPixel(bl.x - x, bl.y + y); PutPixel(bl.x - y, bl.y + x);
        PutPixel(tl.x - x, tl.y - y); PutPixel(tl.x - y, tl.y - x);
    }
    if (tl.x != tr.x) {
        WriteRun(false, r.top, r.left + p + 1, r.right - p);
        WriteRun(false, r.bottom, r.left + p + 1, r.right - p);
    }
    if (tl.y != bl.y) {
        WriteRun(true, r.left, r.top + p + 1, r.bottom - p);
        WriteRun(true, r.right, r.top + p + 1, r.bottom - p);
    }
    return 0;
}

// The filled shape, row by row, walked as the filled circle is, so that every row is written
// once: the corner rows reach out to the corner arcs, the rows between the corners are full.
MRESULT CDrawI::OnFrRect(void* param)
{
    auto* rec = static_cast<const MSGS_DrawRndRect*>(param);
    if (!rec)
        return 0;
    RECT r { rec->left, rec->top, rec->right, rec->bottom };
    int32_t p = rec->radius;
    if (!FitRadius(r, p))
        return OnFRect(&r);
    m_src = reinterpret_cast<const uint8_t*>(&m_fillColor);
    const int32_t top = r.top + p, bottom = r.bottom - p, left = r.left + p, right = r.right - p;
    for (MidpointWalk w(p); w.y >= w.x; w.Step()) {
        WriteSpan(top - w.x, left - w.y, right + w.y);
        if (bottom + w.x != top - w.x)
            WriteSpan(bottom + w.x, left - w.y, right + w.y);
        if (w.d >= 0 && w.x != w.y) {
            WriteSpan(top - w.y, left - w.x, right + w.x);
            WriteSpan(bottom + w.y, left - w.x, right + w.x);
        }
    }
    for (int32_t row = std::max(top + 1, int32_t(0)); row <= std::min(bottom - 1, Height() - 1); ++row)
        WriteSpan(row, r.left, r.right);
    return 0;
}

MRESULT CDrawI::OnDwrRect(void* param)
{
    auto* rec = static_cast<const MSGS_DrawWideRndRect*>(param);
    if (!rec)
        return 0;
    RECT r { rec->left, rec->top, rec->right, rec->bottom };
    int32_t p = rec->radius;
    if (!FitRadius(r, p))
        return OnDRect(&r);
    RECT core { r.left + p, r.top + p, r.right - p, r.bottom - p };
    AARing(core, p, rec->halfWidth > 0 ? rec->halfWidth : 0.5, m_lineColor, false);
    return 0;
}

// The fill's edge lies on the rectangle's border (a disc of radius p + 0.5 around the core),
// so the straight sides are solid and only the corners ramp.
MRESULT CDrawI::OnFrRectAA(void* param)
{
    auto* rec = static_cast<const MSGS_DrawRndRectAA*>(param);
    if (!rec)
        return 0;
    RECT r { rec->left, rec->top, rec->right, rec->bottom };
    int32_t p = rec->radius;
    if (!FitRadius(r, p))
        return OnFRect(&r);
    // With an outline the fill is inset by one pixel on every side.
    RECT core { r.left + p, r.top + p, r.right - p, r.bottom - p };
    AARing(core, p + 0.5 - (rec->outline ? 1 : 0), 0, m_fillColor, true);
    if (rec->outline) {
        MSGS_DrawWideRndRect outline { r.left, r.top, r.right, r.bottom, rec->radius, rec->halfWidth };
        OnDwrRect(&outline);
    }
    return 0;
}

// One row of coverage in mode 1, as the kernel blends it: full coverage stores the colour,
// none leaves the pixel as it is.
void CDrawI::GlyphRow(uint8_t* p, const uint8_t* cov, int32_t n)
{
    if (m_recolor || m_mask || m_noBlend) {
        for (int32_t i = 0; i < n; ++i, p += 4) {
            m_opColor = (m_textColor & 0x00FFFFFF) | (uint32_t(cov[i]) << 24);
            BlendPixel(p);
        }
        return;
    }
    ActiveSpanKernels().blendCoverage(reinterpret_cast<uint32_t*>(p), cov, size_t(n), m_textColor);
}

// Coverage bytes in the text colour; the colour's own alpha is not used. Mode 1 for the call.
MRESULT CDrawI::OnDAlphaGlyph(void* param)
{
    auto* g = static_cast<const MSGS_DrawGlyph*>(param);
    // Coverage is one byte a pixel: a row shorter than the glyph (a 1-bit bitmap handed on
    // unconverted) is refused rather than read past its end. A negative pitch walks rows stored
    // bottom up, as FreeType may hand them.
    if (!g || !g->coverage || g->rows < 1 || g->columns < 1 || std::abs(int64_t(g->pitch)) < g->columns)
        return 0;
    if (g->x > Width() || g->y > Height() || int64_t(g->x) + g->columns < 0 ||
        int64_t(g->y) + g->rows < 0)
        return 0;
    uint32_t savedMode = m_mode;
    m_mode = DRAWMODE_OVER;
    UseOpColor(m_textColor & 0x00FFFFFF);
    int32_t r0 = std::max(0, -g->y), r1 = std::min(g->rows, Height() - g->y);
    int32_t c0 = std::max(0, -g->x), c1 = std::min(g->columns, Width() - g->x);
    // A glyph that the clip lets through whole needs no test per row.
    bool unclipped = c0 < c1 && r0 < r1 && m_clip->IsRectInside(RECT { g->x + c0, g->y + r0, g->x + c1 - 1, g->y + r1 - 1 });
    for (int32_t row = r0; row < r1; ++row) {
        const uint8_t* cov = g->coverage + int64_t(row) * g->pitch;
        int32_t y = g->y + row;
        if (c0 < c1 && !m_dashPeriod && (unclipped || m_clip->IsSpanInside(y, g->x + c0, g->x + c1 - 1))) {
            GlyphRow(PixelAddress(g->x + c0, y), cov + c0, c1 - c0);
            continue;
        }
        for (int32_t c = c0; c < c1; ++c) {
            m_opColor = (m_textColor & 0x00FFFFFF) | (uint32_t(cov[c]) << 24);
            PutPixel(g->x + c, y);
        }
    }
    m_mode = savedMode;
    return 0;
}

MRESULT CDrawI::OnDwPath(void* param)
{
    auto* rec = static_cast<const MSGS_DrawWidePath*>(param);
    if (!rec || !rec->points || rec->count < 2 || !m_abfr)
        return 0;
    MSGS_AbfrWidePath path { this, rec->points, rec->count, rec->halfWidth };
    m_abfr->Msg(ABFR_WIDE_PATH, &path);
    return 0;
}
