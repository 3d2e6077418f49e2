#pragma once
// CDialog: the first-generation dialog (header keyword DIALOG). Its window is a dialog window
// under the menu-bar window; with a frame of the framework's own (a custom frame) it paints its
// title bar, close box and title with the drawing context, and the title bar drags the window.
// Under the platform's frame the title goes to the platform window.

#include "fwkw/ctl/CDialogBase.h"

class CDialog : public CDialogBase {
public:
    CDialog(IMObject* owner, unsigned int id, int w, int h, const wchar_t* title, bool modal, const POINT* at);

private:
    void LayoutTitleBar() override;
    MRESULT OnDialogMouse(MOUSEPKT* pkt) override;
    MRESULT OnDialogDraw() override;

    RECT m_titleBar {};
    RECT m_closeBox {};
};
