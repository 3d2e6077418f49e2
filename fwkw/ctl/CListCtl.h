#pragma once
// CListCtl: the list box (keyword LISTBOX). A framed list of text items, each with a data word,
// one selection, and a scroll bar that shows only while the items do not fit. Items are kept
// in text order (a name tree) until LI_NO_SORT switches to the order of adding (a name list).
// With a column width the items fill columns from top to bottom and the bar sits at the bottom;
// with one column it sits at the right.
//
// Paint, hit test, wheel and scroll bar share one geometry (RowArea, RowsPerColumn, MaxTop), so
// a click picks the item drawn under the pointer and the bar's last position shows the last
// items. The row height is known before the first paint (the prompt font's height), never 0.

#include "fwkc/sdk/INameTree.h"
#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IListCtl.h"

#include <vector>

class CListCtl : public CControl {
public:
    CListCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CListCtl() override;

private:
    struct Row {
        int32_t index;
        RECT rect;
    };

    MRESULT OnLocate(void* param);
    MRESULT OnAddItem(const MSGS_ListAddItem* item);
    MRESULT OnClear();
    MRESULT OnSetColumnWidth(int32_t width);
    MRESULT OnNoSort();
    MRESULT OnCopyList();
    MRESULT OnSetIcon(const MSGS_ListSetIcon* rec);
    MRESULT OnDrawnRow(MSGS_DrawnRow* row) const;

    // Painting and geometry (CListCtlDraw.cpp).
    MRESULT OnDraw();
    void MeasureRowHeight();
    bool Columns() const { return m_columnWidth > 0; }
    // Where rows go: the control rectangle less the scroll bar's place when bar is set.
    RECT RowArea(bool bar) const;
    RECT RowArea() const { return RowArea(m_scrollShown); }
    // Whole rows in a column of the row area; at least 1.
    int32_t RowsPerColumn(bool bar) const;
    int32_t RowsPerColumn() const { return RowsPerColumn(m_scrollShown); }
    // Whole columns in the row area (column mode); at least 1.
    int32_t VisibleColumns(bool bar) const;
    int32_t VisibleColumns() const { return VisibleColumns(m_scrollShown); }
    // The last top row from which the view is full, or shows the last items.
    int32_t MaxTop() const;
    // Whether the items overflow the area they would have without the bar.
    bool NeedsScrollBar() const;
    void ShowScrollBar(bool show);
    // Makes the bar for the current mode: at the right for one column, the bottom for columns.
    void MakeScrollBar();
    void UpdateScrollBar();
    MRESULT OnScrollChange();

    // Mouse (CListCtlMouse.cpp).
    MRESULT OnMouseEvent(const MOUSEPKT* pkt);
    // The item drawn under a point of the window's content, or -1.
    int32_t IndexAt(int32_t x, int32_t y) const;
    void Track(const MOUSEPKT* pkt);
    void AutoScroll();
    void Scroll(int32_t rows);

    int32_t Count() const { return static_cast<int32_t>(m_count); }
    const wchar_t* TextAt(int32_t index) const;

    INameTree* m_store = nullptr;
    bool m_sorted = true;
    std::vector<uint32_t> m_icons;
    IMObject* m_scroll = nullptr;
    POINT m_mouse {};
    int32_t m_rowHeight;
    uint32_t m_count = 0;
    int32_t m_selection = -1;
    bool m_clickArmed = true;
    bool m_scrollShown = false;
    int32_t m_topRow = 0;
    int32_t m_columnWidth = 0;
    bool m_scrollPending = false;
    bool m_reorder = false;
    std::vector<Row> m_drawn;
};
