// The grid under the mouse and the keyboard: hit tests, the wheel, group expanders, column edges
// dragged, reports of swatches and right clicks, and cells edited in place by a text edit tool.
//
// Every notification may come back into the grid: an owner may empty, refill or release it
// while hearing DG2_CHANGED or DG2_MOUSE_NOTIFY. So the grid holds itself around them, clears its
// own edit state before it tells, and finds cells again by row and column afterwards.

#include "fwkw/ctl/CDataGrid2.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/WheelStep.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ITextEditTool.h"

#include <algorithm>

namespace {

constexpr int32_t EDGE_SLACK = 2;
constexpr int32_t MIN_COLUMN = 16;
constexpr int32_t LEVEL_INDENT = 18;
constexpr int32_t TEXT_INSET = 4;
constexpr int32_t SWATCH_HIT = 24;
constexpr uint32_t KEY_TAB = 9;
constexpr uint32_t KEY_RETURN = 13;
constexpr uint32_t KEY_UP = 0xF001;
constexpr uint32_t KEY_DOWN = 0xF002;

void SetCursor(uint32_t id)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(id));
}

} // namespace

void CDataGrid2::DoRepaint()
{
    m_repaintWanted = false;
    Repaint();
}

MRESULT CDataGrid2::ToolClipped(unsigned int msg, void* param)
{
    if (!m_tool)
        return 0;
    // The tool may end the editing from inside (Return): it holds itself, the grid holds the tool.
    Ref<IMObject> tool = Ref<IMObject>::Retain(m_tool);
    IMObject* draw = PaintContext();
    if (draw) {
        // Push and pop must pair up, so that the viewport clip ends with this call. Without a
        // paint context the message reaches the tool unclipped.
        draw->Msg(CLIP_PUSH, nullptr);
        RECT view = Viewport();
        draw->Msg(CLIP_RECT, &view);
    }
    MRESULT r = tool->Msg(msg, param);
    if (draw)
        draw->Msg(CLIP_POP, nullptr);
    return r;
}

void CDataGrid2::NotifyCell(unsigned int msg, uint32_t row, uint32_t col)
{
    if (!m_notify)
        return;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    MSGS_DG2Notify packet { AsControl(), row, col };
    m_notify->Msg(msg, &packet);
}

// Takes the whole edit state into locals before releasing or notifying, so a call that comes back
// here finds no edit and returns at the first test. No text is copied back, since the tool works
// on the cell's own string. DG2_CHANGED goes out last, and only if a tool was there and the text
// was edited.
void CDataGrid2::EndEditing()
{
    if (!m_tool && m_editRow < 0)
        return;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    IMObject* tool = std::exchange(m_tool, nullptr);
    const int32_t row = std::exchange(m_editRow, -1);
    const int32_t col = std::exchange(m_editCol, -1);
    const bool changed = std::exchange(m_textChanged, false);
    if (DGITEM* cell = row >= 0 ? Cell(uint32_t(row), uint32_t(col)) : nullptr)
        cell->flags &= ~DG2F_EDITING;
    if (tool)
        tool->Release();
    if (tool && changed)
        NotifyCell(DG2_CHANGED, uint32_t(row), uint32_t(col));
}

// Ends the old edit, then starts one on the given cell if its flags allow. The owner may change
// the grid in EndEditing or during the focus change, so the cell is looked up after each of them
// and no pointer is carried across.
void CDataGrid2::SelectItem(uint32_t row, uint32_t col)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    m_repaintWanted = true;
    DGITEM* cell = Cell(row, col);
    if (!cell)
        return;
    // Tested before the read-only flag, so a cell with both still notifies.
    if (cell->flags & DG2F_NOTIFY_ONLY) {
        NotifyCell(DG2_CHANGED, row, col);
        return;
    }
    if (cell->flags & DG2F_READ_ONLY)
        return;
    // The focus first: taking it from another control must not end the edit about to start.
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
    cell = Cell(row, col);
    // A tool at this point means the focus change already led to another edit, which is left in
    // place.
    if (!cell || m_tool)
        return;
    m_tool = MakeTextEditTool(AsControl(), cell->Str());
    if (!m_tool)
        return;
    // Marked only once a tool exists, so a failed creation leaves no cell flagged as being edited.
    cell->flags |= DG2F_EDITING;
    m_editRow = int32_t(row);
    m_editCol = int32_t(col);
    m_textChanged = false;
    PlaceTool();
    if (m_tool)
        m_tool->Msg(CTL_GAIN_FOCUS, nullptr);
}

MRESULT CDataGrid2::OnSelectItem(void* param)
{
    auto* p = static_cast<const MSGS_DG2CellFlag*>(param);
    if (!p || !Cell(p->row, p->col))
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const bool all = p->on != 0;
    m_curRow = int32_t(p->row);
    m_curCol = int32_t(p->col);
    SelectItem(p->row, p->col);
    if (all && m_tool)
        m_tool->Msg(CTL_TOOL_SEL_ALL, nullptr);
    DoRepaint();
    return 0;
}

// Reports the text typed so far while the edit stays open. m_textChanged is kept, so EndEditing
// reports the cell once more.
MRESULT CDataGrid2::OnChangeNotify()
{
    if (m_tool && m_textChanged)
        NotifyCell(DG2_CHANGED, uint32_t(m_editRow), uint32_t(m_editCol));
    return 0;
}

// Walks the flat cell array from the edited cell. With 3 columns, cell (1, 2) is entry 5: a step
// of 1 goes to 8, the cell (2, 2) below, or with m_tabAlongRow to 6, the cell (2, 0) that starts
// the next row. Cells that cannot be edited and rows without DG2F_VISIBLE are skipped. At either
// end the walk stops without wrapping, and the current edit stays open.
void CDataGrid2::TabNextItem(int32_t step)
{
    if (m_editRow < 0 || m_cols == 0)
        return;
    const int64_t total = int64_t(m_rows) * m_cols;
    const int64_t stride = m_tabAlongRow ? 1 : int64_t(m_cols);
    for (int64_t i = int64_t(m_editRow) * m_cols + m_editCol + step * stride; i >= 0 && i < total; i += step * stride) {
        const DGITEM& cell = m_cells[size_t(i)];
        const DGITEM& head = m_cells[size_t(i / m_cols) * m_cols];
        if ((cell.flags & (DG2F_READ_ONLY | DG2F_NOTIFY_ONLY)) || !(head.flags & DG2F_VISIBLE))
            continue;
        // The loop must end here: SelectItem can notify the owner, after which cell, head and
        // total may no longer fit the grid.
        SelectItem(uint32_t(i / m_cols), uint32_t(i % m_cols));
        break;
    }
    DoRepaint();
}

MRESULT CDataGrid2::OnKey(void* param)
{
    if (!m_tool)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const auto key = static_cast<uint32_t>(ParamValue(param));
    switch (key) {
    case KEY_DOWN: TabNextItem(1); return 1;
    case KEY_UP: TabNextItem(-1); return 1;
    case KEY_TAB: TabNextItem(GPSend(GP_WINMGR, WINMGR_IS_SHIFT) ? -1 : 1); return 1;
    case KEY_RETURN: {
        Ref<IMObject> tool = Ref<IMObject>::Retain(m_tool);
        return tool->Msg(CTL_KEY, param);
    }
    default: return ToolClipped(CTL_KEY, param);
    }
}

MRESULT CDataGrid2::OnToolEnd(void*)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    // The focus change may already have ended the edit through OnLoseFocus; this call then finds
    // nothing left and returns.
    EndEditing();
    DoRepaint();
    return 0;
}

MRESULT CDataGrid2::OnLoseFocus(void* param)
{
    CControl::Msg(CTL_LOSE_FOCUS, param);
    // During closing the edit is left alone: OnDlgEnd reports a pending change itself, and the
    // destructor releases the tool.
    if (m_closing)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    DoRepaint();
    return 0;
}

MRESULT CDataGrid2::OnDlgEnd(void* param)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Set before the owner hears of the change, so that a focus loss during that call does not end
    // the edit.
    m_closing = true;
    if (m_tool && m_textChanged)
        NotifyCell(DG2_CHANGED, uint32_t(m_editRow), uint32_t(m_editCol));
    return CControl::Msg(DLG_END, param);
}

// Leaves its answer in m_curRow, m_curCol and m_edgeHit. On a miss the first two keep their old
// values, so they count as a hit only when the result is true.
bool CDataGrid2::FindItem(int32_t x, int32_t y)
{
    m_edgeHit = false;
    if (m_rows == 0 || !Laid(m_rows - 1, m_cols - 1))
        return false;
    // A row whose header spans y; within it, a column whose right edge is within 2 pixels
    // (an edge) or that spans x.
    auto inRow = [&](uint32_t r) {
        uint32_t covered = 0;
        const RECT h = CellBox(r, 0, covered);
        if (!(h.top < y && y < h.bottom))
            return false;
        // The leftmost match wins. With a right edge at 100, an x of 99, 100 or 101 takes this
        // column's edge, even where the next column already spans the point. Column 0 is asked
        // first, so a frozen one comes before the columns scrolled beneath it.
        for (uint32_t c = 0; c < m_cols; ++c) {
            const RECT b = CellBox(r, c, covered);
            const bool edge = b.right - EDGE_SLACK < x && x < b.right + EDGE_SLACK;
            if (!edge && !(b.left < x && x < b.right))
                continue;
            m_edgeHit = edge && int32_t(r) != m_editRow && m_dragCol < 0;
            m_curRow = int32_t(r);
            m_curCol = int32_t(c);
            // Brings the cell's stored rectangle up to date, as MouseOnCell reads its left edge
            // next.
            Place(r, c);
            return true;
        }
        return false;
    };
    // Rows in order: a frozen header row lies over the rows scrolled under it.
    if (m_frozen && inRow(0))
        return true;
    const uint32_t r = FirstRowBelow(y);
    return r < m_rows && inRow(r);
}

void CDataGrid2::Report(MOUSEPKT* pkt)
{
    if (!m_notify)
        return;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // A report commits the edit first, as Return would.
    if (m_tool) {
        Ref<IMObject> tool = Ref<IMObject>::Retain(m_tool);
        tool->Msg(CTL_KEY, MsgParam(KEY_RETURN));
    }
    if (!m_notify)
        return;
    MSGS_DG2MouseNotify packet { AsControl(), uint32_t(m_curRow), uint32_t(m_curCol), pkt->x, pkt->y };
    m_notify->Msg(DG2_MOUSE_NOTIFY, &packet);
}

// Each drag event adds the distance since the last one. Take a column at left 120 with width 80,
// grabbed at x 200: x 230 makes it 110 wide; x 100 would make it -20, so it becomes 16 and m_dragX
// is set to 136, the edge's real place. Moving on to 150 then gives 30, with the edge under the
// pointer again.
void CDataGrid2::MoveEdge(MOUSEPKT* pkt)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    bool handled = true;
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        EndEditing();
        m_dragCol = m_curCol;
        m_dragX = pkt->x;
        // Held while dragging, so that a release outside the grid still ends the drag.
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        break;
    case MOUSE_LEFT_DRAG: {
        EndEditing();
        // The column may be gone since the press, and then the drag has nothing to size.
        DGITEM* head = m_dragCol >= 0 && Cell(0, uint32_t(m_dragCol)) ? &Place(0, uint32_t(m_dragCol)) : nullptr;
        if (!head)
            break;
        head->width = std::min(head->width + pkt->x - m_dragX, DG2_MAX_SIZE);
        m_dragX = pkt->x;
        if (head->width < MIN_COLUMN) {
            head->width = MIN_COLUMN;
            m_dragX = head->left + MIN_COLUMN;
        }
        Relayout(false);
        break;
    }
    case MOUSE_LEFT_UP:
        EndEditing();
        if (m_dragCol >= 0)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        m_dragCol = -1;
        break;
    default: handled = false; break;
    }
    if (handled || m_repaintWanted)
        DoRepaint();
    SetCursor(WINMGR_CURSOR_LEFT_RIGHT);
}

void CDataGrid2::MouseEdit(MOUSEPKT* pkt)
{
    const uint32_t row = uint32_t(m_curRow), col = uint32_t(m_curCol);
    DGITEM* cell = Cell(row, col);
    if (!cell)
        return;
    if (pkt->event == MOUSE_LEFT_DOWN) {
        if (cell->flags & DG2F_READ_ONLY) {
            if (cell->flags & DG2F_NOTIFY_ONLY)
                NotifyCell(DG2_CHANGED, row, col);
            return;
        }
        SelectItem(row, col);
    }
    // The press that opened the edit is passed on to the new tool as well. Row and column are
    // compared because the cell pointer may be stale after SelectItem.
    if (m_tool && int32_t(row) == m_editRow && int32_t(col) == m_editCol) {
        ToolClipped(CTL_MOUSE_EVENT, pkt);
        SetCursor(WINMGR_CURSOR_IBEAM);
    }
}

// Targets are tried in a fixed order: icon, column edge, group expander, then the cell itself. An
// icon that reaches into the edge's slack therefore wins over a drag.
void CDataGrid2::MouseOnCell(MOUSEPKT* pkt)
{
    if (!FindItem(pkt->x, pkt->y))
        return;
    DGITEM* cell = Cell(uint32_t(m_curRow), uint32_t(m_curCol));
    // A cell at left 10 and level 2 has its icon at 10 + 36 + 4 = 50, and presses from 50 to 73
    // count as on it.
    const int32_t iconLeft = cell->left + int32_t(cell->level) * LEVEL_INDENT + TEXT_INSET;
    if (pkt->event == MOUSE_LEFT_DOWN && (cell->flags & (DG2F_COLOR_SAMPLE | DG2F_EDIT_ICON)) && pkt->x >= iconLeft
        && pkt->x < iconLeft + SWATCH_HIT) {
        Report(pkt);
        return;
    }
    if (m_edgeHit) {
        MoveEdge(pkt);
        return;
    }
    DGITEM& head = m_cells[size_t(m_curRow) * m_cols];
    // textX is where painting last put the text, so in column 0 a press left of it counts as one
    // on the expander.
    if (pkt->event == MOUSE_LEFT_DOWN && m_curCol == 0 && pkt->x < cell->textX && (head.flags & DG2F_HAS_NESTED)) {
        head.flags ^= DG2F_OPEN;
        Relayout();
        UpdItemRects();
        DoRepaint();
        return;
    }
    MouseEdit(pkt);
    if (m_repaintWanted)
        DoRepaint();
}

MRESULT CDataGrid2::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt || !m_visible)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (pkt->event == MOUSE_LEAVE) {
        GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE, nullptr);
        if (m_repaintWanted) {
            if (m_tool)
                m_tool->Msg(CTL_LOSE_FOCUS, nullptr);
            DoRepaint();
        }
        return 0;
    }
    SetCursor(WINMGR_CURSOR_ARROW);
    if (pkt->event == MOUSE_LEFT_DOWN)
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, this);
    switch (pkt->event) {
    case MOUSE_WHEEL:
        // One step per event, the way every list and tree turns.
        SetSBOfstV(m_vPos + WheelStep(*pkt));
        Scrolled();
        DoRepaint();
        return 1;  // used: the wheel goes no further up
    case MOUSE_RIGHT_DOWN: Report(pkt); return 0;
    default: break;
    }
    // A drag comes before the bars and cells, so it goes on while the pointer is over them.
    if (m_dragCol >= 0) {
        MoveEdge(pkt);
        return 0;
    }
    for (IMObject* bar : { m_hBar, m_vBar }) {
        const RECT& r = bar == m_hBar ? m_hBarRect : m_vBarRect;
        MSGS_SvcInsideRect inside { pkt->x, pkt->y, &r };
        // A bar the content does not need takes no mouse events, whatever its rectangle still
        // says.
        if (Needed(bar) && GPSend(GP_SERVICES, SVC_INSIDE_RECT, &inside)) {
            bar->Msg(CTL_MOUSE_EVENT, pkt);
            return 0;
        }
    }
    MouseOnCell(pkt);
    return 0;
}
