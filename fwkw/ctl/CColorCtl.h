#pragma once
// CColorCtl: the 256 entries of a palette as a grid of 16 columns by 16 rows (keyword
// COLORPICK). A left press on a cell tells the notification target the entry (CLR_PICKED) and,
// with ENDDLG, ends the dialog with the picker's id. It keeps no selection of its own.

#include "fwkw/ctl/CControl.h"

class CColorCtl : public CControl {
public:
    CColorCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int* palette);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnMouseEvent(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnSetPalette(void* param);
    // The entry under a point of the window's content, or -1 outside the grid.
    int32_t EntryAt(int32_t x, int32_t y) const;
    int32_t CellWidth() const { return (m_client.right - m_client.left) / 16; }
    int32_t CellHeight() const { return (m_client.bottom - m_client.top) / 16; }

    unsigned int* m_palette = nullptr;
    RECT m_cell {};
};
