#pragma once
// CPopupMenuR: a menu as a vertical list centred on a point (the right-button pop-up with
// RBTYPE 2, and the object pop-up). Headers are left out of the rows; a row in the middle reads
// "Return" (the object form: "Continue") and is hot when the list opens: it reopens the menu the
// header names, or plays Enter (the object form only closes).

#include "fwkw/menu/CPopupMenu.h"

class CPopupMenuR : public CPopupMenu {
public:
    CPopupMenuR(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level, bool object);
    MRESULT Msg(unsigned int msg, void* param) override;
    bool Open();

private:
    MRESULT OnMouse(void* param);
    MRESULT OnPaint(void* param);
    void ChooseRow(int32_t row, int32_t x, int32_t y);
    void OpenSub(int32_t menu, int32_t x, int32_t y);
    // "Return", or "Continue" for an object menu.
    const wchar_t* MiddleLabel() const;
    int32_t Rows() const { return int32_t(m_items.size()) + 1; }

    bool m_object;
    int32_t m_middle = 0;
};
