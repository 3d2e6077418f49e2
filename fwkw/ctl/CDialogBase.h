#pragma once
// CDialogBase: what both dialog generations share. The dialog is the only child of a window of
// its own and the parent of its description's controls; it keeps the title, the owner (its
// notification target, held until DLG_END), and the flags of its life: ended, closing, first
// mouse. It runs DLG_INIT and DLG_END, moves the focus on Tab and passes every id it does not
// handle to the owner, CTL_4127 without its parameter. A divider bar's step (CTL_DIVIDER_CHG)
// is the owner's to answer; the dialog accepts it when the owner does not answer. CDialog and CDialog2 add the title bar, layout, mouse and painting.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDialog.h"

class CDialogBase : public CControl {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

    // False when the constructor could not make the window.
    bool HasWindow() const { return m_dlgWindow != nullptr; }

protected:
    CDialogBase(IMObject* owner, unsigned int id, const wchar_t* title);
    ~CDialogBase() override;

    // Makes the window through make and appends the dialog to it.
    void Attach(IMObject* window);
    // The window's screen position: at when given, else 10 pixels up and left of the last mouse
    // packet's screen point; fallback when that point is (0, 0) and the caller gives one.
    static POINT Position(const POINT* at, const POINT* fallback);
    // The title followed by the appended title, cut at DLG_FULL_TITLE_CHARS.
    void FullTitle(wchar_t* out) const;
    IMObject* Owner() const { return m_notify; }

    // The generation's own parts.
    virtual void LayoutTitleBar() = 0;
    virtual MRESULT OnDialogMouse(MOUSEPKT* pkt) = 0;
    virtual MRESULT OnDialogDraw() = 0;
    virtual MRESULT OnSetTitle(void* param, bool appended);
    virtual MRESULT OnReframe();
    virtual MRESULT OnRedraw();
    virtual void OnInitShown() {}
    virtual void OnEndStarts() {}

    IMObject* m_dlgWindow = nullptr;
    IStr* m_title = nullptr;
    IStr* m_apndTitle = nullptr;
    bool m_modeFlag = false;
    bool m_customFrame = false;
    bool m_ended = false;
    bool m_closing = false;
    bool m_firstMouse = true;

private:
    MRESULT OnSetOwner(void* param);
    MRESULT OnInit();
    MRESULT OnDialogKey(void* param);
    // True when control is this dialog or one of its descendants.
    bool Holds(IMObject* control);
    MRESULT OnEnd(void* param);
    MRESULT OnTab(void* param);
    MRESULT OnDialogResize(void* param);
    MRESULT OnMouse(void* param);
    MRESULT OnGetPosn(void* param);
    MRESULT OnWinClosing();
    MRESULT OnDividerChange(void* param);
    // Sends to the owner while the dialog holds itself; 0 without an owner.
    MRESULT SendOwner(unsigned int msg, void* param);
    void ReleaseOwner();
    // Closes the window after the handler that ended the dialog has returned.
    void CloseWindowLater();
    bool m_ownerHeld = false;
};
