#pragma once
// CCheckBox: the styled check box (keyword CHECKBOX). A press anywhere on it toggles it and
// notifies the new state; the release notifies it again and ends the dialog when flagged.

#include "fwkw/ctl/CButtonBase.h"

class CCheckBox : public CButtonBase {
public:
    CCheckBox(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);

};
