#pragma once
// CTreeList: the first-generation tree list (keyword TREELIST). It paints its rows with the
// drawing interface itself: a rounded frame behind the item under the pointer, a mark beside
// the selected item, the open and closed expanders (images 29 and 28), the item's icon and
// its text. A click on an expander opens or closes the item; a click elsewhere selects it.

#include "fwkw/ctl/CTreeBase.h"

class CTreeList : public CTreeBase {
public:
    CTreeList(IMObject* parent, unsigned int id, const CTRLLOC* loc);

protected:
    MRESULT OnDraw() override;
    MRESULT OnMouseEvent(const MOUSEPKT* pkt) override;

private:
    void PaintRow(IMObject* draw, const Item& item, int32_t number, const RECT& row);
    bool OnExpander(int32_t item, int32_t x) const;
};
