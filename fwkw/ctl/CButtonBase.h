#pragma once
// CButtonBase: what every button shares, the first-generation CButtonCtl and the styled
// CCheckBox, CPushButton and CRadioBtn: the caption, the image (stored, not owned), the state,
// the select-change notification and the request to end the dialog, and the keyboard focus:
// a button is reached with Tab, shows a focus ring while it has the focus, and Space clicks it
// then as a press and release of the left button on it would.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IButtonCtl.h"

class CButtonBase : public CControl {
public:
    CButtonBase(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    // The ids every button answers alike: type code, caption, image, state, the focus; of the
    // keys only Space is taken, by the focused button.
    // Other ids of the control and dialog interfaces go to the control base, the rest answer 0.
    MRESULT Msg(unsigned int msg, void* param) override;

    // The fields of a styled button's description line after the keyword: id, location, (the
    // radio value and) the quoted caption, (a second quoted text,) the flags word.
    struct Line {
        int32_t id = 0;
        CTRLLOC loc {};
        int32_t value = 0;
        wchar_t caption[BTN_CAPTION_CHARS] = {};
        bool endDlg = false;
        bool isDefault = false;
        IControl* parent = nullptr;
        // False, with the cursor where it was, when a field does not scan.
        bool Read(wchar_t** cursor, IControl** parent, bool radio);
    };

    // Clicks the button as a press and release of the left button on it would.
    void Click();
    // True for a radio button (of either generation).
    virtual bool IsRadio() const { return false; }

    // Copies text into a caption of BTN_CAPTION_CHARS, cut when longer; null empties it.
    static void CopyCaption(wchar_t* caption, const wchar_t* text);

protected:
    // BTN_SELECT_CHANGE {id, button, state} to the notification target.
    void SendSelect(uint8_t state);
    // DLG_END with the button's id to the parent.
    void EndDialog();
    // The mouse grab on (this button) or off.
    void Capture(bool on);
    // The focus ring, inset into the button, while it has the focus.
    void PaintFocus(IMObject* draw, int32_t inset);

    // Brings the state up to date before it is read or painted; a radio button bound to a
    // variable is on exactly while the variable holds its value, whether or not it was painted
    // since the variable changed (a window that does not draw yet paints nothing).
    virtual void SyncState() {}

    // BTN_SET_STATE_VAR: binds the owner's variable and reads it; null unbinds (the owner's
    // variable may be going away).
    MRESULT OnSetStateVar(void* param);

    IMObject* m_image = nullptr;
    int* m_stateVar = nullptr;
    uint8_t m_state = 0;
    wchar_t m_caption[BTN_CAPTION_CHARS] = {};

private:
    MRESULT OnKey(void* param);
};
