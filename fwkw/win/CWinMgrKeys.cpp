// Keyboard routing: the escape stack, the key hook, the built-in shortcuts, the alert box and the
// focus; Tab that no receiver takes moves the focus; the hot-key table and the modifier queries.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/win/TabOrder.h"
#include "fwkw/win/TopLevelWindows.h"

namespace {

constexpr uint32_t KEY_CAPTURE = 0x17;         // Command+W with Shift
constexpr uint32_t KEY_CAPTURE_HOOK = 0x43;    // 'C' with Shift and Command
constexpr unsigned int APP_CAPTURE = 0x3c07;
constexpr unsigned int ALERT_SERVICE_KEY = 0x0df4;
constexpr unsigned int APP_NO_FOCUS = 0x3c15;

uint32_t Modifiers()
{
    platform::WindowBackend* b = platform::Windows();
    return b ? b->Modifiers() : 0;
}

} // namespace

MRESULT CWinMgr::OnCtlKey(void* param)
{
    const uint32_t k = uint32_t(ParamValue(param));
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    if (m_escCount > 0 && k == 27)
        return m_escStack[m_escCount]->Msg(CTL_KEY, param) ? 1 : 0;
    if (m_keyHook && m_keyHook->Msg(CTL_KEY, param))
        return 1;
    const bool shiftControl = OnIsShift(nullptr) && OnIsControl(nullptr);
    if (k == KEY_CAPTURE && shiftControl) {
        MSGS_WinMgrCapture capture { nullptr, 0 };
        Msg(WINMGR_SCREEN_CAPTURE, &capture);
        return 1;
    }
    if (k == KEY_CAPTURE_HOOK && shiftControl) {
        GPSend(GP_KEY_TARGET, APP_CAPTURE);
        return 0;
    }
    if (GPObj(GP_ALERT_SHOWN) && (k == 13 || k == 27) && GPObj(GP_OPTIONAL_41)) {
        GPSend(GP_OPTIONAL_41, ALERT_SERVICE_KEY, param);
        return 0;
    }
    unsigned int slot = GPObj(GP_KEY_TARGET) ? GP_KEY_TARGET : GPObj(GP_FOCUS_CTL) ? GP_FOCUS_CTL : GP_APP;
    if (GPSend(slot, CTL_KEY, param))
        return 1;
    // A Tab that the focused control does not use for itself moves the focus, so that every
    // control of a window can be reached from the keyboard.
    if (k == platform::KEY_TAB)
        return TabOrder::MoveFocus(GPObj(GP_FOCUS_CTL)) ? 1 : 0;
    return 0;
}

MRESULT CWinMgr::OnTabRequest(void* param)
{
    // Posted by a control of a window without a dialog (an edit on Tab). The control may have
    // gone, or the focus moved on, since it asked: only the focus that asked is moved.
    auto* rec = static_cast<const MSGS_CtlDlgTab*>(param);
    IMObject* focus = GPObj(GP_FOCUS_CTL);
    if (!rec || !focus || reinterpret_cast<IMObject*>(rec->control) != focus)
        return 0;
    return TabOrder::MoveFocus(focus) ? 1 : 0;
}

MRESULT CWinMgr::OnGrabEsc(void* param)
{
    if (param) {
        // A push past the last slot is refused rather than written beyond the stack.
        if (m_escCount < ESC_SLOTS)
            m_escStack[++m_escCount] = static_cast<IMObject*>(param);
    } else if (m_escCount > 0) {
        m_escStack[m_escCount--] = nullptr;
    }
    return 0;
}

MRESULT CWinMgr::OnSetKeyHook(void* param)
{
    return reinterpret_cast<MRESULT>(std::exchange(m_keyHook, static_cast<IMObject*>(param)));
}

MRESULT CWinMgr::OnSetFocus(void* param)
{
    auto* n = static_cast<IMObject*>(param);
    IMObject* old = GPObj(GP_FOCUS_CTL);
    if (n == old)
        return reinterpret_cast<MRESULT>(old);
    if (GPSend(GP_SYSTEM, SYSTEM_IS_SHUTTING_DOWN) || m_focusLocked)
        return reinterpret_cast<MRESULT>(old);
    if (old && !old->Msg(CTL_ASK_CLOSING, nullptr))
        old->Msg(CTL_LOSE_FOCUS, nullptr);
    pgp[GP_FOCUS_CTL] = n ? n : GPObj(GP_APP);
    IMObject* now = GPObj(GP_FOCUS_CTL);
    if (!now) {
        GPSend(GP_KEY_TARGET, APP_NO_FOCUS);
        return reinterpret_cast<MRESULT>(old);
    }
    now->Msg(CTL_GAIN_FOCUS, nullptr);
    if (auto* window = reinterpret_cast<IMObject*>(now->Msg(CTL_WINDOW, nullptr)))
        window->Msg(WIN_ACTIVATE_APP, nullptr);
    return reinterpret_cast<MRESULT>(old);
}

MRESULT CWinMgr::OnGetFocusOrApp(void*)
{
    IMObject* focus = GPObj(GP_FOCUS_CTL);
    return reinterpret_cast<MRESULT>(focus ? focus : GPObj(GP_APP));
}

MRESULT CWinMgr::OnRegHotKey(void* param)
{
    auto* rec = static_cast<const MSGS_WinMgrHotKey*>(param);
    if (!rec || !rec->target)
        return 0;
    uint32_t key = rec->key >= 'a' && rec->key <= 'z' ? rec->key - 'a' + 'A' : rec->key;
    std::erase_if(m_hotKeys, [key](const HotKey& h) { return h.key == key; });
    m_hotKeys.push_back({ rec->target, key, rec->msg });
    return 0;
}

MRESULT CWinMgr::OnUnRegHotKeys(void*)
{
    // The table is emptied, not lost: registering again afterwards works.
    m_hotKeys.clear();
    return 0;
}

MRESULT CWinMgr::OnDispatchHotKey(void* param)
{
    const uint32_t k = uint32_t(ParamValue(param));
    for (const HotKey& h : m_hotKeys) {
        if (h.key == k) {
            Ref<IMObject> target = Ref<IMObject>::Retain(h.target);
            target->Msg(h.msg, nullptr);
            break;
        }
    }
    return 0;
}

MRESULT CWinMgr::OnHotKeyCapture(void*)
{
    GPSend(GP_KEY_TARGET, APP_CAPTURE);
    return 0;
}

MRESULT CWinMgr::OnIsShift(void*)
{
    return (Modifiers() & platform::MOD_SHIFT) ? 0x200 : 0;
}

MRESULT CWinMgr::OnIsControl(void*)
{
    return (Modifiers() & (platform::MOD_CTRL | platform::MOD_SUPER)) ? 1 : 0;
}

MRESULT CWinMgr::OnIsAlt(void*)
{
    return (Modifiers() & platform::MOD_ALT) ? 0x800 : 0;
}

MRESULT CWinMgr::OnAskEscapeKeyPressed(void*)
{
    bool asked = false;
    ForEachTopLevelWindow([&](IMObject* w) { return asked = w->Msg(WIN_ASK_ESCAPE_KEY, nullptr) != 0; });
    return asked ? 1 : 0;
}
