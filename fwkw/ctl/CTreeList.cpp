/*
 * Paints a tree's visible rows and turns the mouse into hovering, opening, selecting and
 * scrolling. The mouse handler finds the item under the pointer, changes the shared hover,
 * selection, open or top row state and asks for a repaint. The next paint settles the row height,
 * the top row and the scroll bar before it draws, and records the rows it drew for TREE_DRAWN_ROW.
 * A click acts when the button is released, not when it is pressed.
 */
#include "fwkw/ctl/CTreeList.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/ctl/WheelStep.h"
#include "fwkw/sdk/IDraw.h"

#include <algorithm>

namespace {

constexpr uint32_t COLOR_TREE_FILL = 118;
constexpr uint32_t COLOR_ITEM_TEXT = 119;
constexpr uint32_t RSC_NEST_PLUS = 28;   // "nestp.png"
constexpr uint32_t RSC_NEST_MINUS = 29;  // "nestm.png"
constexpr uint32_t RSC_MARK_ITEM = 44;   // "markitem.png"
constexpr int32_t INDENT = 20;

IMObject* RscImage(uint32_t item)
{
    return reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(item)));
}

void Copy(IMObject* draw, IMObject* image, int32_t x, int32_t y)
{
    // A missing image is left out and the rest of the row still painted.
    if (!image)
        return;
    MSGS_DrawCopy copy { image, x, y };
    draw->Msg(DRAW_COPY, &copy);
}

} // namespace

IControl* MakeTreeList(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CTreeList(parent, id, loc))->AsControl();
}

IControl* MakeTreeList(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeTreeList);
}

CTreeList::CTreeList(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CTreeBase(parent, id, loc, CTRLLOC { LOC_RIGHT, 0, 0, 0, 0, 20 })
{
}

// The selection mark stands at a fixed place, while the other parts move right with the level and
// with each image present. With the client area at 0, a level 2 item starts at 64; its text is
// there without images, at 84 after an expander and at 104 after an icon as well.
void CTreeList::PaintRow(IMObject* draw, const Item& item, int32_t number, const RECT& row)
{
    const RECT inset { row.left + 2, row.top + 2, row.right - 2, row.bottom - 2 };
    if (number == m_hover) {
        MSGS_DrawRndFrame frame { &inset, 0xFFFFC0A8, 0xFFFFE4D4, 6, 1 };
        draw->Msg(DRAW_F_RND_FRAME, &frame);
    }
    if (number == m_selection)
        Copy(draw, RscImage(RSC_MARK_ITEM), inset.left + 4, inset.top + 6);
    int32_t x = m_client.left + 24 + INDENT * static_cast<int32_t>(item.level);
    if (item.hasChildren) {
        Copy(draw, RscImage(item.open ? RSC_NEST_MINUS : RSC_NEST_PLUS), x, row.bottom - 16);
        x += 20;
    }
    if (item.icon) {
        Copy(draw, item.icon, x, row.bottom - 16);
        x += 20;
    }
    CtlPaint::Text(draw, COLOR_ITEM_TEXT, x, row.bottom - 4, item.text.c_str());
}

MRESULT CTreeList::OnDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        // The order matters: the row height decides how many rows fit, that decides whether a bar
        // is needed and how far the top row may go, and UpdateScrollBar passes the result on.
        MeasureRowHeight();
        m_scrollNeeded = NeedsScrollBar();
        m_topRow = m_scrollNeeded ? std::clamp(m_topRow, 0, MaxTop()) : 0;
        if (m_scrollPending)
            UpdateScrollBar();
        const RECT r = m_rect;
        CtlPaint::Fill(draw, COLOR_TREE_FILL, r);
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip = r;
        draw->Msg(CLIP_RECT, &clip);
        m_drawn.clear();
        RECT row { m_client.left, m_client.top, m_client.right, m_client.top + m_rowHeight };
        // Only whole rows are painted. With the bottom at 104, the client top at 0 and rows of 20,
        // the fifth row ends at 100 and is the last.
        for (int32_t k = m_topRow; k < VisibleCount() && row.bottom <= r.bottom - 4; ++k) {
            const int32_t n = Shown(k);
            PaintRow(draw, m_items[static_cast<size_t>(n)], n, row);
            m_drawn.push_back({ n, row });
            row.top += m_rowHeight;
            row.bottom += m_rowHeight;
        }
        draw->Msg(CLIP_POP, nullptr);
        // The bar is shown or hidden before DrawChildren, so this same paint already follows the
        // new state.
        SendMsg(m_scroll, CTL_SHOW, MsgParam(m_scrollNeeded ? 1 : 0));
        if (m_scrollNeeded) {
            RECT area = r;
            Msg(CTL_RESIZE, &area);
        }
        DrawChildren();
        CtlPaint::Frame(draw, m_frameStyle, r);
    }
    // Sent after the block, when the image lock has been given up.
    Msg(CTL_REFRESH, nullptr);
    return 0;
}

// The active strip is 36 wide and starts 4 left of the image. With the client area at 0, a level 1
// item has its image at 44 and reacts from 40 to 75.
bool CTreeList::OnExpander(int32_t item, int32_t x) const
{
    const Item& it = m_items[static_cast<size_t>(item)];
    if (!it.hasChildren)
        return false;
    const int32_t left = m_client.left + INDENT * static_cast<int32_t>(it.level) + 20;
    return x >= left && x < left + 36;
}

MRESULT CTreeList::OnMouseEvent(const MOUSEPKT* pkt)
{
    if (!pkt || !m_visible)
        return 0;
    // TREE_SELECTED may lead its receiver to release the tree, and the cursor call still follows.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    m_hover = -1;
    // The wheel names no item, so scrolling also clears the hover.
    const int32_t item = pkt->event == MOUSE_WHEEL ? -1 : ItemAt(pkt->x, pkt->y);
    m_hover = item;
    switch (pkt->event) {
    case MOUSE_WHEEL:
        Scroll(WheelStep(*pkt));
        SetCursorArrow();
        return 1;
    case MOUSE_MOVE:
    case MOUSE_LEFT_DRAG:
        Repaint();
        break;
    case MOUSE_LEFT_DOWN:
        // With the mouse grabbed, the release arrives even when the pointer has left the tree;
        // ItemAt then gives -1 and the click does nothing.
        if (item >= 0)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        break;
    case MOUSE_LEFT_UP:
        // The grab is given up before the item is looked at, so a release outside the rows ends it
        // too.
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        if (item < 0)
            break;
        if (OnExpander(item, pkt->x)) {
            Toggle(item);
        } else {
            // The new selection is in place before the message goes out, so a receiver asking for
            // it gets this item. Clicking the selected item again sends the message again.
            m_selection = item;
            Repaint();
            NotifyItem(TREE_SELECTED, item);
        }
        break;
    default:
        break;
    }
    SetCursorArrow();
    return 0;
}
