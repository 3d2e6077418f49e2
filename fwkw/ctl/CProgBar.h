#pragma once
// CProgBar: a horizontal bar that shows position / range (keyword PROGBAR): the done part in
// colour slot 1, the rest in the background colour, a 3-D frame around it. Setting the range or
// position does not repaint; the caller asks for a draw.

#include "fwkw/ctl/CControl.h"

class CProgBar : public CControl {
public:
    CProgBar(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The width of the done part of a bar W pixels wide; a range of 0 (or below) shows empty.
    static int32_t DoneWidth(int32_t width, int32_t position, int32_t range);

private:
    MRESULT OnDraw(void* param);

    int32_t m_range = 0;
    int32_t m_position = 0;
    bool m_autoRefresh = true;
};
