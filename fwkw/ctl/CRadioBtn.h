#pragma once
// CRadioBtn: the styled radio button (keyword RADIOBTN). Radio buttons sharing one state
// variable form a group: choosing one writes its radio value into the variable, and each shows
// as chosen while the variable holds its value.

#include "fwkw/ctl/CButtonBase.h"

class CRadioBtn : public CButtonBase {
public:
    CRadioBtn(IMObject* parent, unsigned int id, const CTRLLOC* loc, int value);
    MRESULT Msg(unsigned int msg, void* param) override;
    bool IsRadio() const override { return true; }

private:
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);
    void SyncState() override;

    int m_radioValue;
};
