// Document and tool windows on the monitors, the current document and canvas, the questions
// about open documents, and autosave.

#include "fwkw/doc/CDocMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbEnumObj.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/doc/DocList.h"

#include <algorithm>
#include <cwchar>

namespace {

// The type code by which OnLocateCanvas and OnChkCurCanvas recognise a canvas among a window's
// children.
constexpr MRESULT CANVAS_TYPE_CODE = 0x3001a;
constexpr int32_t NEW_WIN_WIDTH = 1060;
constexpr int32_t NEW_WIN_HEIGHT = 844;

bool ShuttingDown()
{
    return GPSend(GP_SYSTEM, SYSTEM_IS_SHUTTING_DOWN) != 0;
}

bool Inside(int32_t x, int32_t y, const RECT& r)
{
    MSGS_SvcInsideRect rec { x, y, &r };
    if (GPObj(GP_SERVICES))
        return GPSend(GP_SERVICES, SVC_INSIDE_RECT, &rec) != 0;
    // Without the services object the test is done here, with all four edges counted as inside.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

void CDocMgr::SendToAllDocs(unsigned int msg, void* param) const
{
    for (auto& doc : DocumentsSnapshot())
        doc->Msg(msg, param);
}

// Fills in a default place centred on the mouse point: at (1000, 600) the window starts at (470,
// 178), before it is fitted to a monitor. The answer is not a success code: it is nonzero during a
// start-up load, and a null param just asks for that.
MRESULT CDocMgr::OnNewWinLoc(void* param)
{
    auto* loc = static_cast<DOCWINLOC*>(param);
    if (!loc)
        return m_startupLoading;
    POINT pt {};
    MSGS_WinMgrCtlPt rec { nullptr, &pt };
    GPSend(GP_WINMGR, WINMGR_GET_MOUSE_PRIOR_PT, &rec);
    *loc = { 0, pt.x - NEW_WIN_WIDTH / 2, pt.y - NEW_WIN_HEIGHT / 2, NEW_WIN_WIDTH, NEW_WIN_HEIGHT, 0 };
    OnValidWinLoc(loc);
    return m_startupLoading;
}

// Moves, and if need be shrinks, a window area so that it lies on one monitor. Without a monitor
// list the area stays as it is.
MRESULT CDocMgr::OnValidWinLoc(void* param)
{
    auto* loc = static_cast<DOCWINLOC*>(param);
    RECT* monitors = nullptr;
    const MRESULT count = GPSend(GP_WINMGR, WINMGR_GET_MONITORS, &monitors);
    if (!loc || count <= 0 || !monitors)
        return 0;
    int32_t left = loc->x, top = loc->y, right = loc->x + loc->width, bottom = loc->y + loc->height;
    const RECT* on = nullptr;
    // The monitor holding the top left corner is preferred; the one holding the centre is tried
    // when no monitor has the corner.
    for (MRESULT i = 0; i < count && !on; ++i) {
        if (Inside(left, top, monitors[i]))
            on = &monitors[i];
    }
    for (MRESULT i = 0; i < count && !on; ++i) {
        if (Inside(left + loc->width / 2, top + loc->height / 2, monitors[i]))
            on = &monitors[i];
    }
    if (on) {
        // Shifts the area back by what sticks out. On a monitor of 1920 by 1080 at the origin,
        // 1060 by 844 at (1500, 500) sticks out by 640 and 264 and moves to (860, 236) at full
        // size. If the shift passes the left or top edge, the area starts at that edge.
        const int32_t dx = std::max(0, right - on->right), dy = std::max(0, bottom - on->bottom);
        left -= dx, right -= dx, top -= dy, bottom -= dy;
        left = std::max(left, on->left);
        top = std::max(top, on->top);
    } else {
        on = &monitors[0];
        // With neither point on a monitor the first one is used, starting at 100 less the
        // overshoot but not before its edge. On that same monitor x = -3000 gives 100, while x =
        // 2500 with width 1060 sticks out by 1640 and gives 0.
        left = std::max(on->left, 100 - (right > on->right ? right - on->right : 0));
        top = std::max(on->top, 100 - (bottom > on->bottom ? bottom - on->bottom : 0));
        right = left + loc->width;
        bottom = top + loc->height;
    }
    // An area larger than the monitor still reaches past it here and is cut: 2500 wide from 0
    // becomes 1920.
    right = std::min(right, on->right);
    bottom = std::min(bottom, on->bottom);
    loc->x = left;
    loc->y = top;
    loc->width = right - left;
    loc->height = bottom - top;
    return 0;
}

// Writes the screen position and size of the window a control is in. When there is no window the
// caller's area is not touched, so callers zero it first.
MRESULT CDocMgr::OnGWindow(void* param)
{
    auto* rec = static_cast<MSGS_DocMgrGWindow*>(param);
    if (!rec || !rec->area)
        return 0;
    auto* window = reinterpret_cast<IMObject*>(SendMsg(rec->control, CTL_WINDOW));
    if (!window)
        return 0;
    POINT pos {};
    window->Msg(WIN_NOP, &pos);
    *rec->area = {};
    if (auto* device = reinterpret_cast<const DEVICE*>(window->Msg(IMG_GET_DEVICE, nullptr))) {
        // The device rectangle includes its last column and row: from 0 to 99 is a width of 100.
        rec->area->width = device->rect.right - device->rect.left + 1;
        rec->area->height = device->rect.bottom - device->rect.top + 1;
    }
    // The window's own origin goes in as (0, 0) and comes back in screen coordinates.
    POINT origin {};
    MSGS_WinMgrCtlPt pt { window, &origin };
    GPSend(GP_WINMGR, WINMGR_GET_SCREEN_PT, &pt);
    rec->area->x = origin.x;
    rec->area->y = origin.y;
    return 0;
}

// A given location is fitted on a copy, so the caller's record is unchanged, and it is used even
// during a start-up load. Without one the default place applies, and during start-up no window is
// made and the answer is 0.
MRESULT CDocMgr::OnMakeDocWin(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrMakeDocWin*>(param);
    DOCWINLOC loc {};
    if (rec && rec->location) {
        loc = *rec->location;
        OnValidWinLoc(&loc);
    } else if (OnNewWinLoc(&loc)) {
        return 0;
    }
    IWindow* window = MakeWindow(WINTYPE(1), nullptr, loc.x, loc.y, loc.width, loc.height, true, (loc.flags & 1) != 0);
    if (window && rec)
        window->Msg(CTL_SET_DOC_CONTEXT, rec->context);
    return reinterpret_cast<MRESULT>(window);
}

MRESULT CDocMgr::OnMakeToolbarWin(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrToolbarWin*>(param);
    if (!rec)
        return 0;
    auto* pkt = reinterpret_cast<const MOUSEPKT*>(GPSend(GP_WINMGR, WINMGR_GET_MOUSE_PKT));
    // Without a mouse packet the toolbar starts from (0, 0), and OnValidWinLoc then fits it to a
    // monitor.
    DOCWINLOC loc { 0, pkt ? pkt->screenX : 0, pkt ? pkt->screenY : 0, rec->width, rec->height, 0 };
    OnValidWinLoc(&loc);
    IWindow* window = MakeWindow(WINTYPE(6), nullptr, loc.x, loc.y, loc.width, loc.height, true, false);
    if (window)
        window->Msg(CTL_SET_DOC_CONTEXT, rec->context);
    return reinterpret_cast<MRESULT>(window);
}

// Adds three views of the same size beside, below and diagonally across from the present window,
// with a gap of 4.
MRESULT CDocMgr::OnMakeStdViews(void* param)
{
    auto* doc = static_cast<IMObject*>(param);
    auto* maker = reinterpret_cast<IMObject*>(SendMsg(doc, VIEW_680E));
    if (!maker || !maker->Msg(DOC_6701, nullptr))
        return 0;
    DOCWINLOC area {};
    MSGS_DocMgrGWindow gw { reinterpret_cast<IMObject*>(doc->Msg(VIEW_6804, nullptr)), &area };
    OnGWindow(&gw);
    struct Place { int32_t dx, dy; uintptr_t kind; };
    // For a window of 800 by 600 at (100, 50) the new ones start at (904, 50), (100, 654) and
    // (904, 654).
    const Place places[] = { { area.width + 4, 0, 7 }, { 0, area.height + 4, 5 }, { area.width + 4, area.height + 4, 4 } };
    for (const Place& p : places) {
        DOCWINLOC at { 0, area.x + p.dx, area.y + p.dy, area.width, area.height, 0 };
        // The location is passed as the address of a local, so it is valid only until DOC_ADD_VIEW
        // returns.
        MSGS_DocAddView add { reinterpret_cast<uintptr_t>(&at), p.kind, 0 };
        maker->Msg(DOC_ADD_VIEW, &add);
    }
    uintptr_t views[3] = { 1, 0, 0 };
    doc->Msg(VIEW_6815, views);
    return 0;
}

// Asks the documents themselves; m_loadedCount is a separate tally of loads, the one that decides
// when to quit.
MRESULT CDocMgr::OnCountOpenDocs()
{
    MRESULT n = 0;
    for (auto& doc : DocumentsSnapshot())
        n += doc->Msg(DOC_IS_OPEN, nullptr) ? 1 : 0;
    return n;
}

// Both names are expanded before they are compared, so a short name can find a document that holds
// the full path. The first match in the list is answered, without a reference for the caller.
MRESULT CDocMgr::OnFindNamedDoc(void* param)
{
    wchar_t want[FWK_MAX_PATH], have[FWK_MAX_PATH];
    if (!param || !Expand(static_cast<const wchar_t*>(param), want))
        return 0;
    for (auto& doc : DocumentsSnapshot()) {
        auto* path = reinterpret_cast<const wchar_t*>(doc->Msg(DOC_GET_PATH, nullptr));
        // Paths compare exactly: names differing in case are different files here.
        if (path && Expand(path, have) && std::wcscmp(want, have) == 0)
            return reinterpret_cast<MRESULT>(doc.get());
    }
    return 0;
}

// The slot is set even during shutdown, but then no replacement is sought and the window manager
// is not told.
MRESULT CDocMgr::OnSetCurDoc(void* param)
{
    GPHold(GP_CUR_DOC, static_cast<IMObject*>(param));
    if (ShuttingDown())
        return 0;
    if (!param) {
        // With null, the current canvas decides, even if its document is null too. The list is
        // searched only when there is no canvas, and the first document answering 0 to DOC_673F is
        // taken. This is the choice CloseReplaced corrects after a switch.
        if (IMObject* canvas = GPObj(GP_CUR_CANVAS)) {
            GPHold(GP_CUR_DOC, reinterpret_cast<IMObject*>(canvas->Msg(CTL_GET_DOC_CONTEXT, nullptr)));
        } else {
            for (auto& doc : DocumentsSnapshot()) {
                if (doc->Msg(DOC_673F, nullptr) == 0) {
                    GPHold(GP_CUR_DOC, doc.get());
                    break;
                }
            }
        }
    }
    GPSend(GP_WINMGR, WINMGR_CUR_DOC_CHANGED);
    return 0;
}

// Goes up from the control to its window and then down to a canvas in it; if either is not found,
// the current canvas stays.
MRESULT CDocMgr::OnLocateCanvas(void* param)
{
    auto* control = static_cast<IMObject*>(param);
    MSGS_DbFindType windowType { uint32_t(WINDOW_TYPE_CODE), 0xFFFFFFFFu };
    auto* window = reinterpret_cast<IMObject*>(SendMsg(control, DBOBJECT_FIND_PARENT, &windowType));
    MSGS_DbFindType canvasType { uint32_t(CANVAS_TYPE_CODE), 0xFFFFFFFFu };
    auto* canvas = reinterpret_cast<IMObject*>(SendMsg(window, DBOBJECT_FIND_CHILD, &canvasType));
    if (window && canvas)
        Msg(DOCMGR_SET_CUR_CANVAS, canvas);
    return 0;
}

// Makes the first canvas of the control's window current, but only when the window differs from
// the one checked last, so repeated calls within one window do no work.
MRESULT CDocMgr::OnChkCurCanvas(void* param)
{
    auto* window = reinterpret_cast<IMObject*>(SendMsg(static_cast<IMObject*>(param), CTL_WINDOW));
    const uintptr_t id = window ? uintptr_t(window->Msg(DBOBJECT_GET_ID, nullptr)) : 0;
    if (window == m_checkedWindow && id == m_checkedWindowId)
        return 0;
    // Stored before the null test: a check outside any window resets the memory, and coming back
    // to the same window counts as a change again.
    m_checkedWindow = window;
    m_checkedWindowId = id;
    if (!window)
        return 0;
    auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) == CANVAS_TYPE_CODE) {
            Msg(DOCMGR_SET_CUR_CANVAS, c);
            break;
        }
    }
    return 0;
}

MRESULT CDocMgr::OnClearCursor(void* param)
{
    if (ShuttingDown())
        return 0;
    // Any non-null param is reduced to 1, so the receivers see a flag and not the caller's
    // pointer.
    void* flag = MsgParam(param ? 1 : 0);
    SendToAllDocs(DOC_CLEAR_CURSOR, flag);
    GPSend(GP_OPTIONAL_41, DOC_CLEAR_CURSOR, flag);
    return 0;
}

// Sets the autosave timer anew from the session's minutes, or from one minute when there is no
// session data.
MRESULT CDocMgr::OnAsaveChange()
{
    if (!GPObj(GP_TIME_MGR))
        return 0;
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    const double minutes = session ? session->autoSaveMin : 1.0;
    const double ms = minutes * 60000.0;
    // 2.5 minutes give 150000 ms. Zero, a negative value, NaN, or a value too large for 32 bits
    // (about 71582 minutes) gives 0, which leaves autosave off; the range test comes first because
    // converting such a double would be undefined.
    const uint32_t period = ms > 0 && ms < 4294967295.0 ? uint32_t(ms) : 0;
    // The old timer goes first in every case, so a changed period does not leave two timers under
    // one id and a period of 0 turns autosave off.
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(DOCMGR_ASAVE_TIMER_ID));
    if (period) {
        MSGS_TimeMgrAddTimer add { this, DOCMGR_ASAVE_CB, period, DOCMGR_ASAVE_TIMER_ID };
        GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &add);
    }
    return 0;
}

// A key target takes the autosave call in the manager's place; without one the manager sends
// itself the second message.
MRESULT CDocMgr::OnAsaveCb()
{
    if (IMObject* target = GPObj(GP_KEY_TARGET))
        target->Msg(DOCMGR_ASAVE_CB, nullptr);
    else
        Msg(DOCMGR_ASAVE_CB2, nullptr);
    return 1;
}
