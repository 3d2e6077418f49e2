#pragma once
// CTreeBase: what the two tree lists share. The outline is a flat array of items in display
// order; an item's level nests it under the items before it, and an item whose successor has a
// greater level has children. Items are appended; closing an item hides its descendants.
//
// The visible items are kept as a list of item numbers, rebuilt by the visibility pass and
// extended as items are appended (the pass's state at the end of the items is kept), so adding
// item 100,000 costs what item 10 does and a row is found without a walk. Hover, selection and
// the like are item numbers, never pointers into the item array, which grows and is cleared.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/ITreeCtl.h"

#include <string>
#include <vector>

class CTreeBase : public CControl {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    struct Item {
        std::wstring text;
        uint32_t data = 0;
        IMObject* icon = nullptr;
        IStr* tooltip = nullptr;  // owned (CTreeList2)
        uint32_t level = 0;
        bool open = false;
        bool visible = false;
        bool hasChildren = false;
    };
    struct Row {
        int32_t item;
        RECT rect;
    };

    CTreeBase(IMObject* parent, unsigned int id, const CTRLLOC* loc, const CTRLLOC& barLoc);
    ~CTreeBase() override;

    // What the two classes do differently.
    virtual MRESULT OnDraw() = 0;
    virtual MRESULT OnMouseEvent(const MOUSEPKT* pkt) = 0;
    virtual MRESULT OnSetSelection(uint32_t item);
    virtual MRESULT OnFindText(const wchar_t* text);
    virtual void OnCleared() {}
    virtual void OnAdded(const Item&) {}

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool Valid(int32_t item) const { return item >= 0 && item < Count(); }
    int32_t VisibleCount() const { return static_cast<int32_t>(m_shown.size()); }
    // The item number of the visible row, or -1.
    int32_t Shown(int32_t row) const { return row >= 0 && row < VisibleCount() ? static_cast<int32_t>(m_shown[static_cast<size_t>(row)]) : -1; }
    // The item under a point of the window's content, or -1.
    int32_t ItemAt(int32_t x, int32_t y) const;
    void VisibilityPass();
    void MeasureRowHeight();
    // Rows that fit whole in the control; at least 1.
    int32_t RowsThatFit() const;
    // The last top row, from which the last items fill the view.
    int32_t MaxTop() const { return std::max(0, VisibleCount() - RowsThatFit()); }
    bool NeedsScrollBar() const { return RowsThatFit() < VisibleCount(); }
    void UpdateScrollBar();
    // Scrolls by rows as far as the scroll bar reaches (the wheel).
    void Scroll(int32_t rows);
    // Flips an item's open state, runs the pass and repaints.
    void Toggle(int32_t item);
    void SetCursorArrow();
    // Sends TREE_SELECTED (or another id) with the item, holding the tree for the call.
    void NotifyItem(unsigned int msg, int32_t item);

    std::vector<Item> m_items;
    std::vector<uint32_t> m_shown;
    std::vector<Row> m_drawn;
    IMObject* m_scroll = nullptr;
    int32_t m_rowHeight;
    int32_t m_selection = -1;
    int32_t m_topRow = 0;
    int32_t m_hover = -1;
    bool m_scrollNeeded = false;
    bool m_scrollPending = false;

private:
    MRESULT OnLocate(void* param);
    MRESULT OnClear();
    MRESULT OnAddItem(const MSGS_TreeAddItem* rec);
    MRESULT OnScrollChange();
    MRESULT OnDrawnRow(MSGS_DrawnRow* row) const;
    // One step of the visibility pass for the item appended last.
    void PassStep(uint32_t n);

    // The pass's state after the last item.
    bool m_passShowing = true;
    uint32_t m_passHideLevel = 0;
};
