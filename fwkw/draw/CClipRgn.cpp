/*
 * Keeps the rule table and the level counter behind a drawing context's clip. Each added rule is
 * stamped with the current level, which lets a pop find what to remove by comparing levels from
 * the end of the table. Rectangles are stored as they come, while polygons are first turned into
 * stencils that the table then owns. A resize cuts the table down to rule 0 and resets the level.
 */
#include "fwkw/draw/CClipRgn.h"

IMObject* MakeClipRgn()
{
    return new CClipRgn;
}

CClipRgn::CClipRgn()
{
    m_rules[0] = Rule { nullptr, RECT { 0, 0, 0, 0 }, 0, false };
}

CClipRgn::~CClipRgn()
{
    while (m_count > 1)
        DropLastRule();
}

MRESULT CClipRgn::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CLIP_RESIZE:
        return OnResize(param);
    case CLIP_IS_PT_INSIDE:
        return OnIsPtInside(param);
    case CLIP_PUSH:
        ++m_level;
        return 0;
    case CLIP_POP:
        return OnPop();
    case CLIP_RECT:
        return OnRect(param, false);
    case CLIP_RMV_RECT:
        return OnRect(param, true);
    case CLIP_POLY:
        return OnPoly(param, false);
    case CLIP_RMV_POLY:
        return OnPoly(param, true);
    case CLIP_POLY_POLY:
        return OnPolyPoly(param, false);
    case CLIP_RMV_POLY_POLY:
        return OnPolyPoly(param, true);
    case CLIP_GET_AREA:
        return reinterpret_cast<MRESULT>(&m_rules[0].rect);
    default:
        return 0;
    }
}

// The answer errs towards false: an exclusion that merely touches the box fails it, and so does a
// stencil, even one far from the box.
bool CClipRgn::IsRectInside(const RECT& box) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        const Rule& r = m_rules[i];
        if (r.stencil)
            return false;
        if (!r.exclude) {
            if (box.left < r.rect.left || box.right > r.rect.right || box.top < r.rect.top ||
                box.bottom > r.rect.bottom)
                return false;
        } else if (box.right >= r.rect.left && box.left <= r.rect.right && box.bottom >= r.rect.top &&
                   box.top <= r.rect.bottom) {
            return false;
        }
    }
    return true;
}

// Takes over the caller's reference to the stencil whether or not the rule is stored, so callers
// must not release it afterwards.
bool CClipRgn::AddRule(const RECT* rect, bool exclude, CStencil* stencil)
{
    if (!rect || m_count >= kMaxRules) {
        if (stencil)
            stencil->Release();
        return false;
    }
    m_rules[m_count++] = Rule { stencil, *rect, m_level, exclude };
    return true;
}

void CClipRgn::DropLastRule()
{
    Rule& r = m_rules[--m_count];
    if (r.stencil)
        r.stencil->Release();
    r.stencil = nullptr;
}

MRESULT CClipRgn::OnResize(void* param)
{
    auto* size = static_cast<const MSGS_ClipSize*>(param);
    while (m_count > 1)
        DropLastRule();
    m_level = 0;
    // Edges are inclusive: 640 by 480 gives 0..639 and 0..479, and a width of 0 gives a right edge
    // of -1, which no point passes.
    if (size)
        m_rules[0].rect = RECT { 0, 0, int32_t(size->width) - 1, int32_t(size->height) - 1 };
    return 0;
}

MRESULT CClipRgn::OnIsPtInside(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    return pt && IsPtInside(pt->x, pt->y);
}

// Removes every rule added since the matching push, never rule 0. A pop without a push
// leaves the level at 0.
MRESULT CClipRgn::OnPop()
{
    // Levels never fall along the table, so the scan can stop at the first lower one: with rules
    // at levels 0, 1, 2, 2 and m_level 2, two are dropped and m_level becomes 1.
    while (m_count >= 2 && m_rules[m_count - 1].level >= m_level)
        DropLastRule();
    if (m_level > 0)
        --m_level;
    return 0;
}

MRESULT CClipRgn::OnRect(void* param, bool exclude)
{
    AddRule(static_cast<const RECT*>(param), exclude, nullptr);
    return 0;
}

MRESULT CClipRgn::OnPoly(void* param, bool exclude)
{
    auto* rec = static_cast<const MSGS_ClipPoly*>(param);
    if (!rec)
        return 0;
    auto* stencil = static_cast<CStencil*>(MakeStencilPoly(&m_rules[0].rect, rec->points, rec->count));
    // Without a stencil no rule is added and the clip stays as it was.
    if (stencil)
        AddRule(&stencil->Area(), exclude, stencil);
    return 0;
}

MRESULT CClipRgn::OnPolyPoly(void* param, bool exclude)
{
    auto* rec = static_cast<const MSGS_ClipPolyPoly*>(param);
    if (!rec)
        return 0;
    auto* stencil = static_cast<CStencil*>(
        MakeStencilPolyPoly(&m_rules[0].rect, rec->points, rec->counts, rec->polygons));
    if (stencil)
        AddRule(&stencil->Area(), exclude, stencil);
    return 0;
}
