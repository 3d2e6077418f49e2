#include "fwkw/win/CInstMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"

namespace {

constexpr uint32_t TYPE_IP_ADR = 20;
constexpr uint32_t TYPE_DOUBLE = 31;
constexpr uint32_t TYPE_STR = 50;

// The folders as they are published; "%InstalledAt" is where the program runs from now.
constexpr const wchar_t* FOLDERS[] = { L"%AppData", L"%UserAppData", L"%Documents", L"%InstalledAt", L"%RscPath" };

// The command-line parameter is the fourth entry of the argument table (the program is the first).
constexpr int32_t CMD_PARM_ENTRY = 3;

// A string of its own with the text of a client-information string of the metadata manager.
IStr* ClientInfo(unsigned int msg)
{
    auto* info = reinterpret_cast<IStr*>(GPSend(GP_METADATA_MGR, msg));
    return MakeStr(info ? reinterpret_cast<const wchar_t*>(info->Msg(STR_GET_TEXT_W, nullptr)) : nullptr);
}

IStr* NamedPath(const wchar_t* name)
{
    MSGS_SysNamedPath rec { name, nullptr };
    return MakeStr(reinterpret_cast<const wchar_t*>(GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &rec)));
}

IStr* CmdParm()
{
    int32_t count = 0;
    auto* args = reinterpret_cast<const wchar_t* const*>(GPSend(GP_SYSTEM, SYSTEM_GET_CMD_LINE_ARGS, &count));
    return MakeStr(args && count > CMD_PARM_ENTRY ? args[CMD_PARM_ENTRY] : nullptr);
}

// Hours east of UTC with their fraction (5.5 at UTC+5:30). The system gives UTC minus local time
// in ticks; the division is done in floating point so that half and quarter hours survive.
double TimeZoneDelta()
{
    int64_t delta = 0;
    int64_t minute = 0;
    GPSend(GP_SYSTEM, SYSTEM_LOCAL_TIME_DELTA, &delta);
    MSGS_SvcTimeConst rec { &minute, 1 };
    GPSend(GP_SERVICES, SVC_TIME_CONST, &rec);
    if (minute <= 0)
        return 0;
    // Negated as an integer, so that UTC gives 0 rather than -0.
    return static_cast<double>(-delta) / static_cast<double>(minute) / 60.0;
}

void SetText(IStr* str, const wchar_t* text)
{
    if (str)
        str->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(text ? text : L""));
}

void Drop(IStr*& str)
{
    if (str)
        str->Release();
    str = nullptr;
}

} // namespace

IMObject* MakeInstMgr()
{
    auto* mgr = new CInstMgr;
    pgp[GP_INST_MGR] = mgr;
    return mgr;
}

CInstMgr::CInstMgr()
    : m_clientName(ClientInfo(SVC_CLIENT_INFO1))
    , m_consultingFor(ClientInfo(SVC_CLIENT_INFO2))
    , m_email(ClientInfo(SVC_CLIENT_INFO4))
    , m_installPath(NamedPath(L"%LogicalPgmPath"))
    // The host name is not looked up on this platform: it is published empty.
    , m_hostName(MakeStr())
    , m_company(ClientInfo(SVC_CLIENT_INFO5))
    , m_cmdParm(CmdParm())
    , m_ipAdr(static_cast<uint32_t>(GPSend(GP_SYSTEM, SYSTEM_GET_LOCAL_IP_ADR)))
    , m_timeZoneDelta(TimeZoneDelta())
{
    for (IStr*& folder : m_folders)
        folder = MakeStr();
}

CInstMgr::~CInstMgr()
{
    for (IStr** s : { &m_clientName, &m_consultingFor, &m_email, &m_installPath, &m_hostName, &m_company, &m_version,
             &m_buildDate, &m_cmdParm })
        Drop(*s);
    for (IStr*& folder : m_folders)
        Drop(folder);
}

MRESULT CInstMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case MDM_HAS_DATA:
        return 1;
    case MDM_ENUM_DATA:
        return OnEnumData(param);
    default:
        // SESSION_ENT_DATA_CHANGED too: nothing here can be edited.
        return 0;
    }
}

void CInstMgr::ReadAppStamp()
{
    if (m_version)
        return;
    m_version = MakeStr(reinterpret_cast<const wchar_t*>(GPSend(GP_APP, SYSTEM_GET_APP_VERSION)));
    // The application gives its build date as 8-bit text.
    m_buildDate = MakeStr(reinterpret_cast<const char*>(GPSend(GP_APP, SYSTEM_GET_APP_DATE)));
}

void CInstMgr::ExpandFolders()
{
    wchar_t full[FWK_MAX_PATH];
    for (int i = 0; i < FOLDER_COUNT; ++i) {
        full[0] = 0;
        MSGS_SvcFullFileName rec { full, FOLDERS[i] };
        auto* text = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec));
        SetText(m_folders[i], text ? full : nullptr);
    }
}

MRESULT CInstMgr::OnEnumData(void* param)
{
    auto* e = static_cast<MSGS_MdmEnumData*>(param);
    if (!e || !e->context)
        return 0;
    ReadAppStamp();
    ExpandFolders();
    auto send = [e](const wchar_t* name, void* data, uint32_t type) {
        MSGS_MdmRecord rec { e->context, name, data, type, nullptr, 0, nullptr, 0 };
        SendMsg(e->target, MDM_ENUM_METADATA_CB, &rec);
    };
    const uint32_t wasReadOnly = e->context->readOnly;
    e->context->readOnly = 1;
    send(L"Version", &m_version, TYPE_STR);
    send(L"BuildDate", &m_buildDate, TYPE_STR);
    send(L"Client Name", &m_clientName, TYPE_STR);
    send(L"Consulting For", &m_consultingFor, TYPE_STR);
    send(L"Company", &m_company, TYPE_STR);
    send(L"email", &m_email, TYPE_STR);
    send(L"Install Path", &m_installPath, TYPE_STR);
    send(L"Host Name", &m_hostName, TYPE_STR);
    send(L"ipadr", &m_ipAdr, TYPE_IP_ADR);
    send(L"time zone delta", &m_timeZoneDelta, TYPE_DOUBLE);
    for (int i = 0; i < FOLDER_COUNT; ++i)
        send(FOLDERS[i], &m_folders[i], TYPE_STR);
    send(L"Cmd Parm", &m_cmdParm, TYPE_STR);
    e->context->readOnly = wasReadOnly;
    return 0;
}
