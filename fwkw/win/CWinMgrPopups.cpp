// The window manager's bookkeeping of pop-ups and windows: the open pop-up slot, the right-button
// pop-up, forgetting a closing window, the front and document windows, keeping a window on a
// monitor, the monitor table, the screen capture, the alert tags and the prompt font.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IAlertTag.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/win/PlatformHandle.h"
#include "fwkw/win/TopLevelWindows.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr unsigned int APP_END_TOOLTIP = 0x3c1f;
// Monitors beyond this number are left out of the table in OnGetMonitors.
constexpr size_t MAX_MONITORS = 64;

const SESSIONDATA* PopupSession()
{
    return reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
}

// A pop-up's menu set or menu the caller left at 0 is the document's: asked of the control's
// document context, when it has one.
unsigned FromDocContext(IMObject* control, IMObject* given, unsigned int question)
{
    // The field is typed as an object pointer but carries a menu number, so a nonzero value is
    // converted and never dereferenced.
    if (given)
        return unsigned(reinterpret_cast<uintptr_t>(given));
    auto* context = reinterpret_cast<IMObject*>(control->Msg(CTL_GET_DOC_CONTEXT, nullptr));
    // A control without a document context yields 0, which is passed on as the menu number.
    return context ? unsigned(context->Msg(question, nullptr)) : 0;
}

// Main, tool and dialog windows count as document windows for both searches below; floating and
// help windows do not.
bool IsDocType(MRESULT type)
{
    return type == WINTYPE_MAIN || type == WINTYPE_TOOL || type == WINTYPE_DIALOG;
}

} // namespace

MRESULT CWinMgr::OnPopupOpen(void* param)
{
    GPSend(GP_TOOLTIP_SHOWN, CTL_END_TOOLTIP);
    IMObject* open = GPObj(GP_OPEN_COMBO);
    // Only one pop-up is open at a time, so a different one is ended first. Opening the same one
    // again must not close it.
    if (open && open != param)
        open->Msg(CTL_END_POPUP, nullptr);
    // Written after the old pop-up has ended, so the new one stays recorded even if that ending
    // clears the slot.
    pgp[GP_OPEN_COMBO] = param;
    return 0;
}

// Drops the pending tooltip timer, ends tooltips and empties the pop-up slot. The pop-up itself is
// not told to end here, unlike in OnPopupOpen.
MRESULT CWinMgr::OnPopupClose(void*)
{
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(WINMGR_TIMER_TT_SHOW));
    GPSend(GP_TOOLTIP_SHOWN, CTL_END_TOOLTIP);
    if (GPObj(GP_KEY_TARGET)) {
        GPSend(GP_KEY_TARGET, CTL_END_TOOLTIP);
        GPSend(GP_KEY_TARGET, APP_END_TOOLTIP);
    }
    pgp[GP_OPEN_COMBO] = nullptr;
    return 0;
}

// The session's rbType decides what a right click opens: the script player for 0, one of two menu
// styles for 1 and 2, and nothing for other values. Without session data nothing opens.
MRESULT CWinMgr::OnMakePopup(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrPopup*>(param);
    const SESSIONDATA* s = PopupSession();
    if (!rec || !rec->control || !s)
        return 0;
    auto* owner = reinterpret_cast<IControl*>(rec->control);
    const unsigned set = FromDocContext(rec->control, rec->menuSet, DOC_GET_POPUP_SET);
    const unsigned menu = FromDocContext(rec->control, rec->menu, DOC_GET_POPUP);
    switch (s->rbType) {
    case 0: GPSend(GP_SCRIPT_PLAYER, SCRIPT_ENTER); break;
    case 1: MakePopupMenuC(owner, rec->x, rec->y, set, menu, 0); break;
    case 2: MakePopupMenuR(owner, rec->x, rec->y, set, menu, 0); break;
    default: break;
    }
    return 0;
}

MRESULT CWinMgr::OnMakeObjPopup(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrObjPopup*>(param);
    // The control must belong to a window; otherwise no pop-up is made and the answer is 0.
    if (!rec || !rec->control || !rec->control->Msg(CTL_WINDOW, nullptr))
        return 0;
    const unsigned set = FromDocContext(rec->control, rec->menuSet, DOC_GET_POPUP_SET);
    const unsigned menu = FromDocContext(rec->control, rec->menu, DOC_GET_OBJ_POPUP);
    IControl* popup = MakePopupMenuRC(reinterpret_cast<IControl*>(rec->control), rec->x, rec->y, set, menu, 0);
    if (popup)
        popup->Msg(CTL_SET_POPUP_DATA, reinterpret_cast<void*>(rec->popupData));
    return reinterpret_cast<MRESULT>(popup);
}

// Clears the manager's references to a window that is about to go. Its children are told first,
// while the shared slots still hold their values, and the slots are emptied afterwards.
MRESULT CWinMgr::OnWinClosing(void* param)
{
    auto* window = static_cast<IMObject*>(param);
    if (!window)
        return 0;
    if (GPObj(GP_ALERT_SHOWN) == window)
        pgp[GP_ALERT_SHOWN] = nullptr;
    MSGS_DbSendMsg send { WINMGR_WIN_CLOSING, window };
    window->Msg(DBOBJECT_SEND_ALL, &send);
    if (m_lastClickWin == window)
        m_lastClickWin = nullptr;
    // Cleared whichever window the control is in, since it could be a child of this one. The next
    // packet then sends no leave to a control that may be gone.
    m_hover = nullptr;
    const MRESULT type = window->Msg(WIN_GET_TYPE, nullptr);
    // For help windows the target and capture are dropped outright. The loop further down compares
    // with the window only and would miss a control inside it.
    if (type == WINTYPE_HELP || type == WINTYPE_HELP2)
        m_mouseTarget = m_grab = nullptr;
    if (GPObj(GP_ROLLOVER_CTL) == window) {
        // Emptied before the focus is dropped, so code run by OnSetFocus no longer finds the
        // closing window here.
        pgp[GP_ROLLOVER_CTL] = nullptr;
        OnSetFocus(nullptr);
    }
    // OnTimeout gives up without a target, so a hover timer still running asks for no tooltip.
    m_lastPkt.target = nullptr;
    pgp[GP_ROLLOVER_CTL] = nullptr;
    // Nothing here may point at the window once it is gone.
    for (IMObject** p : { &m_curWin, &m_winUnderPointer, &m_mouseTarget, &m_grab })
        if (*p == window)
            *p = nullptr;
    if (m_lastPkt.window == window)
        m_lastPkt = {};
    if (GPObj(GP_CUR_WINDOW) == window)
        pgp[GP_CUR_WINDOW] = nullptr;
    return 0;
}

// Goes through the platform's window order and answers the first visible window that is one of the
// program's own and of a document type. Platform windows without a matching object are passed
// over.
MRESULT CWinMgr::OnGetTopWin(void*)
{
    platform::WindowBackend* b = platform::Windows();
    if (!b)
        return 0;
    for (platform::WindowId id : b->ZOrder()) {
        if (!b->IsVisible(id))
            continue;
        IMObject* found = nullptr;
        ForEachTopLevelWindow([&](IMObject* w) {
            auto* d = reinterpret_cast<const DEVICE*>(w->Msg(IMG_GET_DEVICE, nullptr));
            if (d && WindowIdOf(d->platformWindow) == id)
                found = w;
            return found != nullptr;
        });
        if (found && IsDocType(found->Msg(WIN_GET_TYPE, nullptr)))
            return reinterpret_cast<MRESULT>(found);
    }
    return 0;
}

// Unlike OnGetTopWin this looks at neither stacking nor visibility and needs no platform backend.
// It only skips windows already marked destroyed.
MRESULT CWinMgr::OnFindADocWindow(void*)
{
    IMObject* found = nullptr;
    ForEachTopLevelWindow([&](IMObject* w) {
        if (IsDocType(w->Msg(WIN_GET_TYPE, nullptr)) && !w->Msg(WIN_IS_DESTROYED, nullptr))
            found = w;
        return found != nullptr;
    });
    return reinterpret_cast<MRESULT>(found);
}

MRESULT CWinMgr::OnGetMonitors(void* param)
{
    // The monitors are read once, on the first call. Displays changed later do not alter the
    // table.
    if (!m_monitorsRead) {
        m_monitorsRead = true;
        if (platform::WindowBackend* b = platform::Windows()) {
            for (const platform::Monitor& m : b->Monitors()) {
                if (m_monitors.size() == MAX_MONITORS)
                    break;
                const platform::Rect& u = m.usable;
                // Right and bottom are stored as the last pixel inside. A monitor at (1920, 0) of
                // 1280 x 1024 becomes (1920, 0, 3199, 1023).
                m_monitors.push_back({ u.x, u.y, u.x + u.w - 1, u.y + u.h - 1 });
            }
        }
        // Placing windows needs at least one monitor: without a display the screen is taken
        // to be the usual 1920 x 1080.
        if (m_monitors.empty())
            m_monitors.push_back({ 0, 0, 1919, 1079 });
    }
    // The caller gets a pointer into the manager's own table and must not free it. A null
    // parameter asks for the count alone.
    if (param)
        *static_cast<RECT**>(param) = m_monitors.data();
    return static_cast<MRESULT>(m_monitors.size());
}

// Moves a window, and shrinks it if need be, so that it fits the monitor holding its centre. The
// caller's four values are changed in place.
MRESULT CWinMgr::OnValidateLoc(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrLoc*>(param);
    if (!rec || !rec->x || !rec->y || !rec->w || !rec->h)
        return 0;
    RECT* table = nullptr;
    const MRESULT count = OnGetMonitors(&table);
    if (!count || !table)
        return 0;
    int32_t &x = *rec->x, &y = *rec->y, &w = *rec->w, &h = *rec->h;
    // Computed in 64 bits, so extreme positions cannot overflow the sum.
    const int64_t cx = int64_t(x) + w / 2, cy = int64_t(y) + h / 2;
    // When the centre lies on no monitor, the first one in the table is used.
    const RECT* m = &table[0];
    for (MRESULT i = 0; i < count; ++i) {
        const RECT& t = table[i];
        if (cx >= t.left && cx <= t.right && cy >= t.top && cy <= t.bottom) {
            m = &t;
            break;
        }
    }
    x = std::max(x, m->left);
    int64_t d = int64_t(x) + w - m->right;
    if (d > 0) {
        // Moving left is preferred; the width shrinks only when there isn't enough room to the
        // left. On a monitor from 0 to 1919, x = 1800 with w = 400 overshoots by 281 and moves to
        // 1519. With x = 100 and w = 2000 the overshoot of 181 exceeds the 100 available, so x
        // becomes 0 and w 1919.
        if (d > int64_t(x) - m->left) {
            x = m->left;
            w = m->right - m->left;
        } else {
            x = int32_t(x - d);
        }
    }
    y = std::max(y, m->top);
    // Room for a title bar above the content.
    d = int64_t(y) + h + 26 - m->bottom;
    if (d >= 1) {
        // Same choice as for the width, with the 26 pixels counted in. With a bottom of 1079, y =
        // 700 and h = 500 overshoot by 147, so y becomes 553.
        if (d <= int64_t(y) - m->top) {
            y = int32_t(y - d);
        } else {
            y = m->top;
            h = m->bottom - m->top;
        }
    }
    return 0;
}

MRESULT CWinMgr::OnScreenCapture(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrCapture*>(param);
    // Without a window in the request, the current window is captured.
    IMObject* window = rec && rec->window ? rec->window : GPObj(GP_CUR_WINDOW);
    if (!window)
        return 0;
    auto* image = reinterpret_cast<IImage*>(window->Msg(DRAW_GET_IMAGE, nullptr));
    if (!image)
        return 0;
    // The file is written from a copy of the window's image. If no copy can be made, nothing is
    // saved.
    Ref<IImage> copy(MakeImage(image));
    if (copy)
        copy->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(L"%Documents/screen.png"));
    return 0;
}

MRESULT CWinMgr::OnTagGetValue(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    if (!name)
        return 0;
    // Folded in a local copy, so tag names match in any case and the caller's string stays
    // unchanged. An unknown tag answers 0.
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = wchar_t(std::towlower(wint_t(c)));
    uint32_t id = folded == L"ui_alert_title" ? 700 : folded == L"ui_alert_text" ? 701 : 0;
    return id ? GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(id)) : 0;
}

MRESULT CWinMgr::OnUsePromptText(void* param)
{
    auto* control = static_cast<IMObject*>(param);
    if (!control)
        return 0;
    const SESSIONDATA* s = PopupSession();
    // The height comes from the session, or is 18 when there is no session data.
    MSGS_DrawFont font { nullptr, int32_t(s ? s->textHeight : 18), 0, 0, 0 };
    if (auto* draw = reinterpret_cast<IMObject*>(control->Msg(CTL_GET_DRAW, nullptr)))
        draw->Msg(DRAW_FONT, &font);
    return 0;
}

MRESULT CWinMgr::OnWinYOffset(void* param)
{
    auto* control = static_cast<IMObject*>(param);
    auto* window = control ? reinterpret_cast<IMObject*>(control->Msg(CTL_WINDOW, nullptr)) : nullptr;
    auto* r = window ? reinterpret_cast<const RECT*>(window->Msg(CTL_GET_RECT, nullptr)) : nullptr;
    // Measured from the window's right edge: 800 gives 732, the left edge of the icon strip that
    // OnOverWinIcon uses with the main menu.
    return r ? MRESULT(r->right - 68) : 0;
}
