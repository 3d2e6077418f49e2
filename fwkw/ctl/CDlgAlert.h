#pragma once
// CDlgAlert: the alert box's handler. It is the owner of the alert's dialog (built from resource
// text 120 with a picture, 121 without), sits in gp slot 92 and on the window manager's escape
// stack while the alert shows, fills in the picture and the message when the dialog is shown,
// ends the dialog on Escape, and releases itself when the dialog has ended.

#include "fwkc/sdk/IMObject.h"

class IImage;

class CDlgAlert : public IMObject {
public:
    CDlgAlert(const wchar_t* text, IImage* image);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CDlgAlert() override;

private:
    MRESULT OnInit(void* param);
    MRESULT OnEnd();
    MRESULT OnSetTitle(void* param);
    void LeaveEscapeStack();

    IMObject* m_dialog = nullptr;
    IMObject* m_label = nullptr;
    IMObject* m_imageCtl = nullptr;
    IImage* m_image = nullptr;
    const wchar_t* m_text = nullptr;
    bool m_onEscapeStack = false;
    bool m_ended = false;
};
