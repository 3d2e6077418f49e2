#pragma once
// CLabelCtl: the first-generation static text (keyword LABEL), drawn directly with the drawing
// context. It shows its parent's background, can look like a group box around its children
// (GROUP), carry a 3-D frame (FRAME) and wrap its text (WRAP).

#include "fwkw/ctl/CLabelBase.h"

class CLabelCtl : public CLabelBase {
public:
    CLabelCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDraw(void* param);

    bool m_group = false;
    bool m_frame = false;
    bool m_wrap = false;
};
