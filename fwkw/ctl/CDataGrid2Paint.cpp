// Painting of the grid: the background through the style manager, every visible cell inside
// the viewport (the control less its scroll bars), the outline, then the edit tool and the bars.

#include "fwkw/ctl/CDataGrid2.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"

namespace {

// Palette entries and colours of the cells.
constexpr uint32_t COLOR_CELL = 118;
constexpr uint32_t COLOR_READ_ONLY = 49;
constexpr uint32_t COLOR_DELETE_ONLY = 335;
constexpr uint32_t COLOR_GREY = 0xFFE8E8E8;
constexpr uint32_t COLOR_TEXT = 0xFF000000;
constexpr uint32_t COLOR_LINE = 0xFF000000;
constexpr uint32_t COLOR_SWATCH_FRAME = 0xFF343434;
constexpr uint32_t COLOR_SWATCH_FILL = 0xFFFFC0A8;
// Images of the built-in resources: the group expander closed and open, the edit icon.
constexpr uint32_t RSC_GRID_NEST_PLUS = 28;
constexpr uint32_t RSC_GRID_NEST_MINUS = 29;
constexpr uint32_t RSC_EDIT_ICON = 42;
// Indent per group level: a level 2 cell's content starts 2 * 18 + 4 = 40 to the right of its left
// edge.
constexpr int32_t GRID_LEVEL_INDENT = 18;
constexpr int32_t GRID_TEXT_INSET = 4;
constexpr int32_t EXPANDER = 18;
constexpr int32_t SWATCH = 24;

IMObject* GridRscImage(uint32_t item)
{
    return reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(item)));
}

// An image the resource manager doesn't return is skipped, and the rest of the cell is still
// painted.
void CopyImage(IMObject* draw, uint32_t item, int32_t x, int32_t y)
{
    if (IMObject* image = GridRscImage(item)) {
        MSGS_DrawCopy copy { image, x, y };
        draw->Msg(DRAW_COPY, &copy);
    }
}

void Line(IMObject* draw, int32_t x0, int32_t y, int32_t x1)
{
    draw->Msg(DRAW_L_COLOR, MsgParam(COLOR_LINE));
    MSGS_DrawLine line { x0, y, x1, y };
    draw->Msg(DRAW_D_LINE_P, &line);
}

// Pushes the clip state before narrowing it, so each call needs a CLIP_POP from the caller.
void ClipTo(IMObject* draw, const RECT& r)
{
    draw->Msg(CLIP_PUSH, nullptr);
    RECT copy = r;
    draw->Msg(CLIP_RECT, &copy);
}

} // namespace

// Reads the bar rectangles and flags that AdjustScrollBars sets, so the layout has to be current.
// With a right edge of 400 the vertical bar starts at 381 and the viewport ends at 380.
RECT CDataGrid2::Viewport() const
{
    RECT v = m_rect;
    if (m_needsV)
        v.right = m_vBarRect.left - 1;
    if (m_needsH)
        v.bottom = m_hBarRect.top - 1;
    return v;
}

MRESULT CDataGrid2::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    RECT whole = m_rect;
    draw->Msg(DRAW_RESTORE_RECT_EX, &whole);
    MSGS_UISetup setup { this, UIS_DATA_GRID };
    GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup);
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    if (m_rows == 0 || m_cols == 0)
        return 0;
    // The layout below messages the scroll bars and the edit tool, so the grid's own drawing is
    // switched off until it is done.
    Msg(CTL_CAN_DRAW, MsgParam(0));
    UpdItemRects();
    Msg(CTL_CAN_DRAW, MsgParam(1));
    // Tests the size of both edge arrays through the last cell; CellBox and the row loop index
    // them without a check of their own.
    if (!Laid(m_rows - 1, m_cols - 1))
        return 0;
    const RECT view = Viewport();
    m_layout = view;
    ClipTo(draw, view);
    auto paintRow = [&](uint32_t r) {
        const DGITEM& header = m_cells[size_t(r) * m_cols];
        if (!(header.flags & DG2F_VISIBLE))
            return;
        for (uint32_t c = 0; c < m_cols; ++c) {
            uint32_t covered = 0;
            const RECT box = CellBox(r, c, covered);
            // A cell whose bottom passes the viewport's is left out whole, while a column cut by
            // the left or right edge is painted and clipped.
            if (box.bottom > view.bottom || box.right < view.left || box.left > view.right)
                continue;
            // Stores the scrolled rectangle and the covered flag in the cell, which DrawItem
            // reads. Cells skipped above keep the rectangle of an earlier call.
            DGITEM& cell = Place(r, c);
            // One pixel more at the top, because DrawItem puts the upper group line at cell.top -
            // 1.
            ClipTo(draw, { cell.left, cell.top - 1, cell.right, cell.bottom });
            DrawItem(draw, cell, c, header);
            draw->Msg(CLIP_POP, nullptr);
        }
    };
    // The frozen header row, then the rows from the first that reaches into the viewport to the
    // last that starts in it.
    if (m_frozen)
        paintRow(0);
    // The start is found by binary search on the row edges. With rows 20 high from 0, no frozen
    // header and an offset of 50, the search value is 49, the first edge beyond it is 60, and
    // painting starts at row 2 (40 to 60).
    for (uint32_t r = FirstRowBelow(view.top - 1); r < m_rows && m_rowTop[r] - m_vOffset <= view.bottom; ++r)
        paintRow(r);
    draw->Msg(CLIP_POP, nullptr);
    uint32_t covered = 0;
    // The outline ends at the last row's scrolled bottom when the rows don't fill the control,
    // else at the control's edge. The covered result is not used here.
    RECT outline { m_rect.left, m_rect.top, m_rect.right, std::min(CellBox(m_rows - 1, 0, covered).bottom, m_rect.bottom) };
    if (m_needsH)
        outline.bottom = std::min(outline.bottom, m_hBarRect.top - 2);
    if (m_needsV)
        outline.right = std::min(outline.right, m_vBarRect.left - 2);
    GPSend(GP_UISTYLE_MGR, UI_SET_ITEM_PARAM, &outline);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(CTRL_BACKGROUND));
    // The parameter pointed to a local rectangle, so it is cleared before this method returns.
    GPSend(GP_UISTYLE_MGR, UI_SET_ITEM_PARAM, nullptr);
    // Comes after the cells: DrawItem leaves the cell being edited blank, and the tool fills that
    // place.
    if (m_tool)
        m_tool->Msg(CTL_DRAW, nullptr);
    if (m_needsH)
        m_hBar->Msg(CTL_CHANGED, nullptr);
    if (m_needsV)
        m_vBar->Msg(CTL_CHANGED, nullptr);
    return 0;
}

// Expects a cell that Place has just updated. The text position x moves right past each part
// drawn: at left 0 and level 1 it starts at 22, goes to 40 after an expander and to 68 after a
// swatch.
void CDataGrid2::DrawItem(IMObject* draw, DGITEM& cell, uint32_t col, const DGITEM& rowHeader)
{
    // A covered cell lies at least partly under a frozen header. Skipping it lets the header row
    // be painted first without being painted over.
    if ((cell.flags & DG2F_EDITING) || cell.covered)
        return;
    if (cell.right < m_rect.left || cell.left > m_rect.right || cell.bottom < m_rect.top || cell.top > m_rect.bottom)
        return;
    const RECT box { cell.left, cell.top, cell.right, cell.bottom };
    uint32_t background = COLOR_CELL;
    // The first match wins: an alert colour stored in the cell, then delete-only, grey and
    // read-only.
    if (cell.alert)
        background = cell.alert;
    else if (cell.flags & DG2F_DELONLY_BKGND)
        background = COLOR_DELETE_ONLY;
    else if (cell.flags & DG2F_GREY)
        background = COLOR_GREY;
    else if (cell.flags & DG2F_RDONLY_BKGND)
        background = COLOR_READ_ONLY;
    CtlPaint::Fill(draw, background, box);
    int32_t x = cell.left + int32_t(cell.level) * GRID_LEVEL_INDENT + GRID_TEXT_INSET;
    if (col == 0 && (rowHeader.flags & DG2F_HAS_NESTED)) {
        CopyImage(draw, (rowHeader.flags & DG2F_OPEN) ? RSC_GRID_NEST_MINUS : RSC_GRID_NEST_PLUS, x, cell.bottom - EXPANDER);
        x += EXPANDER;
    }
    if (cell.flags & (DG2F_COLOR_SAMPLE | DG2F_EDIT_ICON)) {
        DrawSwatch(draw, cell, x);
        x += SWATCH + 4;
    }
    // Kept in the cell as the place where its text starts, after indent, expander and swatch.
    cell.textX = x;
    if (!cell.Empty()) {
        CtlPaint::UsePromptText(this);
        CtlPaint::Text(draw, COLOR_TEXT, x, cell.bottom - 6, cell.Text());
    }
    CtlPaint::Frame(draw, 1, box);
    // Group lines come from the row header's flags, so they run through every painted column; they
    // go on after the frame so that it doesn't hide them.
    if (rowHeader.flags & (DG2F_DIVIDER_BELOW | DG2F_LEVEL_END))
        Line(draw, cell.left, cell.bottom - 1, cell.right);
    if (rowHeader.flags & (DG2F_DIVIDER_ABOVE | DG2F_OPEN_LINE))
        Line(draw, cell.left, cell.top - 1, cell.right);
}

void CDataGrid2::DrawSwatch(IMObject* draw, DGITEM& cell, int32_t x)
{
    const RECT box { x, cell.top + 3, x + SWATCH, cell.bottom - 3 };
    uint32_t fill = COLOR_SWATCH_FILL;
    // Only a non-empty colour sample takes its fill from the cell's text; a cell with just the
    // edit icon gets the default fill.
    IStr* str = (cell.flags & DG2F_COLOR_SAMPLE) && !cell.Empty() ? cell.Str() : nullptr;
    if (str) {
        uint32_t value = 0;
        // The scan position belongs to the string object, so it is reset to read the number from
        // the start on each paint.
        str->Msg(STR_SCAN_RESET, nullptr);
        str->Msg(STR_SCAN_U_INT, &value);
        fill = value;
    }
    MSGS_DrawRndFrame frame { &box, COLOR_SWATCH_FRAME, fill, 6, 2 };
    draw->Msg(DRAW_F_RND_FRAME, &frame);
    CopyImage(draw, RSC_EDIT_ICON, box.left + 4, cell.top + (cell.bottom - 16 - cell.top) / 2 + 3);
}
