/*
 * Builds and combines one-bit masks that tell which pixels of an area are inside. Rectangles and
 * polygons are both cut into horizontal spans, which AddSpan trims to the area and writes as set
 * or cleared bits according to m_set, so that flag has to be chosen before any shape is drawn.
 * Another stencil is combined bit by bit instead, without spans. When the mask was refused or
 * could not be allocated, m_bits is null and these operations leave the stencil unchanged.
 */
#include "fwkw/draw/CStencil.h"

#include "fwkc/object/SysMem.h"

#include <algorithm>
#include <cstring>

// A mask above this many pixels (a 16k x 16k area) is refused rather than allocated.
static constexpr uint64_t kMaxStencilPixels = uint64_t(1) << 28;

// Differences of two 32-bit coordinates can need 33 bits; clamping keeps a far-away edge on its
// own side of the area, where a plain cast could wrap it to the other.
static int32_t ClampToInt(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

IMObject* MakeStencilPoly(const RECT* area, const POINT* points, unsigned int count)
{
    return MakeStencilPolyPoly(area, points, &count, 1);
}

IMObject* MakeStencilPolyPoly(const RECT* area, const POINT* points, const unsigned int* counts,
                              unsigned int polygons)
{
    if (!area)
        return nullptr;
    auto* stencil = new CStencil(*area);
    // The mask starts all clear, so only pixels covered by the polygons end up inside.
    stencil->SetAdding(true);
    stencil->CalcPolySpans(points, counts, polygons);
    return stencil;
}

CStencil::CStencil(const RECT& area)
{
    Resize(area);
}

CStencil::~CStencil()
{
    SysMemFree(m_bits);
}

void CStencil::Resize(const RECT& area)
{
    SysMemFree(m_bits);
    m_bits = nullptr;
    m_byteSize = 0;
    m_rect = area;
    // Both borders belong to the area, hence the + 1: left 0 and right 9 make 10 columns. A
    // reversed rectangle gives 0 and so no mask.
    int64_t w = int64_t(area.right) - area.left + 1;
    int64_t h = int64_t(area.bottom) - area.top + 1;
    m_width = w > 0 ? int32_t(std::min<int64_t>(w, INT32_MAX)) : 0;
    m_height = h > 0 ? int32_t(std::min<int64_t>(h, INT32_MAX)) : 0;
    uint64_t pixels = uint64_t(m_width) * uint64_t(m_height);
    if (pixels == 0 || pixels > kMaxStencilPixels)
        return;
    // Rows follow each other without padding and only the total is rounded up to a byte: 10 x 3
    // pixels are 30 bits, so 4 bytes.
    m_byteSize = uint32_t((pixels + 7) / 8);
    m_bits = static_cast<uint8_t*>(SysMemAlloc(m_byteSize));
    if (m_bits)
        std::memset(m_bits, 0, m_byteSize);
    else
        m_byteSize = 0;
}

MRESULT CStencil::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CLIP_IS_PT_INSIDE:
        return OnIsPtInside(param);
    case CLIP_RECT:
        return OnRect(param, true);
    case CLIP_RMV_RECT:
        return OnRect(param, false);
    case CLIP_POLY:
        return OnPoly(param, true);
    case CLIP_RMV_POLY:
        return OnPoly(param, false);
    case CLIP_POLY_POLY:
        return OnPolyPoly(param, true);
    case CLIP_RMV_POLY_POLY:
        return OnPolyPoly(param, false);
    case CLIP_GET_AREA:
        // The caller gets a pointer to the member itself, valid only while the stencil lives.
        return reinterpret_cast<MRESULT>(&m_rect);
    case CLIP_SET_ALL:
        return OnSetAll(param);
    case CLIP_STENCIL:
        return OnStencil(param, true);
    case CLIP_RMV_STENCIL:
        return OnStencil(param, false);
    default:
        return 0;
    }
}

MRESULT CStencil::OnIsPtInside(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    return pt && IsInside(pt->x, pt->y);
}

MRESULT CStencil::OnRect(void* param, bool set)
{
    m_set = set;
    CalcRectSpans(static_cast<const RECT*>(param));
    return 0;
}

MRESULT CStencil::OnPoly(void* param, bool set)
{
    auto* rec = static_cast<const MSGS_ClipPoly*>(param);
    if (!rec)
        return 0;
    m_set = set;
    CalcPolySpans(rec->points, &rec->count, 1);
    return 0;
}

MRESULT CStencil::OnPolyPoly(void* param, bool set)
{
    auto* rec = static_cast<const MSGS_ClipPolyPoly*>(param);
    if (!rec)
        return 0;
    m_set = set;
    CalcPolySpans(rec->points, rec->counts, rec->polygons);
    return 0;
}

MRESULT CStencil::OnSetAll(void* param)
{
    // This may also set the spare bits after the last pixel; IsInside never reads them, as it
    // tests the borders first.
    if (m_bits)
        std::memset(m_bits, ParamValue(param) ? 0xFF : 0, m_byteSize);
    return 0;
}

MRESULT CStencil::OnStencil(void* param, bool keep)
{
    // The cast is unchecked, so the parameter must be an IMObject pointer to a real CStencil.
    auto* other = static_cast<CStencil*>(static_cast<IMObject*>(param));
    if (!other || !m_bits || !other->m_bits || other->m_width != m_width ||
        other->m_height != m_height)
        return 0;
    // Keeping leaves the pixels set in both masks, removing leaves those set only here. Bits pair
    // up by index, which is why width and height must agree; the areas' origins play no part.
    for (uint32_t i = 0; i < m_byteSize; ++i)
        m_bits[i] &= keep ? other->m_bits[i] : uint8_t(~other->m_bits[i]);
    return 0;
}

void CStencil::CalcRectSpans(const RECT* rect)
{
    if (!rect)
        return;
    int64_t top = std::max<int64_t>(rect->top, m_rect.top);
    int64_t bottom = std::min<int64_t>(rect->bottom, m_rect.bottom);
    for (int64_t y = top; y <= bottom; ++y)
        AddSpan(int32_t(y - m_rect.top), ClampToInt(int64_t(rect->left) - m_rect.left),
                ClampToInt(int64_t(rect->right) - m_rect.left));
}

void CStencil::CalcPolySpans(const POINT* points, const uint32_t* counts, uint32_t polygons)
{
    int32_t ymin, ymax;
    if (!m_bits || !ScanCrossings::YRange(points, counts, polygons, ymin, ymax))
        return;
    int32_t first = std::max(ymin, m_rect.top);
    int32_t last = std::min(ymax, m_rect.bottom);
    for (int32_t y = first; y <= last; ++y) {
        // No width or height is passed, so Gather rejects no edge early. Crossings 3, 7, 12, 15
        // give the spans 3 to 7 and 12 to 15, ends included; an odd last crossing is dropped.
        m_cross.Gather(points, counts, polygons, y);
        for (uint32_t k = 0; k + 1 < m_cross.count; k += 2)
            AddSpan(int32_t(int64_t(y) - m_rect.top), ClampToInt(int64_t(m_cross.xs[k]) - m_rect.left),
                    ClampToInt(int64_t(m_cross.xs[k + 1]) - m_rect.left));
    }
}

// Rows and columns are counted from the stencil's own origin (the area's top left).
void CStencil::AddSpan(int32_t y, int32_t x0, int32_t x1)
{
    if (!m_bits || y < 0 || y >= m_height)
        return;
    x0 = std::max(x0, int32_t(0));
    x1 = std::min(x1, m_width - 1);
    if (x0 > x1)
        return;
    // Rows need not start on a byte, so bits are counted through the whole mask. With width 20,
    // row 1 and columns 2 to 17, index is 22 and end 38: bits 22 and 23 are written singly, 24 to
    // 31 as one byte, and 32 to 37 singly again.
    size_t index = size_t(y) * size_t(m_width) + size_t(x0);
    size_t end = size_t(y) * size_t(m_width) + size_t(x1) + 1;
    for (; index < end && (index & 7); ++index)
        m_set ? m_bits[index >> 3] |= uint8_t(1u << (index & 7))
              : m_bits[index >> 3] &= uint8_t(~(1u << (index & 7)));
    for (; index + 8 <= end; index += 8)
        m_bits[index >> 3] = m_set ? 0xFF : 0;
    for (; index < end; ++index)
        m_set ? m_bits[index >> 3] |= uint8_t(1u << (index & 7))
              : m_bits[index >> 3] &= uint8_t(~(1u << (index & 7)));
}
