#pragma once
// CButtonCtl: the first-generation button in seven kinds (BUTTONTYPE): a raised push button, a
// push-on/push-off switch, a flat tray button, a check box, a radio button, a frameless and a
// flat-framed button. It paints itself with the drawing context, reacts to the mouse (and to
// keys once key click is set) and tells its notification target BTN_SELECT_CHANGE.
//
// Keys: the kinds that take the focus (3-D, check box, radio button, flat) are reached with Tab
// and show a focus ring while they have it; Space then clicks them as the mouse does (a check
// box toggles, a radio button is chosen, a push button is pressed and released). With key click
// set, any key but Tab clicks the button that way, whatever its kind, which it keeps. Tab itself
// never clicks: the window manager moves the focus with it.
//
// A BTN3D button notifies state 1 then state 0 for a press and its release. A double click
// (MOUSE_LEFT_DOUBLE) notifies nothing more: it arrives after the first click's own press and
// release, so notifying 1 and 0 again would make one click act twice (the installer's Next
// would skip a page).
//
// Radio buttons that share one state variable form a group; each writes its own radio value
// into the variable when chosen, and shows as chosen while the variable holds its value.

#include "fwkw/ctl/CButtonBase.h"
#include "fwkw/sdk/IWinMgr.h"

class CButtonCtl : public CButtonBase {
public:
    CButtonCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, BUTTONTYPE type, int value);
    MRESULT Msg(unsigned int msg, void* param) override;
    bool IsRadio() const override { return m_type == RADIOBTN; }

private:
    MRESULT OnMouseEvent(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnDraw(void* param);  // CButtonCtlDraw.cpp
    void SyncState() override;
    MRESULT OnSetDownText(void* param);
    void OnLeftDown(const MOUSEPKT& pkt);
    void OnLeftUp();
    void OnLeftDrag(const MOUSEPKT& pkt);
    void RepaintRadioGroup();
    // A click made with a key: a toggle kind toggles, a radio button is chosen, other kinds
    // notify a press and a release.
    void ClickFromKey();

    int m_radioValue;
    bool m_keyClick = false;
    bool m_armed = false;
    bool m_takesFocus;
    BUTTONTYPE m_type;
    wchar_t m_downCaption[BTN_CAPTION_CHARS] = {};
    RECT m_box {};
};
