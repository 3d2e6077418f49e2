#pragma once
// CDataGrid2: a table of text cells with typed accessors, per-cell display flags, nested row
// groups that open and close, column edges dragged with the mouse and cells edited in place by a
// text edit tool. Every value is kept as text.
//
// The cells are one row-major array: cell (r, c) is entry r * columns + c. Row 0 holds the
// column headers and carries the column widths; column 0 holds the row headers and carries the
// row heights, nesting levels and row flags.
//
// The class is split by concern: CDataGrid2.cpp (messages, cell requests), CDataGrid2Cells.cpp
// (inserting and removing rows and columns), CDataGrid2Layout.cpp (rectangles, scrolling, scroll
// bars), CDataGrid2Paint.cpp, CDataGrid2Edit.cpp (mouse, keys, editing in place, edge drag).
//
// The edited cell and the dragged column are kept as row and column numbers, never as pointers
// into the array, which moves whenever rows or columns come and go.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDataGrid.h"

#include <string>
#include <vector>

// A cell keeps its text as a plain wide string until someone needs it as a string object (the
// edit tool, DG2_GET_ITEM_STR): a string object reserves room for a long line, a kilobyte per
// cell, which a grid of a million cells cannot afford. From then on the object holds the text.
struct DGITEM {
    IStr* text = nullptr;  // owned; null while the text is plain
    std::wstring plain;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 79;
    int32_t bottom = 0;
    int32_t width = 80;    // column width (row-0 cells)
    int32_t height = 0;    // row height (column-0 cells)
    int32_t colUnits = 1;  // scroll steps of the column (row-0 cells)
    int32_t rowUnits = 1;  // scroll steps of the row (column-0 cells)
    uint32_t level = 0;    // nesting level (column-0 cells)
    uint32_t flags = 0;    // DG2F_*
    uint32_t covered = 0;  // 1 while under the frozen headers
    int32_t textX = 0;     // where the text starts, written by painting
    uint32_t alert = 0;    // background colour overriding the others, 0 none

    const wchar_t* Text() const
    {
        if (!text)
            return plain.c_str();
        auto* t = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
        return t ? t : L"";
    }
    bool Empty() const { return text ? text->Msg(STR_GET_COUNT, nullptr) == 0 : plain.empty(); }
    void SetText(const wchar_t* t)
    {
        if (text)
            text->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(t ? t : L""));
        else
            plain = t ? t : L"";
    }
    // The text as a string object, made on first use; null when none could be made.
    IStr* Str()
    {
        if (!text) {
            text = MakeStr(plain.c_str());
            if (text)
                std::wstring().swap(plain);
        }
        return text;
    }
    void Free()
    {
        if (text)
            text->Release();
        text = nullptr;
        std::wstring().swap(plain);
    }
};

class CDataGrid2 : public CControl {
public:
    CDataGrid2(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    uint32_t Rows() const { return m_rows; }
    uint32_t Cols() const { return m_cols; }
    // The cell, or null outside the grid. The pointer lives until rows or columns change.
    // The rectangle is that of the last layout and scroll position.
    const DGITEM* Item(uint32_t row, uint32_t col) const
    {
        auto* self = const_cast<CDataGrid2*>(this);
        return self->Cell(row, col) ? &self->Place(row, col) : nullptr;
    }

protected:
    ~CDataGrid2() override;

private:
    DGITEM* Cell(uint32_t row, uint32_t col)
    {
        return row < m_rows && col < m_cols ? &m_cells[size_t(row) * m_cols + col] : nullptr;
    }
    DGITEM* Cell(const void* param)
    {
        auto* p = static_cast<const MSGS_DG2Cell*>(param);
        return p ? Cell(p->row, p->col) : nullptr;
    }
    void InitItem(DGITEM& cell) const;
    void FreeCells();

    // Cell requests (CDataGrid2.cpp).
    MRESULT OnSetFlag(void* param, uint32_t flag);
    MRESULT OnSetText(void* param);
    MRESULT OnSetValue(unsigned int msg, void* param);
    MRESULT OnGetValue(unsigned int msg, void* param);
    MRESULT OnSetDivider(void* param);
    MRESULT OnRowRequest(unsigned int msg, void* param);
    MRESULT OnSetColWidth(void* param);
    MRESULT OnEmpty();

    // Rows and columns (CDataGrid2Cells.cpp).
    MRESULT OnAddColumns(void* param);
    MRESULT OnRmvColumns(void* param);
    MRESULT OnAddRows(void* param);
    MRESULT OnRmvRows(void* param);

    // Layout and scrolling (CDataGrid2Layout.cpp).
    MRESULT OnResize(void* param);
    MRESULT OnScrollBar(void* param);
    // The layout must run again; rows: the rows changed too, not only the columns.
    void Relayout(bool rows = true)
    {
        m_layoutDirty = true;
        m_rowsDirty = m_rowsDirty || rows;
    }
    void UpdItemRects();
    void LayoutRows(int64_t& rowUnits);
    void LayoutRowEdges();
    void LayoutColumnEdges();
    // Whether the last layout placed the cell's row and column.
    bool Laid(uint32_t row, uint32_t col) const;
    // The cell's rectangle at the scroll position, and whether frozen headers cover it.
    RECT CellBox(uint32_t row, uint32_t col, uint32_t& covered) const;
    // The cell with its rectangle and covered word brought up to date.
    DGITEM& Place(uint32_t row, uint32_t col);
    uint32_t FirstRowBelow(int32_t y) const;
    void Scrolled();
    void GroupLines();
    void AdjustScrollBars();
    void PlaceBar(IMObject* bar, bool needed, const RECT& r, int32_t range, int32_t pos, int32_t& offset);
    void SetSBOfstV(int32_t pos);
    void SetSBOfstH(int32_t pos);
    bool Needed(IMObject* bar) const;

    // Painting (CDataGrid2Paint.cpp).
    MRESULT OnDraw(void* param);
    void DrawItem(IMObject* draw, DGITEM& cell, uint32_t col, const DGITEM& rowHeader);
    void DrawSwatch(IMObject* draw, DGITEM& cell, int32_t x);
    RECT Viewport() const;

    // Mouse, keys and editing (CDataGrid2Edit.cpp).
    MRESULT OnMouseEvent(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnToolEnd(void* param);
    MRESULT OnLoseFocus(void* param);
    MRESULT OnDlgEnd(void* param);
    MRESULT OnSelectItem(void* param);
    MRESULT OnChangeNotify();
    void MouseOnCell(MOUSEPKT* pkt);
    bool FindItem(int32_t x, int32_t y);
    void Report(MOUSEPKT* pkt);
    void MoveEdge(MOUSEPKT* pkt);
    void MouseEdit(MOUSEPKT* pkt);
    void SelectItem(uint32_t row, uint32_t col);
    void EndEditing();
    void TabNextItem(int32_t step);
    void NotifyCell(unsigned int msg, uint32_t row, uint32_t col);
    void PlaceTool();
    // Sends msg to the edit tool inside the viewport clip.
    MRESULT ToolClipped(unsigned int msg, void* param);
    void DoRepaint();

    IMObject* m_vBar = nullptr;
    IMObject* m_hBar = nullptr;
    int32_t m_hOffset = 0;
    int32_t m_vOffset = 0;
    int32_t m_hRange = 0;
    int32_t m_vRange = 0;
    int32_t m_hPos = 0;
    int32_t m_vPos = 0;
    bool m_needsH = false;
    bool m_needsV = false;
    bool m_needsBoth = false;
    bool m_closing = false;
    RECT m_hBarRect {};
    RECT m_vBarRect {};
    RECT m_cornerRect {};
    int32_t m_dragX = 0;
    int32_t m_contentRight = 0;
    int32_t m_contentBottom = 0;
    int32_t m_stdHeight = 0;
    uint32_t m_rows = 0;
    uint32_t m_cols = 0;
    std::vector<DGITEM> m_cells;
    // Of the last layout, before scrolling: the top of each row and the left of each column,
    // one more each for the far edge, and the scroll steps before each row.
    std::vector<int32_t> m_rowTop;
    std::vector<int32_t> m_colLeft;
    std::vector<int32_t> m_unitStart;
    IMObject* m_tool = nullptr;
    int32_t m_editRow = -1;
    int32_t m_editCol = -1;
    int32_t m_curRow = -1;
    int32_t m_curCol = -1;
    int32_t m_dragCol = -1;
    bool m_edgeHit = false;
    bool m_layoutDirty = true;
    bool m_rowsDirty = true;
    bool m_repaintWanted = false;
    bool m_textChanged = false;
    bool m_tabAlongRow = false;
    bool m_frozen = false;
};
