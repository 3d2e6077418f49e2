#pragma once
// CTreeList2: the second-generation tree list (keyword TREELIST2), painted by the user-interface
// style manager. Until an item is added above level 0 it shows a flat list (with a mark beside
// the selected item); from then on, tree rows with expanders, until TREE_CLEAR. It also shows
// per-item tooltips, deletes and renames items, finds items by data word and tells right-button
// releases and double clicks (TREE_ITEM_CLICKED). The combo box's list is one.

#include "fwkw/ctl/CTreeBase.h"

class CTreeList2 : public CTreeBase {
public:
    CTreeList2(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    MRESULT OnDraw() override;
    MRESULT OnMouseEvent(const MOUSEPKT* pkt) override;
    MRESULT OnSetSelection(uint32_t item) override;
    MRESULT OnFindText(const wchar_t* text) override;
    void OnCleared() override;
    void OnAdded(const Item& item) override;

private:
    MRESULT OnLocate(void* param);
    MRESULT OnDelItem(uint32_t item);
    MRESULT OnRenameItem(const MSGS_TreeRenameItem* rec);
    MRESULT OnSetTooltip(const MSGS_TreeSetTooltip* rec);
    MRESULT OnFindData(uint32_t data) const;
    MRESULT OnTooltip(const MSGS_CtlTooltip* tip);
    void PaintRows(const RECT& first);
    bool OnExpander(int32_t item, int32_t x) const;

    int32_t m_selectedItem = -1;
    bool m_hasLevels = false;
    bool m_barShown = false;
    RECT m_lastArea {};
    int32_t m_tooltipItem = -1;
};
