// Start-up and shutdown of the core in their fixed order, the argument table, the program path,
// the framework error code and InitConApp.

#include "fwkc/system/CSystemMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IAtrMgr.h"
#include "fwkc/sdk/ICodeTools.h"
#include "fwkc/sdk/IDbMasterList.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IEnumMgr.h"
#include "fwkc/sdk/IGCurve.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IRefList.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/sdk/ISettingsMgr.h"
#include "fwkc/sdk/IXPMgr.h"

#include <climits>
#include <unistd.h>

namespace {

// The framework error code: start-up stops when it is not 0.
uint32_t fwkerr = 0;
// 1 once Shutdown has begun.
uint8_t fFwkShutdown = 0;

// Releases the service in a slot. The slot is cleared first, so nothing released later reaches
// an object that is already gone.
void ReleaseSlot(unsigned int slot)
{
    IMObject* obj = GPObj(slot);
    if (!obj)
        return;
    pgp[slot] = nullptr;
    obj->Release();
}

} // namespace

CSystemMac::CSystemMac(int argc, char** argv)
{
    Startup(argc, argv);
}

unsigned int InitConApp(int argc, char** argv)
{
    MakeCSystemMac(argc, argv);
    return static_cast<unsigned int>(GPSend(GP_SYSTEM, SYSTEM_GET_ERROR));
}

void CSystemMac::Startup(int argc, char** argv)
{
    pgp[GP_SYSTEM] = this;
    fwkerr = 0;
    fFwkShutdown = 0;

    MakeServices();
    LoadArguments(argc, argv);
    ReadProgramPath();
    InitSpecialPaths();
    MakeSettingsMgr(); // reads the settings file
    MakeLogMgr();
    if (m_debugPaths)
        SysLogW(L"Using debug paths.", L"\n");
    DbMakeMasterList();
    m_mainThread = pthread_self();
    pgp[GP_MAIN_QUEUE] = MakeMsgQueue2(MQTYPE_MAIN);
    MakeXPMgr();
    MakeEnumMgr();
    MakePaletteMgr();
    MakeEnumMgr(); // the second registry replaces the first in slot 48
    MakeGCurve();
    MakeAtrMgr();
    MakePackMgr();
    MakeRscMgr();
    MakeMetadataMgr();
    MakeCodeTools();
    MakeScriptMgr();
    pgp[GP_HANDLE_TABLE] = MakeRefList(0x100000);
    MakeTimeMgr(); // with its base timer on the main run loop
}

void CSystemMac::LoadArguments(int argc, char** argv)
{
    for (int i = 0; i < MAX_ARGS; ++i)
        m_argTable[i] = m_args[i];
    // The table holds 32 arguments; an argument longer than a path stays empty.
    m_argCount = argc < 0 ? 0 : argc > MAX_ARGS ? MAX_ARGS : argc;
    for (int i = 0; i < m_argCount; ++i)
        SysText::CopyPath(m_args[i], argv && argv[i] ? SysText::FromOs(argv[i]) : L"");
}

void CSystemMac::ReadProgramPath()
{
    // The kernel's link to the running program gives its absolute path whatever argv[0] says.
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf)) {
        m_paths[NP_APP_PATH][0] = 0;
        return;
    }
    SetPath(NP_APP_PATH, SysText::FromOs(std::string_view(buf, static_cast<size_t>(n))));
}

void CSystemMac::Shutdown()
{
    fFwkShutdown = 1;
    ReleaseSlot(GP_TOOLTIP_SHOWN);

    GPSend(GP_KEY_TARGET, SYSTEM_SHUTDOWN_NOTICE);
    GPSend(GP_WINMGR, SYSTEM_SHUTDOWN_NOTICE);
    GPSend(GP_DOC_MGR, SYSTEM_SHUTDOWN_NOTICE);
    MSGS_DbSendMsg notice { SYSTEM_SHUTDOWN_NOTICE, nullptr };
    GPSend(GP_LIST_XP_PLUGINS, DBOBJECT_SEND_IMMEDIATE, &notice);
    GPSend(GP_APP, SYSTEM_SHUTDOWN_NOTICE);

    // Records still queued hold their targets: they go now, while the services those targets
    // use in their destructors are still there.
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISCARD);
    ReleaseSlot(GP_SETTINGS_MGR); // writes the settings file
    ReleaseSlot(GP_APP);
    ReleaseSlot(GP_OPTIONAL_35);
    ReleaseSlot(GP_OPTIONAL_21);
    ReleaseSlot(GP_WINMGR);

    static constexpr unsigned int order[] = {
        GP_TIME_MGR,
        GP_SCRIPT_PLAYER,
        GP_PACK_MGR,
        GP_RSC_MGR,
        GP_HANDLE_TABLE,
        GP_ENUM_MGR,
        GP_METADATA_MGR,
        GP_SOURCE_SCANNER,
        GP_ATR_MGR,
        GP_LOG_MGR,
        GP_CURVE_GEN,
        GP_PALETTE_MGR,
        GP_XP_MGR,
        GP_SERVICES,
    };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISCARD); // what the application's release queued
    for (unsigned int slot : order)
        ReleaseSlot(slot);

    // The main message queue and the object database stay; this object goes last.
    if (GPObj(GP_SYSTEM) == this)
        pgp[GP_SYSTEM] = nullptr;
    delete this;
}

MRESULT CSystemMac::OnIsShuttingDown(void*)
{
    return fFwkShutdown;
}

MRESULT CSystemMac::OnSetError(void* param)
{
    fwkerr = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CSystemMac::OnGetError(void*)
{
    return fwkerr;
}
