// Layout of the grid: rows visible under their open groups, the cell rectangles, scrolling by
// pixel offsets, the scroll bars and the group lines.

#include "fwkw/ctl/CDataGrid2.h"

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/ITextEditTool.h"

#include <algorithm>

namespace {

constexpr int32_t MIN_LAST_COLUMN = 60;
constexpr int32_t BAR = 19;
constexpr double PAGE_STEP = 4.0;

int32_t CeilDiv(int32_t a, int32_t b)
{
    return (a + b - 1) / b;
}

// A coordinate or count summed in 64 bits, kept within the extent the grid lays out.
int32_t Extent(int64_t v)
{
    return int32_t(std::clamp(v, -DG2_MAX_EXTENT, DG2_MAX_EXTENT));
}

} // namespace

MRESULT CDataGrid2::OnResize(void* param)
{
    auto* area = static_cast<RECT*>(param);
    if (Parent())
        m_draw = reinterpret_cast<IMObject*>(Parent()->Msg(CTL_GET_DRAW, nullptr));
    if (!m_visible || !area)
        return 0;
    Msg(CTL_LOCATE, area);
    if (m_cols > 0 && m_rows > 0) {
        int64_t sum = 0;
        for (uint32_t c = 0; c < m_cols; ++c)
            sum += m_cells[c].width;
        DGITEM& last = m_cells[m_cols - 1];
        const int64_t spare = int64_t(m_rect.right) - sum - m_rect.left;
        // The last column takes up spare width and gives it back while it stays 60 wide or more.
        if (!(spare < 1 && last.width + spare < MIN_LAST_COLUMN))
            last.width = int32_t(std::clamp(last.width + spare, int64_t(1), int64_t(DG2_MAX_SIZE)));
    }
    Relayout();
    UpdItemRects();
    m_laidOut = true;
    return 0;
}

void CDataGrid2::UpdItemRects()
{
    if (!m_layoutDirty || m_rows == 0 || m_cols == 0)
        return;
    // A column edge dragged changes no row: the rows' pass is skipped then.
    if (m_rowsDirty || m_rowTop.size() != size_t(m_rows) + 1) {
        int64_t rowUnits = 0;
        LayoutRows(rowUnits);
        m_vRange = Extent(std::max(rowUnits - 1 - (m_frozen ? 1 : 0), int64_t(0)));
        LayoutRowEdges();
        GroupLines();
        m_rowsDirty = false;
    }
    // A column spans one scroll step for every third of the grid's width it covers.
    const int32_t third = std::max(int32_t(1), (m_rect.right + 1 - m_rect.left) / 3);
    int64_t colUnits = 0;
    for (uint32_t c = 0; c < m_cols; ++c) {
        DGITEM& head = m_cells[c];
        if (head.width > third)
            head.colUnits = CeilDiv(head.width, third);
        colUnits += head.colUnits;
    }
    m_hRange = Extent(std::max(colUnits - 1 - (m_frozen ? 1 : 0), int64_t(0)));
    LayoutColumnEdges();
    m_layoutDirty = false;
    AdjustScrollBars();
    PlaceTool();
}

void CDataGrid2::LayoutRows(int64_t& rowUnits)
{
    // open[level]: rows at that level are shown; a closed row hides every deeper row below it.
    uint8_t open[DG2_MAX_LEVEL + 1];
    std::fill(std::begin(open), std::end(open), uint8_t(1));
    m_unitStart.assign(m_rows + 1, 0);
    // The scroll steps start after a frozen header row.
    const uint32_t first = m_frozen ? 1 : 0;
    for (uint32_t r = 0; r < m_rows; ++r) {
        DGITEM& h = m_cells[size_t(r) * m_cols];
        const DGITEM& n = r + 1 < m_rows ? m_cells[size_t(r + 1) * m_cols] : h;
        if (h.level < n.level) {
            h.flags |= DG2F_HAS_NESTED;
            open[n.level] = (h.flags & DG2F_OPEN) ? 1 : 0;
            if (n.level > 0 && !open[n.level - 1])
                open[n.level] = 0;
        } else {
            h.flags &= ~DG2F_HAS_NESTED;
        }
        if (open[h.level]) {
            h.flags |= DG2F_VISIBLE;
            if (h.height > m_stdHeight)
                h.rowUnits = CeilDiv(h.height, m_stdHeight);
            rowUnits += h.rowUnits;
        } else {
            h.flags &= ~DG2F_VISIBLE;
        }
        const bool counted = r >= first && (h.flags & DG2F_VISIBLE);
        m_unitStart[r + 1] = Extent(int64_t(m_unitStart[r]) + (counted ? std::max(h.rowUnits, int32_t(1)) : 0));
    }
}

// The edges of the rows and columns before scrolling; a cell's rectangle is made from them when
// it is painted, hit or asked for (Place), so that a layout costs rows + columns, not rows x
// columns.
void CDataGrid2::LayoutColumnEdges()
{
    m_colLeft.resize(size_t(m_cols) + 1);
    int64_t x = m_rect.left;
    for (uint32_t c = 0; c < m_cols; ++c) {
        m_colLeft[c] = Extent(x);
        x += m_cells[c].width;
    }
    m_colLeft[m_cols] = Extent(x);
    m_contentRight = Extent(x);
}

void CDataGrid2::LayoutRowEdges()
{
    // A row's height is its header's: every cell of a row has the same top and bottom; a hidden
    // row has no height.
    m_rowTop.resize(size_t(m_rows) + 1);
    int64_t y = m_rect.top;
    for (uint32_t r = 0; r < m_rows; ++r) {
        m_rowTop[r] = Extent(y);
        const DGITEM& h = m_cells[size_t(r) * m_cols];
        if (h.flags & DG2F_VISIBLE)
            y += h.height;
    }
    m_rowTop[m_rows] = Extent(y);
    m_contentBottom = Extent(y);
}

bool CDataGrid2::Laid(uint32_t row, uint32_t col) const
{
    return size_t(row) + 1 < m_rowTop.size() && size_t(col) + 1 < m_colLeft.size() && m_rows + 1 == m_rowTop.size()
        && m_cols + 1 == m_colLeft.size();
}

RECT CDataGrid2::CellBox(uint32_t row, uint32_t col, uint32_t& covered) const
{
    RECT r { m_colLeft[col], m_rowTop[row], m_colLeft[col + 1], m_rowTop[row + 1] };
    covered = 0;
    // With frozen headers the corner stays put, and a cell moved under the header row or
    // column is covered.
    if (!(col == 0 && m_frozen)) {
        r.left -= m_hOffset;
        r.right -= m_hOffset;
        if (m_frozen && r.left <= m_colLeft[1] - 1)
            covered = 1;
    }
    if (!(row == 0 && m_frozen)) {
        r.top -= m_vOffset;
        r.bottom -= m_vOffset;
        if (m_frozen && r.top <= m_rowTop[1] - 1)
            covered = 1;
    }
    return r;
}

DGITEM& CDataGrid2::Place(uint32_t row, uint32_t col)
{
    DGITEM& cell = m_cells[size_t(row) * m_cols + col];
    if (Laid(row, col)) {
        const RECT r = CellBox(row, col, cell.covered);
        cell.left = r.left;
        cell.top = r.top;
        cell.right = r.right;
        cell.bottom = r.bottom;
    }
    return cell;
}

uint32_t CDataGrid2::FirstRowBelow(int32_t y) const
{
    // The first row after a frozen header row whose bottom, scrolled, lies below y; m_rows when
    // there is none.
    const uint32_t from = m_frozen ? 1 : 0;
    if (from >= m_rows || m_rowTop.size() != size_t(m_rows) + 1)
        return m_rows;
    auto it = std::upper_bound(m_rowTop.begin() + from + 1, m_rowTop.end(), y + m_vOffset);
    return uint32_t(it - m_rowTop.begin()) - 1;
}

void CDataGrid2::GroupLines()
{
    DGITEM* prev = &m_cells[0];
    for (uint32_t r = 0; r < m_rows; ++r) {
        DGITEM& h = m_cells[size_t(r) * m_cols];
        if (!(h.flags & DG2F_VISIBLE))
            continue;
        h.flags &= ~DG2F_LEVEL_END;
        prev->flags &= ~DG2F_OPEN_LINE;
        if (h.level > prev->level && (prev->flags & DG2F_OPEN))
            prev->flags |= DG2F_OPEN_LINE;
        if (r == 0 || h.level < prev->level)
            prev->flags |= DG2F_LEVEL_END;
        prev = &h;
    }
}

void CDataGrid2::AdjustScrollBars()
{
    const RECT& c = m_rect;
    m_hBarRect = { c.left, c.bottom - BAR, c.right + 1, c.bottom + 1 };
    m_vBarRect = { c.right - BAR, c.top, c.right + 1, c.bottom + 1 };
    m_needsH = m_contentRight > c.right;
    m_needsV = m_contentBottom > c.bottom;
    if (m_needsH && !m_needsV)
        m_needsV = m_contentBottom > c.bottom - BAR;
    if (m_needsV && !m_needsH)
        m_needsH = m_contentRight > c.right - BAR;
    m_needsBoth = m_needsH && m_needsV;
    m_cornerRect = {};
    if (m_needsBoth) {
        m_hBarRect.right = c.right - BAR;
        m_vBarRect.bottom = c.bottom - BAR;
        m_cornerRect = { c.right - BAR, c.bottom - BAR, c.right + 1, c.bottom + 1 };
    }
    PlaceBar(m_hBar, m_needsH, m_hBarRect, m_hRange, m_hPos, m_hOffset);
    PlaceBar(m_vBar, m_needsV, m_vBarRect, m_vRange, m_vPos, m_vOffset);
}

void CDataGrid2::PlaceBar(IMObject* bar, bool needed, const RECT& r, int32_t range, int32_t pos, int32_t& offset)
{
    bar->Msg(CTL_SHOW, MsgParam(needed && m_visible ? 1 : 0));
    if (!needed) {
        if (offset != 0) {
            offset = 0;
            (bar == m_hBar ? m_hPos : m_vPos) = 0;
            Relayout(false);
        }
        return;
    }
    RECT area = r;
    bar->Msg(CTL_RESIZE, &area);
    double value = range;
    bar->Msg(SB_SET_RANGE_QUIET, &value);
    value = pos;
    bar->Msg(SB_SET_POS, &value);
    value = PAGE_STEP;
    bar->Msg(SB_SET_PDELTA, &value);
}

bool CDataGrid2::Needed(IMObject* bar) const
{
    return bar == m_hBar ? m_needsH : m_needsV;
}

void CDataGrid2::SetSBOfstV(int32_t pos)
{
    if (pos < 0 || pos > m_vRange || m_unitStart.size() != size_t(m_rows) + 1 || m_rowTop.size() != m_unitStart.size())
        return;
    m_vPos = pos;
    // The row in which the step falls; rows hidden in a closed group take no room and no steps,
    // as in the range.
    const uint32_t first = m_frozen ? 1 : 0;
    auto it = std::upper_bound(m_unitStart.begin() + first, m_unitStart.end(), pos);
    const auto r = uint32_t(it - m_unitStart.begin()) - 1;
    if (r >= m_rows) {
        m_vOffset = m_rowTop[m_rows] - m_rowTop[first];
        return;
    }
    const DGITEM& h = m_cells[size_t(r) * m_cols];
    const int32_t units = std::max(h.rowUnits, int32_t(1));
    m_vOffset = m_rowTop[r] - m_rowTop[first] + h.height / units * (pos - m_unitStart[r]);
}

void CDataGrid2::SetSBOfstH(int32_t pos)
{
    pos = std::clamp(pos, int32_t(0), m_hRange);
    m_hPos = pos;
    int64_t offset = 0;
    int32_t before = 0;
    for (uint32_t c = m_frozen ? 1 : 0; c < m_cols; ++c) {
        const DGITEM& h = m_cells[c];
        const int32_t units = std::max(h.colUnits, int32_t(1));
        if (before + units <= pos) {
            offset += h.width;
            before += units;
            continue;
        }
        offset += h.width / units * (pos - before);
        break;
    }
    m_hOffset = Extent(offset);
}

MRESULT CDataGrid2::OnScrollBar(void* param)
{
    auto* n = static_cast<const MSGS_CtlNotify*>(param);
    if (!n || m_rows == 0 || m_cols == 0)
        return 0;
    auto* bar = reinterpret_cast<IMObject*>(n->control);
    double pos = 0;
    bar->Msg(SB_GET_POS, &pos);
    if (bar == m_vBar)
        SetSBOfstV(int32_t(pos));
    else if (bar == m_hBar)
        SetSBOfstH(int32_t(pos));
    else
        return 0;
    Scrolled();
    Repaint();
    return 0;
}

void CDataGrid2::Scrolled()
{
    // Only the offsets changed: the edges stay, the bars and the edit tool follow.
    if (m_layoutDirty) {
        UpdItemRects();
        return;
    }
    AdjustScrollBars();
    PlaceTool();
}

void CDataGrid2::PlaceTool()
{
    if (!m_tool || m_editRow < 0 || !Laid(uint32_t(m_editRow), uint32_t(m_editCol)))
        return;
    const DGITEM& cell = Place(uint32_t(m_editRow), uint32_t(m_editCol));
    RECT r { cell.left, cell.top, cell.right, cell.bottom };
    ToolClipped(CTL_TOOL_RECT, &r);
}
