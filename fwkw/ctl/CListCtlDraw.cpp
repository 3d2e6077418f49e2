// CListCtl's painting and the geometry that painting, the mouse and the scroll bar share.

#include "fwkw/ctl/CListCtl.h"

#include "fwkc/sdk/INameTree.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>

namespace {

constexpr uint32_t COLOR_LIST_FILL = 118;
constexpr uint32_t LIST_COLOR_ITEM_TEXT = 119;
constexpr uint32_t LIST_COLOR_SEL_FILL = 120;
constexpr uint32_t LIST_COLOR_SEL_TEXT = 121;
constexpr int32_t LIST_BAR_SIZE = 20;
// The layout area lies this far inside the control; the bar docks inside it.
constexpr int32_t LAYOUT_INSET = 2;
constexpr int32_t LIST_TEXT_INSET = 4;
constexpr int32_t ICON_ROOM = 24;

} // namespace

void CListCtl::MeasureRowHeight()
{
    IMObject* draw = Draw();
    if (!draw)
        return;
    CtlPaint::UsePromptText(this);
    const auto height = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr));
    // A height of 0 is ignored and the old row height stays, since RowsPerColumn divides by it.
    if (height > 0)
        m_rowHeight = height + 4;
}

RECT CListCtl::RowArea(bool bar) const
{
    RECT a = m_rect;
    // The bar costs 2 + 20 + 1 = 23: a right edge of 200 leaves the rows up to 177.
    if (bar) {
        if (Columns())
            a.bottom -= LAYOUT_INSET + LIST_BAR_SIZE + 1;
        else
            a.right -= LAYOUT_INSET + LIST_BAR_SIZE + 1;
    }
    return a;
}

int32_t CListCtl::RowsPerColumn(bool bar) const
{
    const RECT a = RowArea(bar);
    // An area 204 high with rows of 20 holds (204 - 4) / 20 = 10. The minimum of 1 also keeps
    // MaxTop and OnDraw from dividing by 0.
    return std::max(1, (a.bottom - 4 - a.top) / m_rowHeight);
}

int32_t CListCtl::VisibleColumns(bool bar) const
{
    if (!Columns())
        return 1;
    const RECT a = RowArea(bar);
    return std::max(1, (a.right - 4 - a.left) / m_columnWidth);
}

int32_t CListCtl::MaxTop() const
{
    const int32_t per = RowsPerColumn();
    if (!Columns())
        return std::max(0, Count() - per);
    // Rounded up so a part-filled column counts: 25 items at 10 a column make 3, and with 2
    // visible the last top is (3 - 2) * 10 = 10, the first item of a column.
    const int32_t columns = (Count() + per - 1) / per;
    return std::max(0, columns - VisibleColumns()) * per;
}

// The answer must not depend on m_scrollShown, or showing the bar could change it and make the bar
// come and go between paints.
bool CListCtl::NeedsScrollBar() const
{
    // Measured in the area the rows have without the bar.
    return RowsPerColumn(false) * VisibleColumns(false) < Count();
}

void CListCtl::MakeScrollBar()
{
    if (m_scroll)
        m_scroll->Release(); // the chain's reference: the bar leaves the list's children
    // The new bar starts hidden; the next paint shows it if the items overflow.
    m_scrollShown = false;
    CTRLLOC loc { Columns() ? LOC_BOTTOM : LOC_RIGHT, 0, 0, 0, 0, LIST_BAR_SIZE };
    const auto id = static_cast<unsigned int>(CDbObject::Msg(DBOBJECT_GET_ID, nullptr)) + 1;
    m_scroll = reinterpret_cast<IMObject*>(::MakeScrollBar(AsControl(), id, &loc));
    if (!m_scroll)
        return;
    m_scroll->Msg(CTL_SHOW, MsgParam(0));
    m_scroll->Msg(CTL_SET_NOTIFY, this);
}

void CListCtl::ShowScrollBar(bool show)
{
    // Set before the resize, so whatever that sets off already sees the new row area.
    m_scrollShown = show;
    SendMsg(m_scroll, CTL_SHOW, MsgParam(show ? 1 : 0));
    // Laid out again so that the bar takes its place in the layout area (or gives it back).
    RECT area = m_rect;
    Msg(CTL_RESIZE, &area);
}

void CListCtl::UpdateScrollBar()
{
    if (!m_scroll || !Drawable()) {
        m_scrollPending = true;
        return;
    }
    m_scrollPending = false;
    // The bar counts columns in column mode and rows otherwise: with 10 rows a column and a last
    // top of 20 the range is 2, and a top row of 10 is position 1.
    const int32_t per = Columns() ? RowsPerColumn() : 1;
    double range = std::max(1, MaxTop() / per);
    double pos = std::max(0, m_topRow / per);
    m_scroll->Msg(SB_SET_RANGE, &range);
    m_scroll->Msg(SB_SET_POS, &pos);
}

MRESULT CListCtl::OnScrollChange()
{
    double pos = 0;
    SendMsg(m_scroll, SB_GET_POS, &pos);
    const int32_t per = Columns() ? RowsPerColumn() : 1;
    // The reverse of UpdateScrollBar: position 1.7 is cut to 1, which at 10 rows a column gives
    // top row 10, the start of a column.
    const int32_t top = std::clamp(static_cast<int32_t>(pos) * per, 0, MaxTop());
    if (top != m_topRow) {
        m_topRow = top;
        Msg(CTL_DRAW, nullptr);
    }
    return 0;
}

MRESULT CListCtl::OnDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        CtlPaint::ImageLock lock(draw);
        // Row height and count come first, as NeedsScrollBar uses both. The top row is clamped
        // only after the bar is shown or hidden, since MaxTop depends on the room it leaves.
        MeasureRowHeight();
        m_count = static_cast<uint32_t>(m_store->Msg(NL_COUNT, nullptr));
        const bool needed = NeedsScrollBar();
        if (needed != m_scrollShown)
            ShowScrollBar(needed);
        m_topRow = needed ? std::clamp(m_topRow, 0, MaxTop()) : 0;
        if (m_scrollPending)
            UpdateScrollBar();

        const RECT r = m_rect;
        CtlPaint::Fill(draw, COLOR_LIST_FILL, r);
        // The clip keeps long texts and the cut last row inside the list; children and frame are
        // drawn after it is popped.
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip = r;
        draw->Msg(CLIP_RECT, &clip);
        m_drawn.clear();
        const RECT area = RowArea();
        const int32_t per = RowsPerColumn();
        const int32_t width = Columns() ? m_columnWidth : area.right - area.left;
        for (int32_t i = m_topRow; i < Count(); ++i) {
            // From top row 10 with 10 rows a column, item 23 has k = 13: column 1, row 3.
            const int32_t k = i - m_topRow;
            const int32_t column = Columns() ? k / per : 0;
            const int32_t row = Columns() ? k % per : k;
            RECT rowRect { area.left + column * width, area.top + row * m_rowHeight, 0, 0 };
            rowRect.right = Columns() ? rowRect.left + width - 1 : area.right;
            // The edge is inclusive: a row 20 high at top 40 ends at 59 and the next starts at 60.
            rowRect.bottom = rowRect.top + m_rowHeight - 1;
            // One column shows the row cut by the bottom edge; columns stop at the right edge.
            if (Columns() ? rowRect.left >= area.right - 2 : rowRect.top > area.bottom)
                break;
            uint32_t text = LIST_COLOR_ITEM_TEXT;
            if (i == m_selection) {
                CtlPaint::Fill(draw, LIST_COLOR_SEL_FILL, rowRect);
                text = LIST_COLOR_SEL_TEXT;
            }
            const uint32_t icon = static_cast<size_t>(i) < m_icons.size() ? m_icons[static_cast<size_t>(i)] : 0;
            const int32_t x = rowRect.left + (icon != 0 && icon != 0xFFFFFFFF ? ICON_ROOM : LIST_TEXT_INSET);
            CtlPaint::Text(draw, text, x, rowRect.bottom - 3, TextAt(i));
            m_drawn.push_back({ i, rowRect });
        }
        draw->Msg(CLIP_POP, nullptr);
        DrawChildren();
        CtlPaint::Frame(draw, m_frameStyle, r);
    }
    // The window shows its image only once nothing holds it locked.
    Msg(CTL_REFRESH, nullptr);
    return 0;
}
