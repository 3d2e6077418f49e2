#include "fwkw/draw/CDrawI.h"

#include "fwkw/draw/DrawMath.h"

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
    if (m_mode != DRAWMODE_FADE && !m_recolor && !m_mask && (m_src[3] == 255 || m_noBlend)) {
        uint32_t word;
        std::memcpy(&word, m_src, 4);
        auto* w = reinterpret_cast<uint32_t*>(p);
        std::fill(w, w + (b - a + 1), word);
        return;
    }
    for (int32_t x = a; x <= b; ++x, p += 4)
        BlendPixel(p);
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
