#include "fwkw/draw/CDrawI.h"

#include "fwkw/draw/DrawMath.h"
#include "fwkw/draw/SpanKernels.h"

#include <algorithm>
#include <cstring>

// P: the destination pixel, S: the source, K: the same pixel of the saved copy (or null).
void CDrawI::BlendPixel(uint8_t* p)
{
    const uint8_t* s = m_src;
    const uint8_t* k = m_saved ? m_saved + (p - m_info.pixels) : nullptr;
    if (m_mode == DRAWMODE_FADE) {
        if (!k)
            return;
        uint32_t a = s[3];
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(Div255(p[c] * a + k[c] * (255 - a)));
        p[3] = AlphaOver(k[3], a);
        return;
    }
    if (!m_recolor && !m_mask && (s[3] == 255 || m_noBlend)) {
        std::memcpy(p, s, 4);
        return;
    }
    // Masking without a saved copy has no source: nothing is written.
    if (m_mask && !k)
        return;
    const uint8_t* x = m_mask ? k : s;
    uint32_t xa = x[3];
    if (m_mode == DRAWMODE_MASK) {
        if (p[3] == 0) {
            std::memset(p, 0, 4);
            return;
        }
        uint32_t a2 = Div255(xa * p[3]);
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(p[c] * a2 / p[3]);
        p[3] = uint8_t(a2);
        return;
    }
    if (m_recolor) {
        auto* a1 = reinterpret_cast<const uint8_t*>(&m_aux1);
        auto* a2 = reinterpret_cast<const uint8_t*>(&m_aux2);
        if (xa == 0)
            return;
        if (xa < 255) {
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(Div255(a1[c] * xa + p[c] * (255 - xa)));
            p[3] = AlphaOver(p[3], a1[3]);
        } else if (m_aux2 != 0) {
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(Div255(a2[c] * x[c] + a1[c] * (255 - x[c])));
            p[3] = AlphaOver(a1[3], a2[3]);
        } else {
            uint32_t word;
            std::memcpy(&word, s, 4);
            if (word == 0xFFFFFFFFu)
                return;
            uint32_t lighten = a1[0];
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(Div255(255 * lighten + p[c] * (255 - lighten)));
            p[3] = AlphaOver(p[3], lighten);
        }
        return;
    }
    for (int c = 0; c < 3; ++c)
        p[c] = uint8_t(Div255(x[c] * xa + p[c] * (255 - xa)));
    switch (m_mode) {
    case DRAWMODE_OPAQUE: p[3] = 255; break;
    case DRAWMODE_OVER: p[3] = AlphaOver(p[3], xa); break;
    case DRAWMODE_SRC_ALPHA: p[3] = uint8_t(xa); break;
    default: break;
    }
}

// Clip first, then the dash pattern (clipped pixels do not advance it), then the blend.
void CDrawI::SetPixel()
{
    if (!m_clip->IsPtInside(m_curX, m_curY))
        return;
    uint8_t* p = PixelAddress(m_curX, m_curY);
    if (!p || !m_src)
        return;
    if (m_dashPeriod) {
        if (m_dashCounter) {
            --m_dashCounter;
            return;
        }
        m_dashCounter = m_dashPeriod;
    }
    BlendPixel(p);
}

void CDrawI::WriteSpan(int32_t y, int32_t x0, int32_t x1)
{
    if (x0 > x1 || y < 0 || y >= Height())
        return;
    // The dash counter runs pixel by pixel; and spans that the clip cuts are tested per pixel.
    int32_t a = std::max(x0, int32_t(0));
    int32_t b = std::min(x1, Width() - 1);
    if (a > b || !m_src)
        return;
    if (m_dashPeriod || !m_clip->IsSpanInside(y, a, b)) {
        for (int32_t x = a; x <= b; ++x)
            PutPixel(x, y);
        return;
    }
    uint8_t* p = PixelAddress(a, y);
    m_curX = b;
    m_curY = y;
    BlendRun(p, b - a + 1, m_src, 0);
}

// Same result as BlendPixel pixel by pixel; the plain modes 0 to 3 (and above 5) go to the row
// kernels, the others pixel by pixel.
void CDrawI::BlendRun(uint8_t* p, int32_t n, const uint8_t* src, int32_t srcStep)
{
    if (m_mode == DRAWMODE_MASK && m_recolor && !m_mask && srcStep == 0 && (src[3] == 255 || src[3] == 0)) {
        // The trims' masks are mostly whole or empty: a whole mask leaves every pixel as it is
        // but those without alpha, which become 0; an empty one clears them all.
        auto* w = reinterpret_cast<uint32_t*>(p);
        for (int32_t i = 0; i < n; ++i)
            if (src[3] == 0 || w[i] >> 24 == 0)
                w[i] = 0;
        return;
    }
    if (m_mode == DRAWMODE_FADE || m_mode == DRAWMODE_MASK || m_recolor || m_mask) {
        for (int32_t i = 0; i < n; ++i, p += 4, src += srcStep) {
            m_src = src;
            BlendPixel(p);
        }
        return;
    }
    if (n <= 0)
        return;
    auto* w = reinterpret_cast<uint32_t*>(p);
    const SpanKernels& kernels = ActiveSpanKernels();
    if (srcStep == 0) {
        uint32_t color;
        std::memcpy(&color, src, 4);
        if (color >> 24 == 255 || m_noBlend)
            kernels.fill(w, size_t(n), color);
        else
            kernels.blendColor(w, size_t(n), color, AlphaRuleOfMode(m_mode));
        return;
    }
    if (m_noBlend)
        std::memmove(w, src, size_t(n) * 4);
    else
        kernels.blendPixels(w, reinterpret_cast<const uint32_t*>(src), size_t(n), AlphaRuleOfMode(m_mode));
    // The source is left on the run's last pixel, as the pixel-by-pixel path leaves it.
    m_src = src + int64_t(n - 1) * srcStep;
}

void CDrawI::WriteRun(bool vertical, int32_t fixed, int32_t from, int32_t to)
{
    if (!vertical && (from <= to || !m_dashPeriod)) {
        WriteSpan(fixed, std::min(from, to), std::max(from, to));
        return;
    }
    int32_t size = vertical ? Height() : Width();
    if (size <= 0)
        return;
    int32_t step = from <= to ? 1 : -1;
    int32_t a = step > 0 ? std::max(from, int32_t(0)) : std::min(from, size - 1);
    int32_t b = step > 0 ? std::min(to, size - 1) : std::max(to, int32_t(0));
    if ((b - a) * step < 0)
        return;
    for (int32_t i = a;; i += step) {
        vertical ? PutPixel(fixed, i) : PutPixel(i, fixed);
        if (i == b)
            break;
    }
}

void CDrawI::BlitImage(const IMGINFO* src, const RECT* srcRect, int32_t x, int32_t y)
{
    if (!src || !src->pixels || src->stride < uint64_t(src->width) * 4 ||
        uint64_t(src->stride) * src->height > src->size)
        return;
    RECT s = srcRect ? *srcRect : RECT { 0, 0, int32_t(src->width) - 1, int32_t(src->height) - 1 };
    // Source columns and rows that lie in the source and land in this image.
    int64_t left = std::max<int64_t>({ s.left, 0, int64_t(s.left) - x });
    int64_t top = std::max<int64_t>({ s.top, 0, int64_t(s.top) - y });
    int64_t right = std::min<int64_t>({ s.right, int64_t(src->width) - 1, int64_t(s.left) - x + Width() - 1 });
    int64_t bottom = std::min<int64_t>({ s.bottom, int64_t(src->height) - 1, int64_t(s.top) - y + Height() - 1 });
    if (left > right || top > bottom)
        return;
    for (int64_t sy = top; sy <= bottom; ++sy) {
        const uint8_t* row = src->pixels + (uint64_t(src->height) - 1 - uint64_t(sy)) * src->stride;
        int32_t dy = int32_t(y + (sy - s.top));
        WriteSourceRow(dy, int32_t(x + (left - s.left)), int32_t(x + (right - s.left)), row + left * 4);
    }
}

void CDrawI::WriteSourceRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* src)
{
    if (x0 > x1)
        return;
    if (!m_dashPeriod && m_clip->IsSpanInside(y, x0, x1)) {
        BlendRun(PixelAddress(x0, y), x1 - x0 + 1, src, 4);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x, src += 4) {
        m_src = src;
        PutPixel(x, y);
    }
}
