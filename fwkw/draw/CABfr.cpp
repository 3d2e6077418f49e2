#include "fwkw/draw/CABfr.h"

#include "fwkc/object/SysMem.h"
#include "fwkw/draw/DrawMath.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// A buffer above this many bytes is refused: the segment is clipped to the target first, so
// only a target of more than 256 MiB pixels could ask for it.
static constexpr uint64_t kMaxBufferBytes = uint64_t(1) << 28;

IMObject* MakeABfr()
{
    return new CABfr;
}

CABfr::~CABfr()
{
    SysMemFree(m_bytes);
    if (m_pen)
        m_pen->Release();
}

MRESULT CABfr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case ABFR_CLEAR:
        return OnClear(param);
    case ABFR_PEN_H_WIDTH:
        return OnPenHWidth(param);
    case ABFR_WIDE_PATH:
        return OnWidePath(param);
    case ABFR_XFR:
        return OnXfr(param);
    default:
        return 0;
    }
}

bool CABfr::Clear(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_x = x;
    m_y = y;
    m_width = std::max(width, int32_t(0));
    m_height = std::max(height, int32_t(0));
    m_stride = m_width;
    uint64_t n = uint64_t(m_width) * uint64_t(m_height);
    if (n > kMaxBufferBytes) {
        m_width = m_height = m_stride = 0;
        return false;
    }
    if (m_bytes && n <= m_capacity) {
        std::memset(m_bytes, 0, m_capacity);
        return true;
    }
    auto* grown = static_cast<uint8_t*>(SysMemResize(m_bytes, size_t(n)));
    if (!grown) {
        // The old block stays with the buffer; nothing is drawn this time.
        m_width = m_height = m_stride = 0;
        return false;
    }
    m_bytes = grown;
    m_capacity = uint32_t(n);
    std::memset(m_bytes, 0, size_t(n));
    return true;
}

MRESULT CABfr::OnClear(void* param)
{
    auto* rec = static_cast<const MSGS_AbfrClear*>(param);
    if (rec)
        Clear(rec->x, rec->y, rec->width, rec->height);
    return 0;
}

void CABfr::SelectPen(uint32_t halfWidth)
{
    if (m_pen && m_pen->HalfWidth() == halfWidth)
        return;
    if (m_pen)
        m_pen->Release();
    m_pen = static_cast<CPenAA*>(MakePenAA(halfWidth));
    m_penSize = m_pen->Size();
    m_penHalfWidth = int32_t(m_pen->HalfWidth());
    m_penMask = m_pen->Mask();
}

MRESULT CABfr::OnPenHWidth(void* param)
{
    SelectPen(uint32_t(ParamValue(param)));
    return 0;
}

// Mask rows and columns outside the buffer are skipped with their buffer pixels.
void CABfr::Stamp(int32_t x, int32_t y, uint32_t coverage)
{
    if (!m_penMask || !m_bytes)
        return;
    int64_t left = int64_t(x) - m_penHalfWidth - m_x;
    int64_t top = int64_t(y) - m_penHalfWidth - m_y;
    int64_t i0 = std::max<int64_t>(0, -top), i1 = std::min<int64_t>(m_penSize, m_height - top);
    int64_t j0 = std::max<int64_t>(0, -left), j1 = std::min<int64_t>(m_penSize, m_width - left);
    for (int64_t i = i0; i < i1; ++i) {
        const uint8_t* mask = m_penMask + i * m_penSize;
        uint8_t* dst = m_bytes + (top + i) * m_stride + left;
        for (int64_t j = j0; j < j1; ++j) {
            uint32_t c = Div255(mask[j] * coverage) & 0xFF;
            dst[j] = uint8_t(dst[j] + Div255(c * (255 - dst[j])));
        }
    }
}

// Each stamp's position is computed from its step number (the same stamps as stepping the
// walk), and only the steps whose major coordinate can reach the buffer are visited.
void CABfr::WalkSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    int64_t r = m_penHalfWidth;
    auto stamp = [&](int64_t px, int64_t py, uint32_t c) {
        if (px + r < m_x || px - r >= int64_t(m_x) + m_width || py + r < m_y ||
            py - r >= int64_t(m_y) + m_height)
            return;
        Stamp(int32_t(px), int32_t(py), c);
    };
    bool xMajor = adx > ady || (adx == ady && adx != 0);
    int64_t start = xMajor ? x1 : y1;
    int32_t dir = xMajor ? sx : sy;
    int64_t lo = (xMajor ? m_x : m_y) - r - 1, hi = (xMajor ? int64_t(m_x) + m_width : int64_t(m_y) + m_height) + r;
    auto steps = [&](int64_t first, int64_t last, auto&& visit) {
        StepsWithin(start, dir, lo, hi, first, last);
        for (int64_t j = first; j <= last; ++j)
            visit(j);
    };
    if (adx > ady && dy == 0) {
        steps(1, adx, [&](int64_t j) { stamp(x1 + sx * j, y1, 255); });
    } else if (adx > ady) {
        uint64_t step = (uint64_t(ady) << 16) / uint64_t(adx);
        stamp(x1, y1, 255);
        steps(1, adx - 1, [&](int64_t j) {
            uint64_t e = uint64_t(j) * step;
            int64_t y = y1 + sy * int64_t(e >> 16);
            uint32_t w = uint32_t(e >> 8) & 255;
            stamp(x1 + sx * j, y, 255 - w);
            stamp(x1 + sx * j, y + sy, w);
        });
        stamp(x2, y2, 255);
    } else if (adx == ady) {
        // A segment of length 0 stamps once, one step along the diagonal.
        steps(1, adx ? adx : 1, [&](int64_t j) { stamp(x1 + sx * j, y1 + sy * j, 255); });
    } else if (adx == 0) {
        steps(1, ady, [&](int64_t j) { stamp(x1, y1 + sy * j, 255); });
    } else {
        uint64_t step = (uint64_t(adx) << 16) / uint64_t(ady);
        stamp(x1, y1, 255);
        steps(1, ady - 1, [&](int64_t j) {
            uint64_t e = 0x7FFF + uint64_t(j) * step;
            int64_t x = x1 + sx * int64_t(e >> 16);
            uint32_t w = uint32_t(e >> 8) & 255;
            stamp(x, y1 + sy * j, 255 - w);
            stamp(x + sx, y1 + sy * j, w);
        });
        stamp(x2, y2, 255);
    }
}

// Blends the coverage into the target in its line colour, through the glyph blender.
MRESULT CABfr::OnXfr(void* param)
{
    auto* target = static_cast<IMObject*>(param);
    if (!target || !m_bytes || m_width <= 0 || m_height <= 0)
        return 0;
    MRESULT savedText = target->Msg(DRAW_GET_T_COLOR, nullptr);
    target->Msg(DRAW_T_COLOR, MsgParam(uintptr_t(target->Msg(DRAW_GET_L_COLOR, nullptr))));
    MSGS_DrawGlyph glyph { m_x, m_y, m_height, m_width, m_stride, m_bytes };
    target->Msg(DRAW_D_ALPHA_GLYPH, &glyph);
    target->Msg(DRAW_T_COLOR, MsgParam(uintptr_t(savedText)));
    return 0;
}

// Each segment is blended on its own, so joints receive the coverage of both segments. The
// buffer covers the segment's rectangle clipped to the target's pixels (coverage outside them
// could never be drawn), so far-away end points or wide pens never ask for a huge buffer and
// every stamp touches at most the image.
MRESULT CABfr::OnWidePath(void* param)
{
    auto* rec = static_cast<const MSGS_AbfrWidePath*>(param);
    if (!rec || !rec->target || !rec->points)
        return 0;
    SelectPen(uint32_t(std::max(rec->halfWidth, int32_t(0))));
    if (rec->count < 2)
        return 0;
    auto* info = reinterpret_cast<const DRAW_PIXEL_INFO*>(rec->target->Msg(DRAW_GET_PIXEL_INFO, nullptr));
    if (!info)
        return 0;
    int64_t r = m_penHalfWidth;
    for (int32_t i = 1; i < rec->count; ++i) {
        const POINT& a = rec->points[i - 1];
        const POINT& b = rec->points[i];
        int64_t left = std::max<int64_t>(std::min(a.x, b.x) - r, 0);
        int64_t top = std::max<int64_t>(std::min(a.y, b.y) - r, 0);
        int64_t right = std::min<int64_t>(std::max(a.x, b.x) + r, int64_t(info->width) - 1);
        int64_t bottom = std::min<int64_t>(std::max(a.y, b.y) + r, int64_t(info->height) - 1);
        if (left > right || top > bottom)
            continue;
        if (!Clear(int32_t(left), int32_t(top), int32_t(right - left + 1), int32_t(bottom - top + 1)))
            continue;
        WalkSegment(a.x, a.y, b.x, b.y);
        OnXfr(rec->target);
    }
    return 0;
}
