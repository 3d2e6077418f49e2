/*
 * Draws the top-level labels of a menu set and turns mouse packets over them into drop-downs,
 * scripts or window drags. Painting fills m_items with the place and record index of the labels,
 * and hit testing reads that table, so OnMouse checks for a changed set before it looks up a
 * label. m_dropDown, m_openMenu and m_tracking describe the open menu and are reset together when
 * it closes. m_changed gathers the need to repaint during a mouse packet, and a paint clears it.
 */
#include "fwkw/menu/CMenuBar.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWindow.h"

#include <cstdlib>
#include <string>

namespace {

bool MainMenuOn()
{
    auto* s = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    // Without session data the menu counts as on.
    return !s || s->mainMenu != 0;
}

} // namespace

IControl* MakeMenuBar(IControl* parent, unsigned int id, unsigned int set)
{
    return (new CMenuBar(reinterpret_cast<IMObject*>(parent), id, set))->AsControl();
}

IControl* MakeMenuBar(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, set = 0;
    line.Int(id);
    line.Int(set);
    // A line that does not commit creates no bar.
    if (!line.Commit())
        return nullptr;
    return MakeMenuBar(line.Parent(), unsigned(id), unsigned(set));
}

CMenuBar::CMenuBar(IMObject* parent, unsigned int id, uint32_t set)
    : CControl(parent, id)
    , m_set(set)
    , m_records(set)
{
    // Docked along the top of its parent, as high as a line of the prompt text.
    m_loc.type = LOC_TOP;
    CControl::Msg(CTL_SET_KIND, MsgParam(KIND));
    m_barWindow = reinterpret_cast<IMObject*>(CControl::Msg(CTL_WINDOW, nullptr));
    SendMsg(m_barWindow, WIN_USE_MENU, MsgParam(set));
}

CMenuBar::~CMenuBar()
{
    CloseDropDown();
    // Another bar may have put its own window in the slot since, so it is emptied only while it
    // still holds this one's.
    if (GPObj(GP_MENUBAR_WINDOW) == m_barWindow)
        pgp[GP_MENUBAR_WINDOW] = nullptr;
}

MRESULT CMenuBar::Msg(unsigned int msg, void* param)
{
    // Messages 0x0100 to 0x01ff bypass both the switch below and CControl.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_MENU_BAR;
    case WIN_CLOSE_DROPDOWN:
        CloseDropDown();
        SetHover(-1);
        Repaint();
        ReleaseGrab();
        return 0;
    case WINMGR_CLOSE_DROPDOWNS:
    case WINMGR_WIN_CLOSING:  // the drop-down keeps the bar alive: it goes with the bar's window
    case CTL_POPUP_ENDED:
    case CTL_POPUP_CLOSED_OUTSIDE: CloseDropDown(); return 0;
    case CTL_LOCATE: return OnLocate(param);
    case CTL_MOUSE_EVENT: return OnMouse(param);
    case CTL_KEY: Msg(CTL_DRAW, nullptr); return 0;
    case CTL_DRAW: return OnPaint(param);
    case CTL_END_POPUP: return OnPopupClosed(param);
    case CTL_POPUP_ABORTED: m_dropDown = static_cast<IMObject*>(param); return 0;
    // Only interface 0x41 falls back to CControl; an unhandled message of another interface
    // answers 0.
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CMenuBar::OnLocate(void* param)
{
    // With the menu off, the parent's frame parameter is cleared and CControl never gets to place
    // the bar, so it takes no room.
    if (!MainMenuOn()) {
        SendMsg(Parent(), WIN_SET_FRAME_PARAM, nullptr);
        return 0;
    }
    SendMsg(Parent(), WIN_SET_FRAME_PARAM, this);
    return CControl::Msg(CTL_LOCATE, param);
}

MRESULT CMenuBar::OnPaint(void*)
{
    if (!MainMenuOn())
        return 0;
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    m_changed = false;
    MSGS_UISetup setup { this, UIS_MENU_BAR };
    const int32_t lead = int32_t(GPSend(GP_UISTYLE_MGR, UI_SETUP_STYLE, &setup));
    GPSend(GP_UISTYLE_MGR, UI_FILL, MsgParam(CTRL_BACKGROUND));
    RECT save = m_rect;
    draw->Msg(DRAW_SAVE_RECT, &save);
    draw->Msg(CLIP_PUSH, nullptr);
    RECT clip { m_rect.left + 2, m_rect.top, m_rect.right - 2, m_rect.bottom };
    draw->Msg(CLIP_RECT, &clip);
    // The hit table is rebuilt from nothing on each paint, so it matches the labels last drawn.
    m_count = 0;
    const MENUITEM* items = m_records.Take();
    for (const MENUITEM* item = items; item && item->menu != 0 && m_count < MAX_TOP_ITEMS; ++item) {
        if (item->menu != MENU_TOP || item->itemId == MENU_ID_HEADER)
            continue;
        const bool hot = int32_t(m_count) == m_hover;
        // The hovered label looks selected while a drop-down is open and merely hovered otherwise.
        const uint32_t state = !hot ? CTRL_NORMAL : m_dropDown ? CTRL_SELECTED : CTRL_HOVER;
        MSGS_UIItemStart start { UIS_MENU_BAR, state, nullptr };
        const int32_t from = int32_t(GPSend(GP_UISTYLE_MGR, UI_ITEM_START, &start));
        MSGS_UIText text { state, item->label, UI_ALIGN_LEFT };
        const int32_t to = int32_t(GPSend(GP_UISTYLE_MGR, UI_TEXT, &text));
        GPSend(GP_UISTYLE_MGR, UI_ITEM_END, MsgParam(state));
        // Stored relative to the bar: with left 100, lead 4 and a label from 110 to 139, x is 8
        // and width 30, which HitItem matches for 8 to 37. The index counts skipped records too,
        // since At() looks up the whole set.
        m_items[m_count++] = { from - m_rect.left + 2 - lead, to - from + 1, uint32_t(item - items) };
    }
    draw->Msg(CLIP_POP, nullptr);
    GPSend(GP_UISTYLE_MGR, UI_OUTLINE, MsgParam(CTRL_BACKGROUND));
    MSGS_UILine line { CTRL_BACKGROUND, 2 };
    GPSend(GP_UISTYLE_MGR, UI_LINE, &line);
    GPSend(GP_UISTYLE_MGR, UI_TRIM, MsgParam(CTRL_BACKGROUND));
    return 0;
}

// Takes x relative to the bar, as m_items holds it. The loop runs to the end, so where two labels
// overlap the later one wins.
int32_t CMenuBar::HitItem(int32_t x) const
{
    int32_t hit = -1;
    for (size_t i = 0; i < m_count; ++i) {
        if (m_items[i].x <= x && x < m_items[i].x + m_items[i].width)
            hit = int32_t(i);
    }
    return hit;
}

// Only notes that a repaint is due; the caller must do it.
void CMenuBar::SetHover(int32_t hover)
{
    if (hover != m_hover)
        m_changed = true;
    m_hover = hover;
}

void CMenuBar::ReleaseGrab()
{
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
}

MRESULT CMenuBar::OnMouse(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt || !m_visible || !MainMenuOn())
        return 0;
    if (m_dragging)
        return DoWinDrag(pkt);
    // Closing a drop-down or running a script below can drop other references to the bar, and its
    // members are still read afterwards.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Must come before the hit test, or the click could be matched against labels of the old set.
    // It repaints by itself, so the flag starts clear after it.
    TakeChange();
    m_changed = false;
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    pgp[GP_MENUBAR_WINDOW] = m_barWindow;
    const RECT& r = m_rect;
    const bool inside = pkt->x >= r.left && pkt->x <= r.right && pkt->y >= r.top && pkt->y <= r.bottom;
    if (!inside) {
        // Packets below the bar belong to the open drop-down. The point goes from bar to screen to
        // drop-down coordinates, and a copy is sent so that the caller's packet keeps its own.
        if (m_dropDown && pkt->y > r.bottom) {
            Ref<IMObject> dropDown = Ref<IMObject>::Retain(m_dropDown);
            POINT pt { pkt->x, pkt->y };
            MSGS_WinMgrCtlPt out { this, &pt };
            GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &out);
            MSGS_WinMgrCtlPt in { m_dropDown, &pt };
            GPSend(GP_WINMGR, WINMGR_GET_CTRL_PT, &in);
            MOUSEPKT copy = *pkt;
            copy.x = pt.x;
            copy.y = pt.y;
            copy.target = m_dropDown;
            copy.window = reinterpret_cast<IMObject*>(m_dropDown->Msg(CTL_WINDOW, nullptr));
            if (m_changed)
                Repaint();
            // Set before the packet is sent, because handling it may close the drop-down, which
            // clears the flag again.
            m_tracking = true;
            m_dropDown->Msg(CTL_MOUSE_EVENT, &copy);
            return 0;
        }
        ReleaseGrab();
        SetHover(-1);
        Repaint();
        return 0;
    }
    // Coming back from the drop-down closes it first. m_openMenu is then 0, so MouseInside opens a
    // menu only on a new press.
    if (m_tracking)
        CloseDropDown();
    // A right press acts as a left one, while a right release ends the whole interaction just
    // below.
    uint32_t event = pkt->event == MOUSE_RIGHT_DOWN ? MOUSE_LEFT_DOWN : pkt->event;
    if (event == MOUSE_RIGHT_UP || event == MOUSE_LEAVE) {
        ReleaseGrab();
        SetHover(-1);
        CloseDropDown();
        return 0;
    }
    MouseInside(*pkt, event);
    if (m_changed)
        Repaint();
    return 0;
}

// Handles a packet within the bar, with right presses already turned into left ones. The grab
// taken first is given back when no label is hit or a command is played.
void CMenuBar::MouseInside(const MOUSEPKT& pkt, uint32_t event)
{
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    GPSend(GP_DOC_MGR, DOCMGR_CHK_CUR_CANVAS, this);
    if (event == MOUSE_LEFT_DOWN || event == MOUSE_LEFT_UP) {
        m_pressed = event == MOUSE_LEFT_DOWN;
        m_changed = true;
    }
    const int32_t hit = HitItem(pkt.x - m_rect.left);
    SetHover(hit);
    if (hit < 0) {
        ReleaseGrab();
        CloseDropDown();
        Repaint();
        // A press on the empty part of the bar drags the window; the packet is copied because it
        // arrives const.
        if (event == MOUSE_LEFT_DOWN) {
            MOUSEPKT drag = pkt;
            DoWinDrag(&drag);
        }
        return;
    }
    const MENUITEM* item = m_records.At(m_items[hit].at);
    if (!item)
        return;
    // A press while a menu is open closes it, whichever label is hit.
    if (event == MOUSE_LEFT_DOWN && m_dropDown) {
        CloseDropDown();
        return;
    }
    const int32_t link = item->link;
    if (event == MOUSE_LEFT_DOWN) {
        // A negative link names a sub-menu by its number: -3 opens menu 3. Zero and above mean a
        // plain command.
        if (link < 0) {
            OpenDropDown(-link);
        } else {
            // A copy: the script may change the menu set, and the text with it.
            const bool hasCommand = item->command != nullptr;
            const std::wstring command = hasCommand ? item->command : L"";
            ReleaseGrab();
            if (hasCommand)
                GPSend(GP_SCRIPT_PLAYER, SCRIPT_TEXT, const_cast<wchar_t*>(command.c_str()));
        }
        return;
    }
    // Moving along the bar while a menu is open switches it; an item without a menu shows none.
    if (m_openMenu) {
        if (link < 0)
            OpenDropDown(-link);
        else
            CloseDropDown();
    }
}

void CMenuBar::TakeChange()
{
    if (!m_records.Changed())
        return;
    m_count = 0;  // until the paint below takes the records again
    CloseDropDown();
    SetHover(-1);
    Repaint();
}

void CMenuBar::OpenDropDown(int32_t menu)
{
    if (menu == m_openMenu)
        return;
    m_changed = true;
    m_dropX = m_hover >= 0 ? m_items[m_hover].x : 0;
    // The member is emptied before the old popup is told to end, so a closing report carrying the
    // old pointer no longer matches in OnPopupClosed and cannot reset the hover during a switch.
    if (IMObject* old = std::exchange(m_dropDown, nullptr))
        old->Msg(CTL_END_POPUP, nullptr);
    m_tracking = false;
    m_openMenu = menu;
    // Opens one pixel below the bar, at the label's left edge: bar left 100 and label x 8 give
    // 108.
    IControl* dropDown = MakePopupMenuD(AsControl(), m_rect.left + m_dropX, m_rect.bottom + 1, m_set, uint32_t(menu), 0);
    m_dropDown = reinterpret_cast<IMObject*>(dropDown);
}

void CMenuBar::CloseDropDown()
{
    m_openMenu = 0;
    m_tracking = false;
    // Emptied first, so a nested call finds nothing to close and returns. Without a drop-down
    // there is no repaint and the grab stays as it was.
    IMObject* dropDown = std::exchange(m_dropDown, nullptr);
    if (!dropDown)
        return;
    dropDown->Msg(CTL_END_POPUP, nullptr);
    SetHover(-1);
    Repaint();
    ReleaseGrab();
}

MRESULT CMenuBar::OnPopupClosed(void* param)
{
    // A report from a popup that has already been replaced is ignored; a null param counts as the
    // current one.
    if (param && param != m_dropDown)
        return 0;
    m_dropDown = nullptr;
    m_openMenu = 0;
    m_tracking = false;
    SetHover(-1);
    Repaint();
    ReleaseGrab();
    // CloseDropDown does not do this; the window's application is activated only when a popup
    // reports its own end.
    SendMsg(m_barWindow, WIN_ACTIVATE_APP);
    return 0;
}
