#pragma once
// CPushButton: the styled push button (keyword PUSHBUTTON). It notifies 1 at the press and 0 at
// the release, and shows a hover look while the pointer is over it. A release acts only when the
// press began on the button: a drag that started elsewhere and ends here does nothing.

#include "fwkw/ctl/CButtonBase.h"

class CPushButton : public CButtonBase {
public:
    CPushButton(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);

    bool m_hover = false;
    bool m_armed = false;
};
