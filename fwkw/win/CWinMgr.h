#pragma once
// CWinMgr: the window manager in gp slot 3. It makes the window layer's services at start and
// releases them in order at the end, ends the event loop on quit, closes every window at
// shutdown, wakes the main message queue from any thread through a private event to the first
// window, runs run-loop timers for other objects, and takes the mouse packets and keys that the
// windows hand it.
//
// Routing of mouse packets and keys is kept to what a window needs today: the packet goes to
// the mouse grab or to the control under the pointer, a key to the key hook or the focus.

#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/Platform.h"
#include "fwkc/sdk/GeomTypes.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CWinMgr : public IMObject {
public:
    // The code of the private wake-up event that a window's handler answers with a dispatch of
    // the main message queue.
    static constexpr uint32_t WAKE_EVENT = 0xFBC3;
    static constexpr size_t APP_NAME_CHARS = 260;

    CWinMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

    // Set by SYSTEM_QUIT to the window manager of the process; the event loop runs until it is.
    static bool QuitRequested();
    // Main thread: the windows of the "Controls" list changed. Keeps the window that wake-ups
    // go to, and wakes the first window that appears, so messages posted before it existed are
    // delivered when it handles its first event.
    static void WindowsChanged();
    // The services made and released, in order ("made 31", "released 31", ...), for the log of a
    // start-up and a shutdown.
    static std::vector<std::string>& ServiceLog();

private:
    struct Timer {
        IMObject* target;
        void* param;
        uint32_t msg;
        uint32_t flag;
        platform::TimerId platformTimer;
    };

    ~CWinMgr() override;

    void MakeServices();
    void ReleaseServices();
    void DefineFWKWEnums();
    void RegisterTooltipTimer();

    // Shell services (CWinMgrShell.cpp); shortcuts and registration run on any thread.
    MRESULT OnMakeShortcut(void* param);
    MRESULT OnMakeDTShortcut(void* param);
    MRESULT OnMakeSMShortcut(void* param);
    MRESULT OnRegisterPgm(void* param);
    MRESULT OnShellOpenDoc(void* param);
    // Clipboard and dropped data (CWinMgrClipboard.cpp).
    MRESULT OnClipSetText(void* param);
    MRESULT OnClipGetText(void* param);
    MRESULT OnClipSetFileName(void* param);
    MRESULT OnClipGetFileName(void* param);
    MRESULT OnClipSetUrl(void* param);
    MRESULT OnClipGetUrl(void* param);
    MRESULT OnClipSetImage(void* param);
    MRESULT OnClipGetImage(void* param);
    MRESULT OnClipStrFmtAvail(void* param);
    MRESULT OnGetClipFormat(void* param);
    MRESULT OnGetClipboardDataFormatName(void* param);
    MRESULT OnGetDropStr(void* param);
    MRESULT OnGetDropImage(void* param);
    // WINMGR_GET_DROP_SOURCE, _IMAGE_SOURCE and _IMAGE_TITLE (CWinMgrDropHtml.cpp).
    MRESULT OnGetDropHtml(unsigned int msg, void* pasteboard);

    MRESULT OnEndApp(void* param);
    MRESULT OnCloseAllWindows(void* param);
    MRESULT OnUIWakeup(void* param);
    MRESULT OnStartTimer(void* param);
    MRESULT OnStopTimer(void* param);
    void OnTimerFire(uintptr_t handle);
    MRESULT OnWinCtrlsChanged(void* param);
    MRESULT OnEmbeddedPbAdded(void* param);
    MRESULT OnWinSizeDif(void* param);
    MRESULT OnNotifyOnce(void* param);
    MRESULT OnSetBroadcastFlag(void* param);
    MRESULT OnSetAppName(void* param);
    MRESULT OnCycleCounter(void* param);
    MRESULT OnSetCurWin(void* param);
    MRESULT OnWinClosing(void* param);
    MRESULT OnCloseDropdowns(void* param);
    MRESULT OnSetCursor(void* param);
    MRESULT OnMouseGrab(void* param);
    MRESULT OnClearGrabIf(void* param);
    MRESULT OnValidateLoc(void* param);
    MRESULT OnGetMonitors(void* param);

    // Routing (CWinMgrRouting.cpp).
    MRESULT OnMouseEvent(void* param);
    MRESULT OnCtlKey(void* param);
    MRESULT OnSetFocus(void* param);
    IMObject* ControlAt(IMObject* window, int32_t x, int32_t y);

    // The ids of routing, focus, pop-ups and monitors (CWinMgrMouse.cpp, CWinMgrKeys.cpp,
    // CWinMgrPopups.cpp), reached from Msg's default.
    MRESULT RoutingMsg(unsigned int msg, void* param);
    // Mouse (CWinMgrMouse.cpp).
    MRESULT OnTimeout(void* param);
    MRESULT OnRollover(void* param);
    MRESULT OnSetWait(void* param);
    MRESULT OnGetMousePriorPt(void* param);
    MRESULT OnSendPriorMouse(void* param);
    MRESULT OnGetScreenPt(void* param);
    MRESULT OnGetCtrlPt(void* param);
    MRESULT OnAdjustWinZ(void* param);
    MRESULT OnTooltip(void* param);
    MRESULT OnDrawFrame(void* param);
    MRESULT OnWinDrawIcons(void* param);
    MRESULT OnWinCheckIcons(void* param);
    MRESULT OnDrawAllFrames(void* param);
    MRESULT OnInWinFrame(void* param);
    MRESULT OnOverWinIcon(void* param);
    bool ChangeHover(IMObject* target, const MOUSEPKT& pkt);
    void Rollover(IMObject* target);
    void Deliver(IMObject* target);
    void DeliverWheel();
    // Keys and focus (CWinMgrKeys.cpp).
    MRESULT OnGrabEsc(void* param);
    MRESULT OnTabRequest(void* param);
    MRESULT OnSetKeyHook(void* param);
    MRESULT OnGetFocusOrApp(void* param);
    MRESULT OnRegHotKey(void* param);
    MRESULT OnUnRegHotKeys(void* param);
    MRESULT OnDispatchHotKey(void* param);
    MRESULT OnHotKeyCapture(void* param);
    MRESULT OnIsShift(void* param);
    MRESULT OnIsControl(void* param);
    MRESULT OnIsAlt(void* param);
    MRESULT OnAskEscapeKeyPressed(void* param);
    // Pop-ups, windows and monitors (CWinMgrPopups.cpp).
    MRESULT OnPopupOpen(void* param);
    MRESULT OnPopupClose(void* param);
    MRESULT OnMakePopup(void* param);
    MRESULT OnMakeObjPopup(void* param);
    MRESULT OnGetTopWin(void* param);
    MRESULT OnFindADocWindow(void* param);
    MRESULT OnScreenCapture(void* param);
    MRESULT OnTagGetValue(void* param);
    MRESULT OnUsePromptText(void* param);
    MRESULT OnWinYOffset(void* param);

    // The escape stack: entry 0 is always empty, then up to ESC_SLOTS controls.
    static constexpr int ESC_SLOTS = 15;
    IMObject* m_escStack[ESC_SLOTS + 1] = {};
    int m_escCount = 0;
    struct HotKey {
        IMObject* target;
        uint32_t key;
        uint32_t msg;
    };
    std::vector<HotKey> m_hotKeys;
    MOUSEPKT m_priorDown {};
    POINT m_priorPt {};
    uint32_t m_savedCursor = 0;
    uint32_t m_platformCursor = 0;
    uint32_t m_frameIcon = 0;
    uint8_t m_waitCursor = 0;
    uint8_t m_mouseDisabled = 0;
    uint8_t m_hoverTips = 1;
    uint8_t m_noFrameHit = 0;
    uint8_t m_ignoreClick = 0;
    uint8_t m_focusLocked = 0;
    bool m_monitorsRead = false;

    IMObject* m_mouseTarget = nullptr;
    IMObject* m_hover = nullptr;
    IMObject* m_grab = nullptr;
    IMObject* m_keyHook = nullptr;
    uintptr_t m_user1 = 0, m_user2 = 0;
    IMObject* m_lastClickWin = nullptr;
    IMObject* m_closeList = nullptr;
    IMObject* m_curWin = nullptr;
    IMObject* m_winUnderPointer = nullptr;
    wchar_t m_appName[APP_NAME_CHARS] = {};
    uint32_t m_cursor = 0;
    MOUSEPKT m_lastPkt {};
    uint8_t m_noticePending = 1;
    uint8_t m_broadcast = 1;
    uint8_t m_buttonDown = 0;
    int32_t m_cycle = 0;
    std::vector<RECT> m_monitors;

    // Run-loop timers by handle. Handles are never reused, so a stop with the handle of a timer
    // that is gone (stopped by a zero answer) finds nothing and does nothing.
    std::map<uintptr_t, Timer> m_timers;
    uintptr_t m_nextTimer = 1;
};
