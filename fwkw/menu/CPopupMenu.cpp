/*
 * Carries a menu pop-up from its records to its window and down again, while the derived menus add
 * layout, painting and mouse handling. Their Open calls Gather and then OpenWindow; after that a
 * mouse packet passes down through m_child to the deepest open level. Endings travel the other
 * way: a sub-menu reports to its owner, which answers with CTL_END_POPUP, and a level being ended
 * ends its child before its own window. m_closing marks a level whose end is under way, so
 * repeated requests and the destructor do not report it again.
 */
#include "fwkw/menu/CPopupMenu.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/menu/MenuChoice.h"

#include <cmath>

namespace {

// The arrow of an item with a sub-menu: a text, so that it takes the row's text colour.
constexpr const wchar_t* SUB_MENU_ARROW = L"\u25B8";
// Between the longest label and the shortcuts, so that "Open...CTRL+O" never runs together.
constexpr int32_t SHORTCUT_GAP = 24;
// The style's spacing after a right-aligned text.
constexpr int32_t TEXT_SPACING = 10;

} // namespace

CPopupMenu::CPopupMenu(IControl* owner, int x, int y, uint32_t set, uint32_t menu, uint32_t level)
    : CControl(nullptr, 999)
    , m_set(set)
    , m_menu(menu)
    , m_level(level)
    , m_records(set)
{
    // Without an owner the first entry of the control list stands in. If that is missing too, x
    // and y are taken as screen coordinates unchanged.
    IMObject* o = reinterpret_cast<IMObject*>(owner);
    if (!o)
        o = reinterpret_cast<IMObject*>(GPSend(GP_LIST_CONTROLS, DBOBJECT_FIRST_SL));
    m_owner = o;
    if (m_owner)
        m_owner->AddRef();
    POINT pt { x, y };
    if (m_owner) {
        // The caller's point is in the owner's coordinates; it is converted once, here, so m_x and
        // m_y must not be converted again.
        MSGS_WinMgrCtlPt screen { m_owner, &pt };
        GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &screen);
    }
    m_x = pt.x;
    m_y = pt.y;
}

CPopupMenu::~CPopupMenu()
{
    if (!m_closing) {
        // Closed from outside (its window went): the owner forgets it and ends its level.
        GPSend(GP_WINMGR, WINMGR_GRAB_ESC, nullptr);
        // Passing this lets a parent pop-up match it against m_child and merely forget it; a null
        // parameter would end the parent as well.
        SendMsg(m_owner, CTL_END_POPUP, this);
    }
    // The slot may name either the pop-up or its window, and must not keep a pointer to what is
    // going away.
    if (GPObj(GP_OPEN_COMBO) == this || GPObj(GP_OPEN_COMBO) == m_popupWindow)
        pgp[GP_OPEN_COMBO] = nullptr;
    if (m_owner)
        m_owner->Release();
}

MRESULT CPopupMenu::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_POPUP_MENU;
    case CTL_SET_POPUP_DATA: return OnSetPopupData(param);
    case WIN_ANIMATE_COMPLETE: CloseWindow(); return 0;
    case CTL_KEY: return OnKey(param);
    case CTL_END_POPUP: return OnEndPopup(param);
    case CTL_POPUP_ENDED:
    case CTL_POPUP_CLOSED_OUTSIDE: return OnEnded(msg);
    case CTL_CHILD_ABORTED: return OnChildAborted();
    // Only messages of interface 0x41 reach CControl; those of other interfaces answer 0.
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CPopupMenu::OnSetPopupData(void* param)
{
    m_target = static_cast<IMObject*>(param);
    return 0;
}

void CPopupMenu::Gather(bool skipHeaders, const wchar_t* ownLabel)
{
    // No records leaves m_items empty, which the derived Open takes as nothing to show.
    const MENUITEM* items = m_records.Take();
    if (!items)
        return;
    // Measured with the owner's context; the pop-up paints with its own window's.
    m_draw = reinterpret_cast<IMObject*>(SendMsg(m_owner, CTL_GET_DRAW));
    CtlPaint::UsePromptText(this);
    auto measure = [this](const wchar_t* label) {
        int32_t w = 0, h = 0;
        if (!label || !m_draw)
            return;
        CtlPaint::TextSize(m_draw, label, w, h);
        // The row height follows the widest label so far, not the tallest: a text height of 15
        // gives int(19.5) = 19. Separators have no label and change nothing.
        if (w > m_widest) {
            m_widest = w;
            m_itemHeight = int32_t(float(h) * 1.3f);
        }
    };
    // The terminator is the record with menu 0. Positions count from the start of the whole set,
    // so they stay usable with m_records.At.
    for (const MENUITEM* item = items; item->menu != 0 && m_items.size() < MAX_ITEMS; ++item) {
        if (item->menu != int32_t(m_menu))
            continue;
        const auto at = uint32_t(item - items);
        if (item->itemId == MENU_ID_HEADER) {
            if (m_header < 0)
                m_header = int32_t(at);
            if (skipHeaders)
                continue;
        }
        m_items.push_back(at);
        measure(item->label);
        int32_t w = 0, h = 0;
        if (item->accel && m_draw) {
            CtlPaint::TextSize(m_draw, item->accel, w, h);
            m_widestAccel = std::max(m_widestAccel, w);
        }
        // Measured at most once, at the first labelled entry with a negative link, which is how a
        // sub-menu is marked.
        if (item->link < 0 && item->label && m_draw && !m_arrowWidth) {
            CtlPaint::TextSize(m_draw, SUB_MENU_ARROW, w, h);
            m_arrowWidth = w;
        }
    }
    if (!m_items.empty())
        measure(ownLabel);
    // Rows of separators alone still need a height.
    if (!m_itemHeight)
        m_itemHeight = int32_t(float(CtlPaint::PROMPT_TEXT_HEIGHT) * 1.3f);
    m_draw = nullptr;
}

int32_t CPopupMenu::ListWidth() const
{
    // With a widest label of 120, a widest shortcut of 50 and an arrow of 8, the width is 120 + 42
    // + 24 + 50 + 8 + 10 = 254.
    int32_t width = m_widest + 42;
    if (m_widestAccel)
        width += SHORTCUT_GAP + m_widestAccel;
    if (m_arrowWidth)
        width += m_arrowWidth + TEXT_SPACING;
    return width;
}

void CPopupMenu::PaintRowEnd(uint32_t hot, const MENUITEM& item)
{
    if (item.link < 0) {
        MSGS_UIText arrow { hot, SUB_MENU_ARROW, UI_ALIGN_RIGHT };
        GPSend(GP_UISTYLE_MGR, UI_TEXT, &arrow);
    }
    if (item.accel) {
        MSGS_UIText accel { hot, item.accel, UI_ALIGN_RIGHT };
        GPSend(GP_UISTYLE_MGR, UI_TEXT, &accel);
    }
}

bool CPopupMenu::OpenWindow(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t cbData)
{
    auto* parent = reinterpret_cast<IControl*>(GPObj(GP_CUR_WINDOW));
    IWindow* window = MakeWindow(WINTYPE_POPUP, parent, x, y, w, h, false, false);
    if (!window)
        return false;
    // Set before the window is shown, because painting and hovering send WIN_UPDATE through it.
    m_popupWindow = window;
    window->Msg(DBOBJECT_APPEND, this);
    window->Msg(WIN_SET_CB_DATA, MsgParam(cbData));
    window->Msg(WIN_SET_FRAME_KIND, MsgParam(2));
    window->Msg(DRAW_GET_IMAGE, nullptr);
    GPSend(GP_WINMGR, WINMGR_POPUP_OPEN, window);
    window->Msg(WIN_SHOW, nullptr);
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    return true;
}

void CPopupMenu::EndChild()
{
    // m_child is cleared first, so nothing that happens while the child ends can reach it through
    // this level. The reference keeps it alive until its message returns.
    IMObject* child = std::exchange(m_child, nullptr);
    if (child) {
        Ref<IMObject> hold = Ref<IMObject>::Retain(child);
        child->Msg(CTL_END_POPUP, nullptr);
    }
}

void CPopupMenu::CloseWindow()
{
    // Set before WIN_CLOSE, so that a destructor run by the closing window neither pops the Escape
    // stack nor reports to the owner.
    m_closing = true;
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
    // Taking the pointer out first means a second call finds null and does not close the window
    // twice.
    IMObject* window = std::exchange(m_popupWindow, nullptr);
    if (!window)
        return;
    if (m_lockFocusOnClose)
        GPSend(GP_WINMGR, WINMGR_LOCK_FOCUS);
    window->Msg(WIN_CLOSE, nullptr);
    if (m_lockFocusOnClose)
        GPSend(GP_WINMGR, WINMGR_UNLOCK_FOCUS);
}

void CPopupMenu::BeginClose()
{
    GPSend(GP_WINMGR, WINMGR_GRAB_ESC, nullptr);
    // Marked before the child ends, so a request to end this level that arrives meanwhile returns
    // early in OnEndPopup.
    m_closing = true;
    EndChild();
}

CPopupMenu::Choice CPopupMenu::ChoiceOf(const MENUITEM& item)
{
    Choice choice;
    choice.link = item.link;
    // Keeps a missing command apart from an empty one; ChoosePlain turns a missing one back into
    // null.
    choice.hasCommand = item.command != nullptr;
    if (item.command)
        choice.command = item.command;
    return choice;
}

bool CPopupMenu::EndWhenChanged()
{
    if (!m_records.Changed())
        return false;
    // The message climbs to the top level, so this pop-up may be closed on return; the caller must
    // hold a reference and stop.
    Msg(CTL_POPUP_CLOSED_OUTSIDE, nullptr);
    return true;
}

void CPopupMenu::ChoosePlain(const Choice& choice)
{
    // The chain's windows close under this call.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    MenuChoice::LocateCanvas(this);
    // The chain closes before the command plays, so the command does not run with the menu still
    // open. choice must be a copy, since a record could be gone by now.
    Msg(CTL_POPUP_CLOSED_OUTSIDE, nullptr);
    MenuChoice::PlayCommand(m_target, choice.hasCommand ? choice.command.c_str() : nullptr);
}

MRESULT CPopupMenu::OnKey(void* param)
{
    // 27 is the Escape key; the answer 1 tells the sender that the key was used.
    if (ParamValue(param) != 27)
        return 0;
    Msg(CTL_POPUP_ENDED, nullptr);
    return 1;
}

MRESULT CPopupMenu::OnEnded(unsigned int msg)
{
    // Tested before m_inMenuBar, which sub-menus of a drop-down also carry. Escape at level 2
    // reaches level 1 as CTL_CHILD_ABORTED and ends level 2 alone; CTL_POPUP_CLOSED_OUTSIDE goes
    // on unchanged to level 0 and ends them all.
    if (m_level > 0)
        return SendMsg(m_owner, msg == CTL_POPUP_ENDED ? CTL_CHILD_ABORTED : msg, this);
    if (m_inMenuBar)
        return SendMsg(m_owner, msg, this);
    return OnEndPopup(nullptr);
}

MRESULT CPopupMenu::OnChildAborted()
{
    SendMsg(m_owner, CTL_POPUP_ABORTED, this);
    EndChild();
    if (m_inMenuBar) {
        // The grab goes back to the owner once the current event is over.
        MSGS_MsgQueuePost post { GPObj(GP_WINMGR), WINMGR_MOUSE_GRAB, 0, m_owner };
        GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    } else if (!m_closing) {
        // A level that is closing must not take the pointer back, or the grab would name a pop-up
        // on its way out.
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    }
    return 0;
}

MRESULT CPopupMenu::OnEndPopup(void* param)
{
    // The child's own notice that its window went: forget it, this level stays.
    if (param && param == m_child) {
        m_child = nullptr;
        return 0;
    }
    if (m_closing)
        return 0;
    // Closing the window can drop the other references, and CloseWindow still reads members after
    // WIN_CLOSE.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    BeginClose();
    // The grab is released only if this pop-up has it, so one taken by someone else stays.
    if (!m_inMenuBar && GPSend(GP_WINMGR, WINMGR_GET_GRAB) == MRESULT(this))
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    // Closed at once: the window's close animation is not run yet.
    CloseWindow();
    return 0;
}

bool CPopupMenu::MouseForThisLevel(const MOUSEPKT* pkt)
{
    // Checked before the packet is passed on, so no level works from positions that no longer
    // match the set.
    if (EndWhenChanged())
        return false;
    if (m_child) {
        ToChild(pkt);
        return false;
    }
    return true;
}

void CPopupMenu::AdoptChild(IControl* child)
{
    if (!child)
        return;
    // No reference is taken: a child that goes by itself sends CTL_END_POPUP from its destructor,
    // and OnEndPopup clears the pointer.
    m_child = reinterpret_cast<IMObject*>(child);
    m_child->Msg(CTL_SET_POPUP_DATA, m_target);
}

void CPopupMenu::ToChild(const MOUSEPKT* pkt)
{
    // The pointer left this pop-up's control (for the child's window, say): the child's own
    // leave comes to it, and taken as its own it would end the child under the router's feet.
    if (pkt->event == MOUSE_LEAVE)
        return;
    Ref<IMObject> hold = Ref<IMObject>::Retain(m_child);
    MOUSEPKT copy = *pkt;
    POINT pt { pkt->x, pkt->y };
    MSGS_WinMgrCtlPt out { this, &pt };
    // The point goes by way of the screen: with this control's origin at (100, 100) and the
    // child's at (180, 140), the point (90, 50) becomes (190, 150) and then (10, 10).
    GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &out);
    MSGS_WinMgrCtlPt in { m_child, &pt };
    GPSend(GP_WINMGR, WINMGR_GET_CTRL_PT, &in);
    copy.x = pt.x;
    copy.y = pt.y;
    copy.target = m_child;
    copy.window = reinterpret_cast<IMObject*>(m_child->Msg(CTL_WINDOW, nullptr));
    m_child->Msg(CTL_MOUSE_EVENT, &copy);
}

void CPopupMenu::ArrowCursor()
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
}

uint32_t CPopupMenu::ListEvent(const MOUSEPKT& pkt)
{
    const uint32_t event = pkt.event == MOUSE_RIGHT_UP ? MOUSE_LEFT_UP : pkt.event;
    const bool answered = event == MOUSE_LEFT_UP || event == MOUSE_MOVE || event == MOUSE_LEFT_DRAG
        || event == MOUSE_RIGHT_DRAG;
    return answered ? event : 0;
}

void CPopupMenu::HoverRow(int32_t row)
{
    // Moves within one row stop here and cause no repaint.
    if (row == m_hover)
        return;
    m_hover = row;
    Repaint();
    SendMsg(m_popupWindow, WIN_UPDATE);
}

void CPopupMenu::StartListRow(int32_t lead, int32_t r, uint32_t hot)
{
    // Rows begin 4 below the top edge. With a height of 29, row 2 runs from 62 to 90 below it.
    const int32_t top = m_rect.top + 4 + r * m_itemHeight;
    RECT row { m_rect.left + lead, top, m_rect.right - lead, top + m_itemHeight - 1 };
    MSGS_UIItemStart start { UIS_MENU, hot, &row };
    GPSend(GP_UISTYLE_MGR, UI_ITEM_START, &start);
}
