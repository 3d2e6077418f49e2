// The control base's passes over the tree: layout from the location rule, resize, hit test,
// show and draw.

#include "fwkw/ctl/CControl.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <vector>

MRESULT CControl::OnRelayout(void*)
{
    m_layout = m_rect;
    // A copy is passed because LocateRect writes m_rect while it shrinks the area; with m_rect
    // itself as the area, docking would spoil the new rectangle.
    RECT area = m_layout;
    return Msg(CTL_RESIZE, &area);
}

MRESULT CControl::OnResize(void* param)
{
    auto* area = static_cast<RECT*>(param);
    // Returning before CTL_LOCATE means a hidden docked control takes no space from its siblings.
    if (!m_visible || !area)
        return 0;
    // Fetched before locating, since DockSize may measure text with this context.
    if (m_parent)
        m_draw = reinterpret_cast<IMObject*>(m_parent->Msg(CTL_GET_DRAW, nullptr));
    Msg(CTL_LOCATE, area);
    // Docked children shrink the layout rectangle in turn: creation order is docking order.
    ForEachChild([&](IMObject* child) { child->Msg(CTL_RESIZE, &m_layout); });
    m_laidOut = true;
    return 0;
}

// The thickness of a docked control: the rule's own size, or else the text height plus 9, so a
// height of 16 gives 25. Without a drawing context it is 20.
uint32_t CControl::DockSize()
{
    if (m_loc.size)
        return m_loc.size;
    IMObject* draw = Draw();
    if (!draw)
        return 20;
    CtlPaint::UsePromptText(this);
    return static_cast<uint32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr) + 9);
}

MRESULT CControl::OnLocate(void* param)
{
    auto* area = static_cast<RECT*>(param);
    if (!area)
        return 0;
    // LocateRect cuts docked strips out of the area, so the original is kept for the style
    // manager's inset.
    const RECT given = *area;
    LocateRect(*area);
    if (m_styledLoc) {
        MSGS_UIRectLoc inset { this, &m_rect, &given };
        GPSend(GP_UISTYLE_MGR, UI_SAFE_INSET_LOC, &inset);
    }
    // Copied after the inset, so that children are placed inside the adjusted rectangle.
    m_client = m_rect;
    m_layout = m_rect;
    return 0;
}

namespace {

// Non-negative coordinates count from the base's left or top edge, negative ones back from its
// right or bottom edge.
RECT FromEdges(const CTRLLOC& loc, const RECT& base)
{
    // With a base from 10 to 410, x1 = 5 gives 15 and x2 = -5 gives 405.
    RECT r { int32_t(loc.x1), int32_t(loc.y1), int32_t(loc.x2), int32_t(loc.y2) };
    r.left += r.left < 0 ? base.right : base.left;
    r.right += r.right < 0 ? base.right : base.left;
    r.top += r.top < 0 ? base.bottom : base.top;
    r.bottom += r.bottom < 0 ? base.bottom : base.top;
    return r;
}

} // namespace

void CControl::LocateRect(RECT& a)
{
    const uint32_t s = DockSize();
    const auto si = static_cast<int32_t>(s);
    CTRLLOC& loc = m_loc;
    // A coordinate of -1 means one dock size from its partner, and the result is written back to
    // the rule. With s = 20, x1 = 100 makes x2 120. If both are -1, x1 becomes -21 and x2 stays
    // -1, a strip of 20 at the far edge.
    if (loc.x1 == -1.0f)
        loc.x1 = loc.x2 - float(s);
    if (loc.x2 == -1.0f)
        loc.x2 = loc.x1 + float(s);
    if (loc.y1 == -1.0f)
        loc.y1 = loc.y2 - float(s);
    if (loc.y2 == -1.0f)
        loc.y2 = loc.y1 + float(s);
    RECT& r = m_rect;
    auto parentClient = [this]() {
        // Without a parent the rectangle is all zeros, so negative coordinates stay negative.
        auto* c = m_parent ? reinterpret_cast<const RECT*>(m_parent->Msg(CTL_GET_CLIENT_RECT, nullptr)) : nullptr;
        return c ? *c : RECT {};
    };
    switch (loc.type) {
    case LOC_ALL: r = a; break;
    case LOC_LEFT:
        // The strip is cut from the caller's area with one unit left as a gap: from left = 0 and a
        // size of 20 the control spans 0 to 20 and the next starts at 21.
        r = { a.left, a.top, a.left + si, a.bottom };
        a.left += si + 1;
        break;
    case LOC_TOP:
        r = { a.left, a.top, a.right, a.top + si };
        a.top += si + 1;
        break;
    case LOC_RIGHT:
        r = { a.right - si, a.top, a.right, a.bottom };
        a.right -= si + 1;
        break;
    case LOC_BOTTOM:
        r = { a.left, a.bottom - si, a.right, a.bottom };
        a.bottom -= si + 1;
        break;
    case LOC_CENTERED: {
        auto w = int32_t(loc.x2), h = int32_t(loc.y2);
        // An area from 0 to 400 and a width of 100 give 150 to 250. If the box would start below
        // 0, that axis takes the whole area instead.
        r.left = a.left + (a.right - w - a.left) / 2;
        r.right = r.left + w;
        r.top = a.top + (a.bottom - h - a.top) / 2;
        r.bottom = r.top + h;
        if (r.left < 0) {
            r.left = a.left;
            r.right = a.right;
        }
        if (r.top < 0) {
            r.top = a.top;
            r.bottom = a.bottom;
        }
        break;
    }
    case LOC_PARENT: r = FromEdges(loc, parentClient()); break;
    case LOC_SCALED: {
        float w = float(a.right - a.left), h = float(a.bottom - a.top);
        // Coordinates are ten-thousandths of the area: from 100 to 500, x1 = 2500 gives 200.
        r.left = int32_t(float(a.left) + loc.x1 * w / 10000.0f);
        r.right = int32_t(float(a.left) + loc.x2 * w / 10000.0f);
        r.top = int32_t(float(a.top) + loc.y1 * h / 10000.0f);
        r.bottom = int32_t(float(a.top) + loc.y2 * h / 10000.0f);
        break;
    }
    case LOC_ABSOLUTE: {
        RECT c = parentClient();
        r = { int32_t(loc.x1), int32_t(loc.y1), int32_t(loc.x2), int32_t(loc.y2) };
        // Unlike FromEdges, non-negative values are used as they are, without adding the parent's
        // left or top.
        if (r.left < 0)
            r.left += c.right;
        if (r.right < 0)
            r.right += c.right;
        if (r.top < 0)
            r.top += c.bottom;
        if (r.bottom < 0)
            r.bottom += c.bottom;
        break;
    }
    case LOC_ARECT: r = FromEdges(loc, a); break;
    default: break;  // an unknown type keeps the previous rectangle
    }
}

MRESULT CControl::OnFindXY(void* param)
{
    auto* pt = static_cast<const POINT*>(param);
    // A hidden control hides its whole subtree from the hit test.
    if (!m_visible || !pt)
        return 0;
    std::vector<IMObject*> children;
    ForEachChild([&](IMObject* child) { children.push_back(child); });
    // Later children lie above earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (MRESULT hit = (*it)->Msg(CTL_FIND_XY, param))
            return hit;
    }
    // Tested after the children, so a child that sticks out of this rectangle can still be hit.
    // The right and bottom edges are outside.
    if (pt->x >= m_rect.left && pt->x < m_rect.right && pt->y >= m_rect.top && pt->y < m_rect.bottom)
        return reinterpret_cast<MRESULT>(this);
    return 0;
}

MRESULT CControl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    // The lock lasts until the function returns and so covers the children's drawing.
    CtlPaint::ImageLock lock(draw);
    DrawChildren();
    return 0;
}

MRESULT CControl::OnShow(void* param)
{
    const bool show = param != nullptr;
    // An unchanged state ends the pass here, so the children are not visited.
    if (m_visible == show)
        return 0;
    m_visible = show;
    // The children take the same state, so one that was hidden on its own appears with its parent.
    // Showing does no layout: a control not yet laid out stays unpainted.
    ForEachChild([&](IMObject* child) { child->Msg(CTL_SHOW, param); });
    if (show)
        Msg(CTL_DRAW, nullptr);
    return 0;
}
