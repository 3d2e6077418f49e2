#pragma once
// CLabelCtl2: the second-generation static text (keyword LABEL2), painted by the style manager
// in the label group; FRAME draws its text in the framed state, WRAP word-wraps it.

#include "fwkw/ctl/CLabelBase.h"

class CLabelCtl2 : public CLabelBase {
public:
    CLabelCtl2(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDraw(void* param);

    bool m_frame = false;
    bool m_wrap = false;
};
