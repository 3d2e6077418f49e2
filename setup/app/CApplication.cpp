// The application object's start and end: the built-in strings, the package beside the program,
// its banner and agreement, the session's look, and the stop of a running install.

#include "setup/app/CApplication.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ICryptSvc.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "setup/app/PackageFault.h"
#include "setup/app/PackageScripts.h"
#include "setup/app/PackageTexts.h"
#include "setup/app/SetupTexts.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IEditCtl.h"

int CApplication::s_exitStatus = 1;

CApplication* MakeApplication()
{
    GPSend(GP_WINMGR, WINMGR_SET_APP_NAME, const_cast<wchar_t*>(L"QoSetup"));
    return new CApplication;
}

CApplication::CApplication(const wchar_t* package)
{
    pgp[GP_APP] = this;
    LoadDefaultResources();
    // The application's own strings first: the package's script may replace them.
    GPSend(GP_RSC_MGR, RSCMGR_LOAD_RSC_TEXT, const_cast<wchar_t*>(SetupTexts::kBuiltInScript));
    GPSend(GP_RSC_MGR, RSCMGR_MAKE_STD_RSC_VARS);

    m_packageLoaded = LoadPackage(package);
    InitCryptSvc();
    if (m_packageLoaded) {
        // The package's resource script: its wizard strings. Only the package's pack is read:
        // the built-in pack's script was read when that pack joined, and reading it again
        // would only make its fifty images a second time (a twentieth of the start-up).
        m_loadError = LoadPackageScripts(m_scriptStart, m_scriptSize);
        // Without its texts the package is of no use: the failure page and its Close button
        // take the installer's own.
        m_packageLoaded = m_loadError.empty();
    }
    if (m_packageLoaded) {
        LoadBanner();
        LoadAgreement();
    }
    ApplySession();
    BuildWindow();
    // Return and Escape press the wizard's buttons whichever control has the focus.
    GPSend(GP_WINMGR, WINMGR_SET_KEY_HOOK, this);

    if (m_packageLoaded && m_loadError.empty()) {
        m_engine = Ref<CInstallEngine>(new CInstallEngine(m_scriptStart, m_scriptSize, this));
        if (m_engine->PreScanScript()) {
            m_password = m_engine->Password();
            m_installFolderText = m_engine->InstallFolderText();
            for (const CInstallEngine::Option& o : m_engine->Options())
                MakeOption(o.digit, o.on);
        }
    }
    BuildPages();

    pgp[GP_APP] = this;
    m_beforeFirstDraw = true;
    if (!m_loadError.empty()) {
        AbortSetup(m_loadError.c_str(), m_loadDetail.c_str());
    } else if (m_engine && m_engine->Aborted()) {
        // A script without commands, or a damaged one: the engine's own message.
        AbortSetup(EngineFailure().c_str(), nullptr);
    } else {
        NextStep();
    }
    m_beforeFirstDraw = false;
}

CApplication::~CApplication()
{
    StopWorker();
    if (pgp) {
        // The hook goes with the application; another one set meanwhile stays.
        auto* hook = reinterpret_cast<void*>(GPSend(GP_WINMGR, WINMGR_SET_KEY_HOOK, nullptr));
        if (hook && hook != this)
            GPSend(GP_WINMGR, WINMGR_SET_KEY_HOOK, hook);
    }
    if (pgp && pgp[GP_APP] == this)
        pgp[GP_APP] = nullptr;
}

MRESULT CApplication::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SYSTEM_GET_APP_VERSION: return reinterpret_cast<MRESULT>(SetupTexts::kVersion);
    case SYSTEM_GET_APP_DATE: return reinterpret_cast<MRESULT>(SetupTexts::kDate);
    case SYSTEM_GET_APP_NAME: return reinterpret_cast<MRESULT>(SetupTexts::kName);
    case SYSTEM_SHUTDOWN_NOTICE: return OnShutdownNotice(param);
    case ED_DELIM: return OnEdDelim(param);
    case ED_TAB: return OnEdTab(param);
    case CTL_KEY: return OnKey(param);
    case BTN_SELECT_CHANGE: return OnBtnSelectChange(param);
    case SETUP_PROGRESS: return OnProgress(param);
    case SETUP_DONE: return OnDone(param);
    default: return 0;
    }
}

void CApplication::Log(const wchar_t* text1, const wchar_t* text2)
{
    MSGS_LogW rec { text1, text2 };
    GPSend(GP_SYSTEM, LOG_W, &rec);
}

void CApplication::PackageFileName(wchar_t (&buffer)[FWK_MAX_PATH])
{
    // %AppPath names the program file itself, so its "/.." is the program's own folder.
    buffer[0] = 0;
    MSGS_SysNamedPath app { L"%AppPath", buffer };
    GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &app);
    Log(L"DAT File a: ", buffer);
    MSGS_SvcCopyW append { buffer, L"/../setup.dat" };
    if (WideText::Length(buffer) + 13 < FWK_MAX_PATH)
        GPSend(GP_SERVICES, SVC_APPEND_W, &append);
    Log(L"DAT File b: ", buffer);
    MSGS_SvcFullFileName full { buffer, buffer };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &full);
    Log(L"DAT File c: ", buffer);
}

bool CApplication::LoadPackage(const wchar_t* package)
{
    wchar_t file[FWK_MAX_PATH] = {};
    if (package) {
        MSGS_SvcFullFileName full { file, package };
        GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &full);
    } else {
        PackageFileName(file);
    }
    m_packageFile = file;
    m_loadDetail = file;
    if (!file[0] || !GPSend(GP_PACK_MGR, PB_LOAD, file)) {
        m_loadError = PackageFault(file);
        return false;
    }
    MSGS_PbFind find { L"SETUP", &m_scriptSize };
    m_scriptStart = reinterpret_cast<const unsigned char*>(GPSend(GP_PACK_MGR, PB_FIND, &find));
    if (!m_scriptStart) {
        // The pack takes its file's name: a package under another name is not the install.
        m_loadError = SetupTexts::kNoScript;
        return false;
    }
    m_loadDetail.clear();
    return true;
}

void CApplication::LoadBanner()
{
    // Bounded and decoded as mkpack checks it when it packs.
    PackageTexts::Report report;
    m_banner = Ref<IImage>(PackageTexts::LoadBanner(m_scriptStart, m_scriptSize, report));
    if (!m_banner && m_loadError.empty())
        m_loadError = SetupTexts::kBadBanner;
}

void CApplication::LoadAgreement()
{
    // The agreement is a data item, as the banner and the scripts are: an F item of that name is
    // a file to install (a zlib stream), not the text to show.
    std::string text;
    if (!PackageTexts::FindItem(m_scriptStart, m_scriptSize, PackageTexts::Role::Agreement, text)) {
        if (m_loadError.empty())
            m_loadError = SetupTexts::kNoAgreement;
        return;
    }
    // UTF-8 of exactly the item's size (its data need not end with a 0), without a byte-order mark.
    const size_t mark = PackageTexts::ByteOrderMarkLength(text.data(), text.size());
    m_eulaText = Ref<IStr>(MakeStr(text.data() + mark, static_cast<uint32_t>(text.size() - mark)));
}

void CApplication::ApplySession()
{
    // The wizard's layout is the one for windows without untitled documents, in a 16-pixel
    // DejaVu Sans and the light blue style.
    if (auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))) {
        session->untitledDocWins = 0;
        GPSend(GP_SESSION_MGR, SESSION_SET_DFLT_FONT_NAME, const_cast<wchar_t*>(L"DejaVuSans.ttf"));
        session->textHeight = 16;
    }
    GPSend(GP_UISTYLE_MGR, UI_SELECT, const_cast<wchar_t*>(L"Light Blue"));
}

void CApplication::StopWorker()
{
    if (!m_installQueue)
        return;
    // The run ends before its next item; releasing the queue waits for the worker, so nothing
    // that it uses is freed under it and no file is left half-written.
    if (m_engine)
        m_engine->RequestStop();
    IMsgQueue* queue = m_installQueue;
    m_installQueue = nullptr;
    queue->Release();
}

MRESULT CApplication::OnShutdownNotice(void*)
{
    // Shutdown frees the settings, the window manager and the services next: the worker must
    // be gone before that.
    if (m_installQueue) {
        Log(L"Setup: ", L"the install was stopped before its end");
        StopWorker();
    }
    return 0;
}

std::wstring CApplication::PkgString(uint32_t id) const
{
    // The resource manager answers an id that was never defined with its block's first
    // resource, a framework string that would mislead here.
    auto* text = PackageTexts::Defined(id)
        ? reinterpret_cast<const wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(id)))
        : nullptr;
    std::wstring s = text ? text : L"*bad rsc*";
    if (s.size() > FWK_MAX_PATH - 1)
        s.resize(FWK_MAX_PATH - 1);
    return s;
}

std::wstring CApplication::EngineFailure() const
{
    if (!m_engine)
        return {};
    uint32_t id = m_engine->FailureStringId();
    return m_engine->FailureItem()
        + (id ? PkgString(id) + m_engine->FailureText() : m_engine->FailureText());
}
