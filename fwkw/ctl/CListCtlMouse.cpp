// CListCtl's mouse: press and drag select, a reorder drag moves the selected item, the release
// tells a click, a double click tells itself once, and the wheel scrolls as far as the bar does.

#include "fwkw/ctl/CListCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/INameTree.h"
#include "fwkw/ctl/WheelStep.h"

#include <algorithm>

int32_t CListCtl::IndexAt(int32_t x, int32_t y) const
{
    // A pointer held outside the rows (the mouse is captured) names no item.
    const RECT area = RowArea();
    if (x < area.left || y < area.top || x > area.right || y > area.bottom)
        return -1;
    const int32_t row = (y - area.top) / m_rowHeight;
    int32_t index = m_topRow + row;
    if (Columns()) {
        const int32_t per = RowsPerColumn();
        if (row >= per)
            return -1;
        index = m_topRow + (x - area.left) / m_columnWidth * per + row;
    }
    return index < Count() ? index : -1;
}

MRESULT CListCtl::OnMouseEvent(const MOUSEPKT* pkt)
{
    if (!pkt || !m_visible)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    m_mouse = { pkt->x, pkt->y };
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        Track(pkt);
        break;
    case MOUSE_LEFT_DRAG:
        Track(pkt);
        break;
    case MOUSE_LEFT_UP:
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        if (m_clickArmed)
            Notify(LI_CLICKED, static_cast<uint32_t>(m_selection));
        else
            m_clickArmed = true;
        break;
    case MOUSE_WHEEL:
        // Taken (1): the wheel does not go on to the parent.
        Scroll(WheelStep(*pkt));
        GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
        return 1;
    case MOUSE_LEFT_DOUBLE:
        // The release that follows tells no click.
        m_clickArmed = false;
        Notify(LI_DOUBLE_CLICKED, static_cast<uint32_t>(m_selection));
        return 0;
    default:
        return 0;
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

void CListCtl::Track(const MOUSEPKT* pkt)
{
    const int32_t index = IndexAt(pkt->x, pkt->y);
    if (index < 0 || index == m_selection)
        return;
    if (pkt->event == MOUSE_LEFT_DRAG && m_reorder && static_cast<uint32_t>(m_selection) < m_count) {
        MSGS_NlMoveItem move { static_cast<uint32_t>(m_selection), static_cast<uint32_t>(index) };
        if (m_store->Msg(NL_IX_MOVE_ITEM, &move) && std::max(move.from, move.to) < m_icons.size()) {
            auto from = m_icons.begin() + move.from, to = m_icons.begin() + move.to;
            if (from < to)
                std::rotate(from, from + 1, to + 1);
            else
                std::rotate(to, from, from + 1);
        }
        m_selection = index;
        AutoScroll();
    }
    m_selection = index;
    Msg(CTL_DRAW, nullptr);
}

void CListCtl::AutoScroll()
{
    const auto drawn = static_cast<int32_t>(m_drawn.size());
    if (m_selection == m_topRow && m_topRow >= 1) {
        --m_topRow;
        m_mouse.y += m_rowHeight;
    } else if (m_selection >= m_topRow + drawn - 1 && m_selection < Count() - 1 && m_topRow < MaxTop()) {
        ++m_topRow;
        m_mouse.y -= m_rowHeight;
    } else {
        return;
    }
    MSGS_WinMgrCtlPt to { this, &m_mouse };
    GPSend(GP_WINMGR, WINMGR_SET_CSR_POSN, &to);
    m_scrollPending = true;
}

void CListCtl::Scroll(int32_t steps)
{
    // Columns scroll by whole columns; the view stops where the scroll bar's end shows it.
    const int32_t step = Columns() ? RowsPerColumn() : 1;
    const int32_t top = std::clamp(m_topRow + steps * step, 0, MaxTop());
    if (top == m_topRow)
        return;
    m_topRow = top;
    m_scrollPending = true;
    Msg(CTL_DRAW, nullptr);
}
