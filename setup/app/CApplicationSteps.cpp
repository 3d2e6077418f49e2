// The wizard's step machine, the buttons' and the password edit's notifications, and the
// install run's progress and end as they arrive on the main thread.

#include "setup/app/CApplication.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IProgBar.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IEditCtl.h"
#include "platform/Window.h"
#include "setup/app/SetupTexts.h"

namespace {

// Next step, and the package strings of the Install and Cancel captions, by step.
constexpr uint32_t kNext[10] = { 1, 2, 3, 5, 5, 6, 7, 9, 9, 8 };
constexpr uint32_t kInstallCaption[10] = { 0, 306, 306, 332, 0, 304, 304, 307, 307, 0 };
constexpr uint32_t kCancelCaption[10] = { 0, 305, 305, 333, 0, 305, 305, 307, 307, 0 };

const wchar_t* const kStepNames[10] = { L"", L"welcome", L"password", L"agreement", L"",
    L"options", L"installing", L"finished", L"failure", L"exit" };

// The Install button's caption while the run lasts: it cannot be pressed then.
constexpr uint32_t kDisabledText = 0xFF9A9A9A;
constexpr uint32_t kBlack = 0xFF000000;

void Send(IMObject* obj, unsigned int msg, uintptr_t value)
{
    SendMsg(obj, msg, MsgParam(value));
}

} // namespace

bool CApplication::ValidateStep()
{
    if (m_step == STEP_PASSWORD) {
        const wchar_t* typed = L"";
        if (auto* t = reinterpret_cast<const wchar_t*>(SendMsg(m_passwordEdit, ED_GET_TEXT)))
            typed = t;
        MSGS_SvcCmp cmp { typed, m_password.c_str() };
        if (GPSend(GP_SERVICES, SVC_CMP_UNICODE_CS, &cmp) != 0) {
            Log(L"Setup: ", L"wrong install password");
            Send(m_badPasswordLabel, CTL_SHOW, 1);
            SendMsg(m_window, WIN_CTRLS_CHANGED);
            return false;
        }
    }
    if (m_step == STEP_AGREEMENT && !m_eulaAccepted) {
        SendMsg(m_window, WIN_CTRLS_CHANGED);
        return false;
    }
    return true;
}

void CApplication::NextStep()
{
    if (!ValidateStep())
        return;
    if (m_step == STEP_NONE) {
        m_step = STEP_WELCOME;
    } else {
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
        Send(Page(m_step), CTL_SHOW, 0);
        uint32_t left = m_step;
        m_step = kNext[m_step < 10 ? m_step : STEP_EXIT];
        if (left == STEP_AGREEMENT)
            UseDataFolder(false);
        if (m_step == STEP_EXIT) {
            GPSend(GP_SYSTEM, SYSTEM_QUIT);
            return;
        }
        if (m_step == STEP_PASSWORD && m_password.empty())
            m_step = STEP_AGREEMENT;
    }
    EnterStep();
}

void CApplication::UseDataFolder(bool make)
{
    // The product's data folder, from the package, for %AppData and %UserAppData. The names
    // are needed to check the script; the folders are the package's, made only once the
    // check has passed.
    std::wstring folder = PkgString(387);
    pgp[GP_DATA_FOLDER_NAME] = folder.data();
    GPSend(GP_SYSTEM, SYSTEM_INIT_SPECIAL_PATHS, make ? nullptr : MsgParam(1));
    pgp[GP_DATA_FOLDER_NAME] = nullptr;
}

void CApplication::SetCaptions()
{
    if (!m_packageLoaded) {
        // Without a package there are no package strings: the one button left closes.
        std::wstring close = PkgString(SetupTexts::kStrClose);
        SendMsg(m_cancelButton, BTN_SET_TEXT, close.data());
        return;
    }
    std::wstring install = PkgString(kInstallCaption[m_step]);
    std::wstring cancel = PkgString(kCancelCaption[m_step]);
    SendMsg(m_nextButton, BTN_SET_TEXT, install.data());
    SendMsg(m_cancelButton, BTN_SET_TEXT, cancel.data());
}

void CApplication::EnterStep()
{
    Log(L"Setup page: ", kStepNames[m_step]);
    if (m_step == STEP_FINISHED)
        s_exitStatus = 0;
    else if (m_step == STEP_FAILURE)
        s_exitStatus = 1;
    // Return presses Install wherever it can be pressed: its ring says so. While the run lasts
    // it is shown disabled, its caption greyed.
    const bool installing = m_step == STEP_INSTALLING;
    Send(m_nextButton, BTN_SET_KEY_CLICK, !installing);
    Send(m_nextButton, CTL_SET_TEXTCOLOR, installing ? kDisabledText : kBlack);
    SetCaptions();
    if (m_step >= STEP_FINISHED)
        Send(m_nextButton, CTL_SHOW, 0);
    Send(Page(m_step), CTL_SHOW, 1);
    Send(m_badPasswordLabel, CTL_SHOW, 0);
    Send(m_progressBar, CTL_SHOW, installing);
    if (!m_beforeFirstDraw)
        SendMsg(m_window, WIN_CTRLS_CHANGED);
    FocusFirst();
    if (installing)
        StartInstall();
}

void CApplication::FocusFirst()
{
    // The control a user works with first: the password field, the agreement (its keys scroll
    // it), Close once Install is gone, else Install. While the run lasts the focus stays on the
    // Install button, which does nothing then: a second Return or a Space meant for the options
    // page (a double press, a held key) must not land on Cancel and stop the install.
    IControl* first = m_nextButton;
    if (m_step == STEP_PASSWORD && m_passwordEdit)
        first = m_passwordEdit;
    else if (m_step == STEP_AGREEMENT && m_eulaEdit)
        first = m_eulaEdit;
    else if (m_step >= STEP_FINISHED || !m_packageLoaded)
        first = m_cancelButton;
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, first);
    if (first == m_passwordEdit)
        Send(m_passwordEdit, CTL_CHANGED, 1);
    auto* focus = reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_GET_FOCUS_OR_APP));
    if (focus && focus != this && !m_beforeFirstDraw)
        Send(focus, CTL_DRAW, 0);
}

void CApplication::StartInstall()
{
    if (!m_engine)
        return;
    // The options are confirmed: the whole script is looked at with them before anything is
    // written, and one the run would fail on ends here, naming the item. No detail: the
    // package's text for a failed run speaks of files installed before it, and there are none.
    if (!m_engine->CheckScript()) {
        std::wstring message = EngineFailure();
        AbortSetup(message.c_str(), nullptr);
        return;
    }
    UseDataFolder(true);
    m_installQueue = MakeMsgQueue2(MQTYPE_WORKER);
    MSGS_MsgQueuePost post { m_engine.get(), SETUP_INSTALL, 0, nullptr };
    if (!m_installQueue || !m_installQueue->Msg(MSGQUEUE_POST, &post)) {
        // Without a worker nothing was installed: that is a failure, not a finished install.
        StopWorker();
        AbortSetup(L"The install could not be started.", nullptr);
    }
}

void CApplication::AbortSetup(const wchar_t* message, const wchar_t* detail)
{
    m_aborted = true;
    if (m_step != STEP_NONE) {
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
        Send(Page(m_step), CTL_SHOW, 0);
    }
    SendMsg(m_failMessage, LABEL_SET_TEXT, const_cast<wchar_t*>(message));
    SendMsg(m_failDetail, LABEL_SET_TEXT, const_cast<wchar_t*>(detail));
    LayOutFailurePage();
    Log(L"Setup failed: ", message);
    if (detail && *detail)
        Log(L"Setup failed: ", detail);
    m_step = STEP_EXIT;
    NextStep();
}

MRESULT CApplication::OnBtnSelectChange(void* param)
{
    auto* n = static_cast<const MSGS_BtnNotify*>(param);
    if (!n)
        return 0;
    // Every option box, 900 (digit 0) included, sets its digit's flag at once.
    if (n->id >= 900 && n->id <= 909 && !m_installQueue) {
        if (m_engine)
            m_engine->SetOption(n->id - 900, n->state != 0);
        return 0;
    }
    // A push button acts at its release.
    if (n->state != 0)
        return 0;
    if (n->button == m_cancelButton)
        PressCancel();
    else if (n->button == m_nextButton)
        PressInstall();
    return 0;
}

void CApplication::PressInstall()
{
    // Install is shown disabled while the run lasts, and hidden on the last pages, where the
    // one button left closes.
    if (m_installQueue)
        return;
    if (m_step >= STEP_FINISHED) {
        NextStep();
        return;
    }
    if (m_step == STEP_AGREEMENT)
        m_eulaAccepted = true;
    NextStep();
}

void CApplication::PressCancel()
{
    if (m_installQueue) {
        // The run stops as it does when the window is closed: before the next item, or between
        // two chunks of the item being written, which is then not left behind.
        Log(L"Setup: ", L"the install was cancelled");
        StopWorker();
        std::wstring cancelled = PkgString(373);
        std::wstring detail = PkgString(CInstallEngine::kStrFailDetail);
        AbortSetup(cancelled.c_str(), detail.c_str());
    } else if (m_step < STEP_FINISHED) {
        std::wstring cancelled = PkgString(373);
        AbortSetup(cancelled.c_str(), nullptr);
    } else {
        NextStep();
    }
}

MRESULT CApplication::OnKey(void* param)
{
    // The application is the window manager's key hook: it sees every key before the focus.
    // Return presses the focused push button, and Install (Close on the last pages) when the
    // focus is elsewhere; Escape presses Cancel, on every page and whichever control has the
    // focus. Other keys go on to the focused control: Tab moves the focus, Space presses the
    // focused button or ticks the focused box, arrows scroll.
    switch (static_cast<uint32_t>(ParamValue(param))) {
    case platform::KEY_RETURN:
        // While the run lasts Return presses nothing: it is the key that started the run, and
        // pressed once more it would cancel it. Escape and the Cancel button stop it.
        if (m_installQueue)
            return 1;
        if (m_cancelButton && GPObj(GP_FOCUS_CTL) == static_cast<IMObject*>(m_cancelButton))
            PressCancel();
        else
            PressInstall();
        return 1;
    case platform::KEY_ESCAPE: PressCancel(); return 1;
    default: return 0;
    }
}

MRESULT CApplication::OnEdDelim(void* param)
{
    auto* rec = static_cast<const MSGS_EdNotify*>(param);
    if (!rec || !rec->edit)
        return 0;
    if (rec->edit->Msg(DBOBJECT_GET_ID, nullptr) == 823 && m_step == STEP_PASSWORD)
        NextStep();
    else
        SendMsg(Page(m_step), CTL_DRAW);
    return 0;
}

MRESULT CApplication::OnEdTab(void*)
{
    // Tab leaves the password field for the next control; only Return submits it.
    return 1;
}

MRESULT CApplication::OnProgress(void* param)
{
    Send(m_progressBar, PROGBAR_SET_POS, ParamValue(param));
    SendMsg(m_progressBar, CTL_DRAW);
    // Painting changes only the window's image: the screen shows it once the window is
    // presented again, which nothing else asks for while the worker runs.
    SendMsg(m_progressBar, CTL_REFRESH);
    return 0;
}

MRESULT CApplication::OnDone(void*)
{
    if (!m_installQueue)
        return 0;
    // Releasing the queue joins its worker, which has finished the run.
    IMsgQueue* queue = m_installQueue;
    m_installQueue = nullptr;
    queue->Release();
    if (m_engine && m_engine->Aborted()) {
        m_aborted = true;
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
        Send(Page(STEP_INSTALLING), CTL_SHOW, 0);
        std::wstring message = EngineFailure();
        std::wstring detail = PkgString(CInstallEngine::kStrFailDetail);
        SendMsg(m_failMessage, LABEL_SET_TEXT, message.data());
        SendMsg(m_failDetail, LABEL_SET_TEXT, detail.data());
        LayOutFailurePage();
        Log(L"Setup failed: ", message.c_str());
        m_step = STEP_EXIT;
    }
    NextStep();
    return 0;
}
