#pragma once
// CMLEdit: the multi-line edit (keyword MLEDIT): CMLText that also takes a selection from its
// caller, keeps the mouse's cursor while read-only, and tells its notification target after
// every editing key (CTL_TEXT_EDITED) and after Return (ED_DELIM).

#include "fwkw/ctl/CMLText.h"

class CMLEdit : public CMLText {
public:
    CMLEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    bool IsEdit() const override { return true; }

private:
    MRESULT OnSetSel(void* param);
};
