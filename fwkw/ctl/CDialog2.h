#pragma once
// CDialog2: the styled dialog (header keyword DIALOG2). Its window has no platform frame; the
// style manager paints its frame, title bar and close box, and the title bar drags the window.
// Drawing stays off from construction until DLG_INIT has laid the dialog out.

#include "fwkw/ctl/CDialogBase.h"

class CDialog2 : public CDialogBase {
public:
    CDialog2(IMObject* owner, unsigned int id, int w, int h, const wchar_t* title, bool nonmodal, const POINT* at,
        bool embed);

private:
    void LayoutTitleBar() override;
    MRESULT OnDialogMouse(MOUSEPKT* pkt) override;
    MRESULT OnDialogDraw() override;
    MRESULT OnSetTitle(void* param, bool appended) override;
    MRESULT OnReframe() override;
    MRESULT OnRedraw() override;
    void OnInitShown() override;
    void OnEndStarts() override;

    bool m_embed = false;
    uint32_t m_group = 0;
};
