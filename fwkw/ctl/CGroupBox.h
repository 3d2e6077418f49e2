#pragma once
// CGroupBox: a captioned frame around the controls of its group (keyword GROUPBOX), painted by
// the style manager; its children are drawn after it.

#include "fwkw/ctl/CLabelBase.h"

class CGroupBox : public CLabelBase {
public:
    CGroupBox(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDraw(void* param);

};
