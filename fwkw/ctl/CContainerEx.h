#pragma once
// CContainerEx: the second-generation grouping control (keyword CONTAINEREX), placed by its
// location rule like any control and painted, children included, by the style manager.

#include "fwkw/ctl/CControl.h"

class CContainerEx : public CControl {
public:
    CContainerEx(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDraw(void* param);
};
