// CComboCtl: creation, the message switch, the field and the items.

#include "fwkw/ctl/CComboCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CComboList.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

constexpr uint32_t COLOR_COMBO_BACKGROUND = 48;
constexpr unsigned int FIELD_ID = 1;
// OnButton in CComboCtlPopup.cpp compares against its own constant for this id, so the two values
// must stay equal.
constexpr unsigned int BUTTON_ID = 2;
constexpr unsigned int HOLDER_ID = 3;
constexpr unsigned int LIST_ID = 4;

} // namespace

IControl* MakeComboCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int popupHeight)
{
    return (new CComboCtl(parent, id, loc, popupHeight))->AsControl();
}

IControl* MakeComboCtl(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, height = 0;
    CTRLLOC loc {};
    line.IdLoc(id, loc);
    line.Int(height);
    if (!line.Commit())
        return nullptr;
    // A negative height becomes a very large unsigned number here; the constructor limits it to
    // INT32_MAX and PopupHeight later cuts it to the tallest monitor.
    return MakeComboCtl(line.Parent(), static_cast<unsigned int>(id), &loc, static_cast<unsigned int>(height));
}

// Builds the field and the hidden list, each reporting to the combo. The list sits in a holder, so
// that opening and closing move one object between the combo and the pop-up window and leave the
// items alone.
CComboCtl::CComboCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int popupHeight)
    : CControl(parent, id, loc)
    , m_popupHeight(static_cast<int32_t>(std::min<unsigned int>(popupHeight, INT32_MAX)))
{
    m_bkColor = COLOR_COMBO_BACKGROUND;
    // The height of 24 is only a starting value: OnResize gives the field the combo's real height.
    CTRLLOC top { LOC_TOP, 0, 0, 0, 0, 24 };
    m_field = reinterpret_cast<IMObject*>(MakeEditCtl(AsControl(), FIELD_ID, &top, L""));
    // The field's drop button reports through the field to the combo.
    m_field->Msg(ED_ADD_DROP_BUTTON, MsgParam(BUTTON_ID));
    m_field->Msg(CTL_SET_NOTIFY, this);
    m_holder = reinterpret_cast<IMObject*>(MakeContainer(AsControl(), HOLDER_ID));
    m_holder->AddRef(); // the combo's own; the chain of children holds the other
    m_holderLinked = true;
    m_holder->Msg(CTL_SET_NOTIFY, this);
    m_holder->Msg(CTL_SET_POPUP, nullptr);
    CTRLLOC all { LOC_ALL, 0, 0, 0, 0, 0 };
    m_list = new CComboList(m_holder, LIST_ID, &all);
    m_list->Msg(CTL_SET_NOTIFY, this);
    m_list->Msg(CTL_SET_STYLED_LOC, nullptr);
    m_holder->Msg(CTL_SHOW, MsgParam(0));
}

CComboCtl::~CComboCtl()
{
    // Set first, because CloseList reads it to decide against holding the combo and against
    // touching the drop button.
    m_closing = true;
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    CloseList();
    // The list goes with the holder and has nobody to tell.
    SendMsg(m_list, CTL_SET_NOTIFY, nullptr);
    // The holder can carry two references: one for the chain of children it is in and the combo's
    // own. If the pop-up window went away by itself, PopupGone has cleared the flag and only the
    // combo's own is left to release.
    if (m_holderLinked) {
        m_holder->Msg(DBOBJECT_UNLINK, nullptr);
        m_holder->Release();
    }
    m_holder->Release();
}

// Splits messages between the combo, its field and its list. Those it does not handle itself go to
// the list if they belong to interface 0x46 and to CControl if they belong to 0x41, so tree
// messages can be sent to the combo as if it were the list.
MRESULT CComboCtl::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_COMBO;
    // Each of these means that the user or the program has moved on, so the list just closes;
    // CloseList does nothing if it is already closed.
    case WINMGR_CLOSE_DROPDOWNS:
    case DLG_END:
    case ED_LOST_FOCUS:
    case CTL_END_POPUP:
        CloseList();
        return 0;
    case WINMGR_WIN_CLOSING: return OnWindowClosing(static_cast<IMObject*>(param));
    case CTL_RESIZE: return OnResize(param);
    case CTL_KEY: return 0;
    case CTL_DRAW: return OnDraw();
    case CTL_SHOW: return OnShow(param);
    case TREE_CLEAR: return OnClear();
    case TREE_ADD_ITEM: return OnAddItem(param);
    case TREE_SET_SEL_ITEM_NR: return OnSetSelection(param);
    case TREE_SELECTED: return OnChoice(static_cast<const MSGS_CtlNotify*>(param));
    case TREE_DROP_CLOSED:
        // Only the combo releases its list, and it stops listening first.
        m_list = nullptr;
        return 0;
    case ED_GET_TEXT: return m_field->Msg(ED_GET_TEXT, nullptr);
    case ED_DELIM: return OnDelim(param);
    case ED_SET_EDITABLE: return m_field->Msg(ED_SET_EDITABLE, MsgParam(param ? 1 : 0));
    case BTN_SELECT_CHANGE: return OnButton(param);
    default:
        if (MsgInterface(msg) == 0x46)
            return SendMsg(m_list, msg, param);
        return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CComboCtl::OnResize(void* param)
{
    auto* area = static_cast<RECT*>(param);
    if (!m_visible || !area)
        return 0;
    if (Parent())
        m_draw = reinterpret_cast<IMObject*>(Parent()->Msg(CTL_GET_DRAW, nullptr));
    // Has to come before the field is laid out, since the height and the layout rectangle used
    // below are the combo's own.
    Msg(CTL_LOCATE, area);
    // At least one pixel, so an empty or inverted rectangle does not turn into a huge unsigned
    // height. A rectangle from 10 to 34 gives the field 24.
    CTRLLOC top { LOC_TOP, 0, 0, 0, 0, static_cast<uint32_t>(std::max(1, m_rect.bottom - m_rect.top)) };
    m_field->Msg(CTL_SET_LOC, &top);
    RECT layout = m_layout;
    m_field->Msg(CTL_RESIZE, &layout);
    m_laidOut = true;
    return 0;
}

MRESULT CComboCtl::OnDraw()
{
    if (!Drawable())
        return 0;
    RECT r = m_rect;
    MSGS_UICtlRect children { this, &r };
    GPSend(GP_UISTYLE_MGR, UI_DRAW_CHILDREN, &children);
    return 0;
}

MRESULT CComboCtl::OnShow(void* param)
{
    // Only the field follows: the holder lies hidden among the children while the list is
    // closed, and shows with the pop-up.
    const bool show = param != nullptr;
    // The list closes even if the combo was already hidden, so no pop-up stays behind without its
    // field.
    if (!show)
        CloseList();
    if (m_visible != show) {
        m_visible = show;
        m_field->Msg(CTL_SHOW, param);
        if (show)
            Msg(CTL_DRAW, nullptr);
    }
    // If the list is open when the combo is shown, the combo is announced as the open pop-up again
    // and its window shown, even when the combo was visible before.
    if (show && m_open && m_popup) {
        GPSend(GP_WINMGR, WINMGR_POPUP_OPEN, this);
        m_popup->Msg(WIN_SHOW, nullptr);
    }
    return 0;
}

void CComboCtl::SetFieldText(const wchar_t* text)
{
    m_field->Msg(ED_SET_TEXT, const_cast<wchar_t*>(text ? text : L""));
}

MRESULT CComboCtl::OnClear()
{
    // Back to zero, so that the next item added counts as the first and fills the field again.
    m_itemCount = 0;
    SendMsg(m_list, TREE_CLEAR);
    SetFieldText(L"");
    Repaint();
    return 0;
}

MRESULT CComboCtl::OnAddItem(void* param)
{
    if (!param)
        return 0;
    // The first item's text goes into the field as a default; no selection is made in the list.
    // Later items leave the field alone.
    if (++m_itemCount == 1)
        SetFieldText(static_cast<const MSGS_TreeAddItem*>(param)->text);
    return SendMsg(m_list, TREE_ADD_ITEM, param);
}

MRESULT CComboCtl::OnSetSelection(void* param)
{
    SendMsg(m_list, TREE_SET_SEL_ITEM_NR, param);
    // The field shows what the list really selected (it may have taken another number).
    const MRESULT selected = SendMsg(m_list, TREE_GET_SEL_ITEM_NR);
    // A negative number means that nothing is selected, and the field is emptied. Otherwise the
    // text is asked for by the number the list reported, not by the one in param.
    SetFieldText(selected < 0 ? L""
                              : reinterpret_cast<const wchar_t*>(SendMsg(m_list, TREE_GET_ITEM_TEXT,
                                    MsgParam(static_cast<uintptr_t>(selected)))));
    m_field->Msg(BTN_SET_STATE, MsgParam(0));
    Repaint();
    return 0;
}

// Handles a choice in the list. The field gets the text before the owner is told, so an owner that
// asks the combo for its text already reads the new choice. The list closes last, after the owner
// has returned.
MRESULT CComboCtl::OnChoice(const MSGS_CtlNotify* pkt)
{
    if (!pkt)
        return 0;
    // The owner may release the combo while it is told.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const auto* text = reinterpret_cast<const wchar_t*>(SendMsg(m_list, TREE_GET_ITEM_TEXT, MsgParam(pkt->value)));
    SetFieldText(text);
    if (m_notify) {
        // The packet is rebuilt with the combo's id, because the owner knows the combo and not the
        // list inside it. The value is passed on unchanged.
        MSGS_CtlNotify chosen { static_cast<uint32_t>(CDbObject::Msg(DBOBJECT_GET_ID, nullptr)),
            reinterpret_cast<IControl*>(m_list), pkt->value };
        m_notify->Msg(TREE_SELECTED, &chosen);
    }
    m_field->Msg(CTL_LOSE_FOCUS, nullptr);
    CloseList();
    return 0;
}

// Passes the field's ED_DELIM on to the owner. The list closes first, so the owner runs with no
// pop-up open, and it closes even when there is no packet or no owner to tell.
MRESULT CComboCtl::OnDelim(void* param)
{
    auto* rec = static_cast<const MSGS_EdNotify*>(param);
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    CloseList();
    if (m_notify && rec) {
        MSGS_EdNotify pass { rec->text, rec->edit };
        m_notify->Msg(ED_DELIM, &pass);
    }
    return 0;
}
