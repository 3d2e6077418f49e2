#pragma once
// CControl: the base of every control. A control hangs under its parent in the object database
// (children keep creation order, and releasing a parent releases them), turns its location rule
// (CTRLLOC) into rectangles in the resize pass, and runs the draw, show and hit-test passes over
// its children. It keeps the notification and delete targets, four colour slots, the tooltip
// text and the flags that dialogs read (ends dialog, default).
//
// Derived controls answer their own ids and the base ids they override, and hand every other
// 0x41 id here; what the base does not know goes to CDbObject.

#include "fwkc/object/CDbObject.h"
#include "fwkc/sdk/CtrlLoc.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"

class CControl : public CDbObject {
public:
    // A control made from a description starts at the location given (none: the default one).
    CControl(IMObject* parent, unsigned int id, const CTRLLOC* loc = nullptr);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The control as the interface its factories hand out.
    IControl* AsControl() { return reinterpret_cast<IControl*>(static_cast<IMObject*>(this)); }

    // Moves the control's window while the left button is held on the control: dialogs and
    // the menu bar call it from their mouse handling (CControlDrag.cpp). Answers 0.
    MRESULT DoWinDrag(MOUSEPKT* pkt);

    // The default flag (CTL_SET_DEFAULT, a DEFAULT line): Return in its dialog presses it.
    bool IsDefault() const { return m_default; }
    bool IsShown() const { return m_visible; }

protected:
    ~CControl() override;

    bool Drawable() const { return m_visible && m_laidOut; }
    IMObject* Draw();
    // The drawing context to paint with now: null while the control is hidden, not laid out yet,
    // or in no window that draws.
    IMObject* PaintContext() { return Drawable() ? Draw() : nullptr; }
    IMObject* Window();
    IMObject* Parent() const { return m_parent; }
    // Sends the notification packet {id, control, value} with the given id to the target.
    void Notify(unsigned int msg, uint32_t value);
    // The direct children in creation order.
    template <class F> void ForEachChild(F visit);
    // Repaint after a change: CTL_CHANGED with 1.
    void Repaint() { Msg(CTL_CHANGED, MsgParam(1)); }
    // CTL_DRAW to every direct child.
    void DrawChildren();
    // The answer to CTL_GET_SHOWN_TEXT: the text copied into the IStr given, 1.
    static MRESULT GiveShownText(void* str, const wchar_t* text)
    {
        SendMsg(static_cast<IMObject*>(str), STR_SET_TEXT_W, const_cast<wchar_t*>(text ? text : L""));
        return 1;
    }

    RECT m_rect {};
    RECT m_client {};
    RECT m_layout {};
    IMObject* m_draw = nullptr;
    IMObject* m_notify = nullptr;
    IMObject* m_delNotify = nullptr;
    uintptr_t m_popupValue = 0;
    CTRLLOC m_loc {};
    uint32_t m_intProp = 0;
    uintptr_t m_ptrProp = 0;
    IMObject* m_window = nullptr;
    uint32_t m_frameStyle = 5;
    uint32_t m_bkColor = 0x30;
    uint32_t m_textColor = 0xFF000000;
    uint32_t m_fill2Color = 0x30;
    uint32_t m_color0 = 0xFF000000;
    bool m_focus = false;
    bool m_visible = true;
    bool m_laidOut = false;
    bool m_endDlg = false;
    bool m_default = false;
    bool m_dragging = false;
    bool m_styledLoc = false;
    bool m_allowClose = false;
    IStr* m_tooltip = nullptr;

private:
    // Layout and the passes over the tree (CControlLayout.cpp).
    MRESULT OnRelayout(void* param);
    MRESULT OnResize(void* param);
    MRESULT OnLocate(void* param);
    MRESULT OnFindXY(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnShow(void* param);
    uint32_t DockSize();
    void LocateRect(RECT& area);

    MRESULT OnMouseEvent(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnSetLoc(void* param);
    MRESULT OnSRect(void* param);
    MRESULT OnRefresh(void* param);
    MRESULT OnFocus(bool gain);
    MRESULT OnSetNotify(void* param);
    MRESULT OnClipPush(void* param);
    MRESULT OnClipPop(void* param);
    MRESULT OnTooltip(void* param);
    MRESULT OnAskClosing(void* param);
    MRESULT OnDetach(void* param);
    MRESULT OnAttach(void* param);
    MRESULT OnWindow(void* param);
    MRESULT OnGetDraw(void* param);
    MRESULT OnUpdate(void* param);
    MRESULT OnSetTooltip(void* param);
    MRESULT OnParentChanged(void* param);
    MRESULT OnSetColor(void* param);
    MRESULT OnChanged(void* param);
    MRESULT OnCanDraw(void* param);
    MRESULT OnIsDrawEnabled(void* param);
    MRESULT OnReframeParent(void* param);
    MRESULT OnReqDlgEnd(void* param);
    MRESULT OnReqDlgTab(void* param);
    MRESULT OnDlgRedraw(void* param);
    MRESULT OnDlgEnd(void* param);
    MRESULT OnWinClose(void* param);
    MRESULT OnDebugDisplay(void* param);
    IMObject* FindDialog();
};

template <class F> void CControl::ForEachChild(F visit)
{
    auto* end = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(CDbObject::Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
        visit(c);
}
