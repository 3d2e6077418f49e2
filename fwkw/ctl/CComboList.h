#pragma once
// CComboList: the combo box's list, a CTreeList2 that also tells the combo when the pop-up
// window it sits in is going away (WINMGR_WIN_CLOSING, which a closing window sends to every
// control in it). The combo then forgets the window and keeps the list with its items.

#include "fwkw/ctl/CTreeList2.h"

class CComboList : public CTreeList2 {
public:
    CComboList(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    MRESULT OnDraw() override;
    uint32_t RowTextColour(uint32_t state) const override;

private:
    uint32_t m_windowText = 0;
};
