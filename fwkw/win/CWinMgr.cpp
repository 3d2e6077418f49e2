#include "fwkw/win/CWinMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IAppNotice.h"
#include "fwkc/sdk/IDbEnumObj.h"
#include "fwkc/sdk/IEnumMgr.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISubscribe.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/sdk/IXPMgr.h"
#include "fwkc/system/RunLoopTimers.h"
#include "fwkw/sdk/IBkImage.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IEMAcct.h"
#include "fwkw/sdk/IFontMgr2.h"
#include "fwkw/sdk/IImageMgr.h"
#include "fwkw/sdk/IInstMgr.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IMakeMgr.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/win/CCloseList.h"
#include "fwkw/win/PlatformHandle.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// The window that wake-up events go to: the first window of the "Controls" list. Kept by the
// main thread; read by any thread that posts to the main message queue.
std::atomic<platform::WindowId> g_wakeWindow { 0 };

// Quit was asked of the window manager; main thread only.
bool g_quit = false;

// A service of the window layer: its slot and its factory, null until the part that builds it
// joins the program; start-up skips those.
struct Service {
    unsigned int slot;
    IMObject* (*make)();
};

// In the order they are made.
constexpr Service SERVICES[] = {
    { GP_SESSION_MGR, [] { return MakeSessionMgr(); } },
    { GP_UISTYLE_MGR, [] { return MakeUIStyleMgr(); } },
    { GP_EMAIL_ACCT, [] { return MakeEMAcctMgr(); } },
    { GP_INT_FONT_MGR, [] { return static_cast<IMObject*>(MakeIntFontMgr()); } },
    { GP_FONT_MGR, [] { return static_cast<IMObject*>(MakeFontMgr2()); } },
    { GP_CTL_FACTORY, [] { return MakeMakeMgr(); } },
    { GP_MENU_MGR, [] { return MakeMenuMgr(); } },
    { GP_INST_MGR, [] { return MakeInstMgr(); } },
    { GP_IMAGE_MGR, [] { return MakeImageMgr(); } },
    { GP_PRINT_MGR, [] { return MakePrintMgr(); } },
    { GP_DOC_MGR, [] { return MakeDocMgr(); } },
};

// In the order they are released.
constexpr unsigned int RELEASE_ORDER[] = { GP_EMAIL_ACCT, GP_PRINT_MGR, GP_OPTIONAL_10, GP_IMAGE_MGR,
    GP_SESSION_MGR, GP_UISTYLE_MGR, GP_INST_MGR, GP_DOC_MGR, GP_MENU_MGR, GP_CTL_FACTORY, GP_INT_FONT_MGR,
    GP_FONT_MGR };

// The tooltip's hover timer and its delay when there is no session to read it from.
constexpr uint32_t TOOLTIP_TIMER_ID = 3;
constexpr uint32_t DEFAULT_TTWAITMS = 200;

void Note(const char* what, const std::string& service)
{
    CWinMgr::ServiceLog().push_back(std::string(what) + " " + service);
}

void Note(const char* what, unsigned int slot)
{
    Note(what, std::to_string(slot));
}

void ReleaseSlot(unsigned int slot)
{
    IMObject* obj = GPObj(slot);
    if (!obj)
        return;
    pgp[slot] = nullptr;
    Note("released", slot);
    obj->Release();
}

bool IsLiveWindow(IMObject* obj)
{
    return obj->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE && !obj->Msg(WIN_IS_DESTROYED, nullptr);
}

// The live windows of the "Controls" list in list order.
std::vector<IMObject*> ListWindows()
{
    std::vector<IMObject*> windows;
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    if (!list)
        return windows;
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* obj = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); obj && obj != end;
         obj = reinterpret_cast<IMObject*>(obj->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        if (IsLiveWindow(obj))
            windows.push_back(obj);
    }
    return windows;
}

platform::WindowId PlatformIdOf(IMObject* window)
{
    auto* device = reinterpret_cast<const DEVICE*>(window->Msg(IMG_GET_DEVICE, nullptr));
    return device ? WindowIdOf(device->platformWindow) : 0;
}

} // namespace

std::vector<std::string>& CWinMgr::ServiceLog()
{
    static std::vector<std::string> log;
    return log;
}

bool CWinMgr::QuitRequested()
{
    return g_quit;
}

CWinMgr::CWinMgr()
{
    g_quit = false;
    std::wcsncpy(m_appName, L"ziz2ore", APP_NAME_CHARS - 1);
    pgp[GP_WINMGR] = this;
    pgp[GP_FOCUS_CTL] = nullptr;
    pgp[GP_OPEN_COMBO] = nullptr;
    pgp[GP_ROLLOVER_CTL] = nullptr;
    m_mouseTarget = GPObj(GP_APP);

    DefineFWKWEnums();
    // Double buffers of the drawing engine are window images.
    SetBkImageFactory(static_cast<IImage* (*)(DEVICE*)>(MakeBkImage));
    pgp[GP_WINMGR_SUBSCRIBE] = MakeSubscribe(nullptr);
    Note("made", GP_WINMGR_SUBSCRIBE);
    MakeServices();
    // The clipboard, the capture hot key and the platform's document events join with the
    // parts that answer them.
    OnSetCursor(MsgParam(WINMGR_CURSOR_ARROW));

    // Timers of the old timer manager belong to the start-up; the window layer starts afresh.
    ReleaseSlot(GP_TIME_MGR);
    MakeTimeMgr();
    Note("made", GP_TIME_MGR);
    RegisterTooltipTimer();
    // The document manager's autosave timer went with the old timer manager.
    GPSend(GP_DOC_MGR, DOCMGR_ASAVE_CHANGE);
    WindowsChanged();
}

void CWinMgr::MakeServices()
{
    for (const Service& s : SERVICES) {
        if (!s.make)
            continue;
        IMObject* obj = s.make();
        if (obj && !GPObj(s.slot))
            pgp[s.slot] = obj;
        if (GPObj(s.slot))
            Note("made", s.slot);
    }
    m_closeList = MakeCloseList();
    Note("made", "close list");
}

void CWinMgr::DefineFWKWEnums()
{
    static const int32_t states[] = { 0, 1, 2, 3, -1 };
    static const int32_t gradients[] = { 0, 1, 2, 3, 4, 5, 6, 7, -1 };
    MSGS_EnumRegister ctrlState { L"CTRLSTATE", L"normal\0hover\0selected\0disabled\0", states };
    MSGS_EnumRegister gfType { L"GFTYPE",
        L"top to bottom\0left to right\0top left to bottom right\0top right to bottom left\0"
        L"center to extents\0vertically centered\0horizontallly centered\0none\0",
        gradients };
    GPSend(GP_ENUM_MGR, ENUM_REGISTER, &ctrlState);
    GPSend(GP_ENUM_MGR, ENUM_REGISTER, &gfType);
}

void CWinMgr::RegisterTooltipTimer()
{
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    MSGS_TimeMgrAddTimer add { this, TIMEMGR_TIMEOUT, session ? session->ttWaitMs : DEFAULT_TTWAITMS, TOOLTIP_TIMER_ID };
    GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &add);
    GPSend(GP_TIME_MGR, TIMEMGR_STOP_TIMER, MsgParam(TOOLTIP_TIMER_ID));
}

CWinMgr::~CWinMgr()
{
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(TOOLTIP_TIMER_ID));
    for (auto& [handle, t] : m_timers)
        platform::MainRunLoop().RemoveTimer(t.platformTimer);
    m_timers.clear();
    ReleaseServices();
    SetBkImageFactory(nullptr);
    if (GPObj(GP_WINMGR) == this)
        pgp[GP_WINMGR] = nullptr;
    g_wakeWindow = 0;
}

void CWinMgr::ReleaseServices()
{
    for (unsigned int slot : RELEASE_ORDER)
        ReleaseSlot(slot);
    if (IMObject* closeList = std::exchange(m_closeList, nullptr)) {
        Note("released", "close list");
        closeList->Release();
    }
    ReleaseSlot(GP_WINMGR_SUBSCRIBE);
}

MRESULT CWinMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SYSTEM_QUIT:
        return OnEndApp(param);
    case SYSTEM_SHUTDOWN_NOTICE:
        return OnCloseAllWindows(param);
    case SYSTEM_WAKE_MAIN_LOOP:
        return OnUIWakeup(param);
    case SYSTEM_START_TIMER:
        return OnStartTimer(param);
    case SYSTEM_STOP_TIMER:
        return OnStopTimer(param);
    case WIN_CTRLS_CHANGED:
        return OnWinCtrlsChanged(param);
    case TIMEMGR_TIMEOUT:
        return OnTimeout(param);
    case CTL_KEY:
        return OnCtlKey(param);
    case CTL_LAST_DOC_CLOSED:
        GPSend(GP_FOCUS_CTL, CTL_LAST_DOC_CLOSED);
        return 0;
    case WINMGR_EMBEDDED_PB_ADDED:
        return OnEmbeddedPbAdded(param);
    case WINMGR_WIN_SIZE_DIF:
        return OnWinSizeDif(param);
    case WINMGR_NOTIFY_ONCE:
        return OnNotifyOnce(param);
    case WINMGR_SET_USER1:
        m_user1 = ParamValue(param);
        return 0;
    case WINMGR_SET_USER2:
        m_user2 = ParamValue(param);
        return 0;
    case WINMGR_SET_BROADCAST_FLAG:
        return OnSetBroadcastFlag(param);
    case WINMGR_GET_BROADCAST_FLAG:
        return m_broadcast;
    case WINMGR_SET_APP_NAME:
        return OnSetAppName(param);
    case WINMGR_GET_APP_NAME:
        return reinterpret_cast<MRESULT>(m_appName);
    case WINMGR_CLEAR_GRAB_IF:
        return OnClearGrabIf(param);
    case WINMGR_CYCLE_COUNTER:
        return OnCycleCounter(param);
    case WINMGR_SET_CUR_WIN:
        return OnSetCurWin(param);
    case WINMGR_WIN_CLOSING:
        // The close list drops the window too, as it holds no reference to it.
        SendMsg(m_closeList, WINMGR_WIN_CLOSING, param);
        return OnWinClosing(param);
    case WINMGR_CLOSE_TARGETS:
    case WINMGR_ADD_TARGET:
    case WINMGR_RMV_TARGET:
    case WINMGR_ADD_CTL_WINDOW:
    case WINMGR_RMV_CTL_WINDOW:
        return SendMsg(m_closeList, msg, param);
    case WINMGR_WIN_ACTIVATE:
        return 0;
    case WINMGR_MOUSE_EVENT:
        return OnMouseEvent(param);
    case WINMGR_GET_MOUSE_PKT:
        return reinterpret_cast<MRESULT>(&m_lastPkt);
    case WINMGR_CLOSE_DROPDOWNS:
        return OnCloseDropdowns(param);
    case WINMGR_SET_CURSOR:
        return OnSetCursor(param);
    case WINMGR_SET_FOCUS:
        return OnSetFocus(param);
    case WINMGR_GET_GRAB:
        return reinterpret_cast<MRESULT>(m_grab);
    case WINMGR_MOUSE_GRAB:
        return OnMouseGrab(param);
    case WINMGR_VALIDATE_LOC:
        return OnValidateLoc(param);
    case WINMGR_GET_MONITORS:
        return OnGetMonitors(param);
    case WINMGR_MAKE_SHORTCUT:
        return OnMakeShortcut(param);
    case WINMGR_MAKE_DT_SHORTCUT:
        return OnMakeDTShortcut(param);
    case WINMGR_MAKE_SM_SHORTCUT:
        return OnMakeSMShortcut(param);
    case WINMGR_REGISTER_PGM:
        return OnRegisterPgm(param);
    case WINMGR_SHELL_OPEN_DOC:
        return OnShellOpenDoc(param);
    case WINMGR_CLIP_SET_TEXT:
        return OnClipSetText(param);
    case WINMGR_CLIP_GET_TEXT:
        return OnClipGetText(param);
    case WINMGR_CLIP_SET_FILE_NAME:
        return OnClipSetFileName(param);
    case WINMGR_CLIP_GET_FILE_NAME:
        return OnClipGetFileName(param);
    case WINMGR_CLIP_SET_URL:
        return OnClipSetUrl(param);
    case WINMGR_CLIP_GET_URL:
        return OnClipGetUrl(param);
    case WINMGR_CLIP_SET_IMAGE:
        return OnClipSetImage(param);
    case WINMGR_CLIP_GET_IMAGE:
        return OnClipGetImage(param);
    case WINMGR_CLIP_I_STR_FMT_AVAIL:
        return OnClipStrFmtAvail(param);
    case WINMGR_GET_CLIP_FORMAT:
        return OnGetClipFormat(param);
    case WINMGR_GET_CLIPBOARD_DATA_FORMAT_NAME:
        return OnGetClipboardDataFormatName(param);
    case WINMGR_GET_DROP_STR:
        return OnGetDropStr(param);
    case WINMGR_GET_DROP_IMAGE:
        return OnGetDropImage(param);
    case WINMGR_GET_DROP_SOURCE:
    case WINMGR_GET_DROP_IMAGE_SOURCE:
    case WINMGR_GET_DROP_IMAGE_TITLE:
        return OnGetDropHtml(msg, param);
    default:
        return RoutingMsg(msg, param);
    }
}

MRESULT CWinMgr::OnEndApp(void*)
{
    // Also before the loop runs (the application may quit while it starts): the loop then
    // never begins.
    g_quit = true;
    platform::MainRunLoop().Quit();
    return 0;
}

MRESULT CWinMgr::OnCloseAllWindows(void*)
{
    // Closing a window changes the list: the windows are taken first, each held while it is
    // asked to close, so that no step walks a list that is changing under it.
    std::vector<Ref<IMObject>> windows;
    for (IMObject* w : ListWindows())
        windows.push_back(Ref<IMObject>::Retain(w));
    for (const Ref<IMObject>& w : windows)
        w->Msg(WIN_CLOSE, nullptr);
    return 0;
}

void CWinMgr::WindowsChanged()
{
    std::vector<IMObject*> windows = ListWindows();
    platform::WindowId first = windows.empty() ? 0 : PlatformIdOf(windows.front());
    platform::WindowId old = g_wakeWindow.exchange(first);
    // Posts that arrived while no window existed wait in the main queue: the first window's
    // first event dispatches them.
    if (!old && first) {
        if (platform::WindowBackend* b = platform::Windows())
            b->PostEvent(first, WAKE_EVENT);
    }
}

MRESULT CWinMgr::OnUIWakeup(void*)
{
    // Any thread. The run loop's own wake-up source dispatches the queue whether or not a
    // window is left to take the private event: a post from a window that is closing (the last
    // one, say) is delivered at once, not when the next input event reaches some window.
    RunLoopWakeup();
    return 0;
}

MRESULT CWinMgr::OnWinCtrlsChanged(void* param)
{
    MSGS_DbSendMsg send { WIN_CTRLS_CHANGED, param };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_ALL, &send);
    return 0;
}

MRESULT CWinMgr::OnEmbeddedPbAdded(void*)
{
    for (unsigned int slot : { GP_RSC_MGR, GP_MENU_MGR }) {
        if (IMObject* target = GPObj(slot)) {
            MSGS_PbEnum packs { nullptr, target, PB_ENUM_PACK };
            GPSend(GP_PACK_MGR, PB_ENUM, &packs);
        }
    }
    GPSend(GP_INT_FONT_MGR, WINMGR_EMBEDDED_PB_ADDED);
    GPSend(GP_SESSION_MGR, SESSION_FONT_MGR_INIT);
    return 0;
}

MRESULT CWinMgr::OnWinSizeDif(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrSizeDif*>(param);
    if (rec && rec->dif) {
        rec->dif[0] = 6;
        rec->dif[1] = 24;
    }
    return 0;
}

MRESULT CWinMgr::OnNotifyOnce(void*)
{
    if (!m_noticePending)
        return 0;
    m_noticePending = 0;
    GPSend(GP_APP, WIN_NOTIFY_ONCE);
    MSGS_DbSendMsg send { WIN_NOTIFY_ONCE, nullptr };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_ALL, &send);
    GPSend(GP_XP_MGR, XP_NOTIFY_ALL, MsgParam(WIN_NOTIFY_ONCE));
    return 0;
}

MRESULT CWinMgr::OnSetBroadcastFlag(void* param)
{
    m_broadcast = param ? 1 : 0;
    MSGS_DbSendMsg send { WINMGR_SET_BROADCAST_FLAG, MsgParam(m_broadcast) };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_ALL, &send);
    return 0;
}

MRESULT CWinMgr::OnSetAppName(void* param)
{
    if (param) {
        std::wcsncpy(m_appName, static_cast<const wchar_t*>(param), APP_NAME_CHARS - 1);
        m_appName[APP_NAME_CHARS - 1] = 0;
    }
    return 0;
}

MRESULT CWinMgr::OnCycleCounter(void* param)
{
    m_cycle += param ? 1 : -1;
    if (m_cycle > 5 || m_cycle < 0)
        m_cycle = 0;
    return 0;
}



MRESULT CWinMgr::OnCloseDropdowns(void* param)
{
    MSGS_DbSendMsg send { WINMGR_CLOSE_DROPDOWNS, param };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_ALL, &send);
    return 0;
}


MRESULT CWinMgr::OnMouseGrab(void* param)
{
    return reinterpret_cast<MRESULT>(std::exchange(m_grab, static_cast<IMObject*>(param)));
}

MRESULT CWinMgr::OnClearGrabIf(void* param)
{
    if (m_mouseTarget == param)
        m_mouseTarget = nullptr;
    if (m_grab == param)
        m_grab = nullptr;
    if (m_hover == param)
        m_hover = nullptr;
    // An object that leaves the escape stack out of turn takes only its own entries with it.
    int kept = 0;
    for (int i = 1; i <= m_escCount; ++i)
        if (m_escStack[i] != param)
            m_escStack[++kept] = m_escStack[i];
    for (int i = kept + 1; i <= m_escCount; ++i)
        m_escStack[i] = nullptr;
    m_escCount = kept;
    return 0;
}


