#pragma once
// CComboCtl: the combo box (keyword COMBOBOX). A single-line edit field with its drop-down button
// (ED_ADD_DROP_BUTTON) at its right edge, and a CTreeList2 that opens below the field in a borderless pop-up window
// (one that takes no focus; a memory window when headless). Choosing an item puts its text into
// the field and tells the owner TREE_SELECTED with the combo's id.
//
// The combo keeps a reference of its own on the list's holder. While the list is closed the
// holder lies hidden among the combo's children, so it always has a live parent; opening moves
// it into the pop-up window and closing moves it back. Its items therefore outlive a pop-up
// window that is closed in any way (by the combo, by the program quitting, by anyone else): the
// list tells the combo when its window is closing. The open pop-up slot
// (gp 111) names the combo while the list is open and is cleared only while it still does; a
// pop-up opened elsewhere ends this one with CTL_END_POPUP.
//
// The drop button is a push icon: each click reports state 1, so a click while the list is
// open (the state it already has) closes it. The combo holds itself while it calls out, except
// in its destructor, which closes the list without taking a reference on the object it ends.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/ITreeCtl.h"

class CComboCtl : public CControl {
public:
    CComboCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int popupHeight);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CComboCtl() override;

private:
    MRESULT OnResize(void* param);
    MRESULT OnDraw();
    MRESULT OnShow(void* param);
    MRESULT OnClear();
    MRESULT OnAddItem(void* param);
    MRESULT OnSetSelection(void* param);
    MRESULT OnChoice(const MSGS_CtlNotify* pkt);
    MRESULT OnDelim(void* param);
    MRESULT OnButton(const void* param);
    MRESULT OnWindowClosing(IMObject* window);

    void OpenList();
    void CloseList();
    // The pop-up window went away by itself: the list is closed, its items kept.
    void PopupGone();
    // The drop button back up and the field repainted.
    void ReleaseButton();
    void SetFieldText(const wchar_t* text);
    int32_t PopupHeight() const;

    IMObject* m_field = nullptr;
    IMObject* m_popup = nullptr;  // valid while open
    IMObject* m_holder = nullptr; // owned
    IMObject* m_list = nullptr;   // a child of the holder
    bool m_open = false;
    bool m_closing = false;
    bool m_holderLinked = false;  // in a chain of children, which holds a reference on it
    uint32_t m_itemCount = 0;
    int32_t m_popupHeight;
};
