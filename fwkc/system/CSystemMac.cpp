// The system object's message dispatch and its small operations: memory, clock, environment,
// threads, the error code, the user value, quitting, run-loop timers and the console run loop.

#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/RunLoopTimers.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cstdlib>
#include <ctime>

namespace {

// 100-ns ticks per second and from 1 January 1601 to 1 January 1970.
constexpr int64_t TICKS_PER_SECOND = 10000000;
// The span is 11,644,473,600 seconds, times 10,000,000 ticks each.
constexpr int64_t TICKS_1601_TO_1970 = 116444736000000000;

// The local time's offset from UTC now, in seconds (daylight saving included).
int64_t LocalOffsetNow()
{
    time_t now = time(nullptr);
    struct tm local { };
    if (!localtime_r(&now, &local))
        return 0;
    // Seconds east of UTC: two hours ahead gives 7200, zones west of UTC give negative numbers.
    return local.tm_gmtoff;
}

bool IsLogId(unsigned int msg)
{
    // Dropping the low byte accepts 0x1800 to 0x18ff: 0x1834 becomes 0x1800 and matches, 0x1900
    // does not.
    return (msg & 0xffffff00u) == 0x1800u;
}

} // namespace

ISystem* MakeCSystemMac(int argc, char** argv)
{
    if (!pgp)
        GetGPAdr();
    // Made with new because Shutdown destroys the object itself; an instance on the stack could
    // not end that way.
    return new CSystemMac(argc, argv);
}

MRESULT CSystemMac::Msg(unsigned int msg, void* param)
{
    // Tested ahead of the switch, so the whole range goes on with param untouched, and the log
    // manager's result is the answer.
    if (IsLogId(msg))
        return GPSend(GP_LOG_MGR, msg, param);

    // What param means depends on the id: a record, a text, a place for a result, or a plain
    // number carried in the pointer itself. The handlers cast it without a check of its kind, so a
    // new id must agree with its senders on the form.
    switch (msg) {
    case SYSTEM_GET_VERSION:
        return OnGetVersion(param);
    case SYSTEM_QUIT:
        return OnQuit(param);
    case SYSTEM_TIME:
        return OnTime(param);
    case SYSTEM_LOCAL_TIME_DELTA:
        return OnLocalTimeDelta(param);
    case SYSTEM_IS_SHUTTING_DOWN:
        return OnIsShuttingDown(param);
    case SYSTEM_INIT_SPECIAL_PATHS:
        return OnInitSpecialPaths(param);
    case SYSTEM_MEM_ALLOC:
        return OnMemAlloc(param);
    case SYSTEM_MEM_RESIZE:
        return OnMemResize(param);
    case SYSTEM_MEM_FREE:
        return OnMemFree(param);
    case SYSTEM_START_TIMER:
        return OnStartTimer(param);
    case SYSTEM_STOP_TIMER:
        return OnStopTimer(param);
    case SYSTEM_GET_ENV_VAR:
        return OnGetEnvVar(param);
    case SYSTEM_KEY_OUT:
        return OnKeyOut(param);
    case SYSTEM_KEY_IN:
        return OnKeyIn(param);
    case SYSTEM_LINE_OUT:
        return OnLineOut(param);
    case SYSTEM_LINE_IN:
        return OnLineIn(param);
    case SYSTEM_GET_MAIN_THREAD:
        return OnGetMainThread(param);
    case SYSTEM_IS_MAIN_THREAD:
        return OnIsMainThread(param);
    case SYSTEM_F_EXIST:
        return OnFExist(param);
    case SYSTEM_F_DELETE:
        return OnFDelete(param);
    case SYSTEM_F_SIZE:
        return OnFSize(param);
    case SYSTEM_F_OPEN:
        return OnFOpen(param);
    case SYSTEM_F_OPEN_RO:
        return OnFOpenRO(param);
    case SYSTEM_F_CREATE:
        return OnFCreate(param);
    case SYSTEM_F_READ:
        return OnFRead(param);
    case SYSTEM_F_WRITE:
        return OnFWrite(param);
    case SYSTEM_F_SEEK:
        return OnFSeek(param);
    case SYSTEM_F_CLOSE:
        return OnFClose(param);
    case SYSTEM_FILE_TIME:
        return OnFileTime(param);
    case SYSTEM_SET_FILE_TIME:
        return OnSetFileTime(param);
    case SYSTEM_SET_FILE_FLAGS:
        return OnSetFileFlags(param);
    case SYSTEM_F_RENAME:
        return OnFRename(param);
    case SYSTEM_GET_TEMP_NAME:
        return OnGetTempName(param);
    case SYSTEM_CUR_DIR:
        return OnCurDir(param);
    case SYSTEM_CHG_CUR_DIR:
        return OnChgCurDir(param);
    case SYSTEM_MK_DIR:
        return OnMkDir(param);
    case SYSTEM_RM_DIR:
        return OnRmDir(param);
    case SYSTEM_SCAN_DIR:
        return OnScanDir(param);
    case SYSTEM_IS_DIR:
        return OnIsDir(param);
    case SYSTEM_NOTIFY_ALL:
        return OnNotifyAll(param);
    case SYSTEM_SET_PTR:
        return OnSetPtr(param);
    case SYSTEM_CLEAR_PTR:
        return OnClearPtr(param);
    case SYSTEM_START_CON_RUN_LOOP:
        return OnStartConRunLoop(param);
    case SYSTEM_STOP_CON_RUN_LOOP:
        return OnStopConRunLoop(param);
    case SYSTEM_LOAD_LIB:
        return OnLoadLib(param);
    case SYSTEM_UNLOAD_LIB:
        return OnUnloadLib(param);
    case SYSTEM_GET_LOCAL_IP_ADR:
        return OnGetLocalIpAdr(param);
    case SYSTEM_GET_USER_INFO:
        return OnGetUserInfo(param);
    case SYSTEM_GET_CMD_LINE_ARGS:
        return OnGetCmdLineArgs(param);
    case SYSTEM_GET_MAC_ADR:
        return OnGetMacAdr(param);
    case SYSTEM_GET_NAMED_PATH:
        return OnGetNamedPath(param);
    case SYSTEM_APND_NAMED_PATHS:
        return OnApndNamedPaths(param);
    case SYSTEM_GET_COMMAND_LINE:
        return OnGetCommandLine(param);
    case SYSTEM_SET_ERROR:
        return OnSetError(param);
    case SYSTEM_GET_ERROR:
        return OnGetError(param);
    case SYSTEM_SHUTDOWN:
        return OnShutdown(param);
    default:
        // Also the ids that have no effect on this platform (file bundles, read-only and
        // file-flag queries, drives, modifier keys, memory usage) and those other objects
        // answer (application name and version, wake-up of the main loop).
        return 0;
    }
}

MRESULT CSystemMac::OnGetVersion(void*)
{
    // Static, so the pointer handed out stays valid after the call; the caller must not free it.
    static const wchar_t szVersion[] = L"version 0381";
    return reinterpret_cast<MRESULT>(szVersion);
}

MRESULT CSystemMac::OnQuit(void*)
{
    // The order matters: a window manager, when there is one, decides how to quit; without it a
    // running console loop is stopped; only when neither is there does quitting release the core
    // at once.
    if (IMObject* winMgr = GPObj(GP_WINMGR)) {
        winMgr->Msg(SYSTEM_QUIT, nullptr);
        return 0;
    }
    if (::ConRunLoopRunning()) {
        // A console run loop ends and its caller goes on with every service still in place.
        StopConRunLoop();
        return 0;
    }
    // This object is destroyed when Shutdown comes back, so nothing after this call may use a
    // member.
    Shutdown();
    return 0;
}

MRESULT CSystemMac::OnTime(void* param)
{
    if (!param)
        return 0;
    // The clock is read in whole seconds. At second 0 of 1970 in a zone one hour ahead, the result
    // is 116444736000000000 + 36000000000 = 116444772000000000, a local time and not UTC.
    int64_t utc = static_cast<int64_t>(time(nullptr)) * TICKS_PER_SECOND + TICKS_1601_TO_1970;
    *static_cast<int64_t*>(param) = utc + LocalOffsetNow() * TICKS_PER_SECOND;
    return 0;
}

MRESULT CSystemMac::OnLocalTimeDelta(void* param)
{
    // The sign is turned round so that a local time from OnTime plus this delta gives UTC: two
    // hours ahead of UTC gives -72,000,000,000.
    if (param)
        *static_cast<int64_t*>(param) = -LocalOffsetNow() * TICKS_PER_SECOND;
    return 0;
}

MRESULT CSystemMac::OnInitSpecialPaths(void* param)
{
    // A null param asks for the data folders to be made as well; a param that is not null only has
    // the paths computed.
    InitSpecialPaths(param == nullptr);
    return 0;
}

MRESULT CSystemMac::OnMemAlloc(void* param)
{
    // The byte count is param's own value. malloc may answer null for 0 bytes, so one byte is
    // asked for instead, and null then means only that memory ran out.
    size_t bytes = ParamValue(param);
    return reinterpret_cast<MRESULT>(std::malloc(bytes ? bytes : 1));
}

MRESULT CSystemMac::OnMemResize(void* param)
{
    // A null block in the record is allowed: realloc then works like malloc. On success the old
    // pointer may no longer be used, as the block can have moved.
    auto* rec = static_cast<MSGS_SysMemResize*>(param);
    if (!rec)
        return 0;
    // A size of 0 keeps a small block: realloc would free the block and answer null, which the
    // caller takes for a failure that left the block valid.
    return reinterpret_cast<MRESULT>(std::realloc(rec->block, rec->byteCount ? rec->byteCount : 1));
}

MRESULT CSystemMac::OnMemFree(void* param)
{
    // Takes blocks from OnMemAlloc and OnMemResize, which use the same C heap; null is accepted
    // and does nothing.
    std::free(param);
    return 0;
}

MRESULT CSystemMac::OnGetEnvVar(void* param)
{
    // The converted name is a temporary that lives to the end of this statement, long enough for
    // getenv to read it.
    const char* value
        = param ? getenv(SysText::ToOs(static_cast<const wchar_t*>(param)).c_str()) : nullptr;
    // A null name, an unset variable and an empty one all end as an empty string object, so a
    // caller cannot tell them apart.
    return reinterpret_cast<MRESULT>(MakeStr(SysText::FromOs(value ? value : "").c_str()));
}

MRESULT CSystemMac::OnGetMainThread(void*)
{
    // The cast needs pthread_t to be an integer type, as it is on Linux.
    return static_cast<MRESULT>(m_mainThread);
}

MRESULT CSystemMac::OnIsMainThread(void*)
{
    return pthread_equal(pthread_self(), m_mainThread) ? 1 : 0;
}

MRESULT CSystemMac::OnNotifyAll(void*)
{
    // The direct children of "Controls" (the windows) are notified, not their controls.
    MSGS_DbSendMsg rec { SYSTEM_NOTIFY, 0 };
    GPSend(GP_LIST_CONTROLS, DBOBJECT_SEND_IMMEDIATE, &rec);
    return 0;
}

MRESULT CSystemMac::OnSetPtr(void* param)
{
    // The number is stored as it comes and never followed as a pointer.
    m_userValue = ParamValue(param);
    return 0;
}

MRESULT CSystemMac::OnClearPtr(void* param)
{
    // param is the address of a pointer-sized variable of the caller's. That variable is set to 0;
    // m_userValue is left alone.
    if (param)
        *static_cast<uintptr_t*>(param) = 0;
    return 0;
}

MRESULT CSystemMac::OnStartTimer(void* param)
{
    return reinterpret_cast<MRESULT>(SystemStartTimer(static_cast<MSGS_SysStartTimer*>(param)));
}

MRESULT CSystemMac::OnStopTimer(void* param)
{
    return SystemStopTimer(param);
}

MRESULT CSystemMac::OnStartConRunLoop(void*)
{
    StartConRunLoop();
    return 0;
}

MRESULT CSystemMac::OnStopConRunLoop(void*)
{
    StopConRunLoop();
    return 0;
}

bool CSystemMac::ConRunLoopRunning()
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::ConRunLoopRunning();
}

MRESULT CSystemMac::OnGetUserInfo(void* param)
{
    // No user details are given. Each output is optional, and those present are cleared, so the
    // caller does not read whatever its variables held before.
    if (auto* rec = static_cast<MSGS_SysUserInfo*>(param)) {
        if (rec->a)
            *rec->a = nullptr;
        if (rec->b)
            *rec->b = 0;
    }
    return 0;
}

MRESULT CSystemMac::OnGetCmdLineArgs(void* param)
{
    // The count goes out through param, which may be null, and the table is the result. The table
    // and its texts belong to this object, so they must not be freed or used after Shutdown.
    if (param)
        *static_cast<int32_t*>(param) = m_argCount;
    return reinterpret_cast<MRESULT>(m_argTable);
}

MRESULT CSystemMac::OnGetCommandLine(void*)
{
    IStr* line = MakeStr();
    // A blank follows each argument, the last one too: "prog" and "-x" give "prog -x ". Nothing is
    // quoted, so an argument with a blank inside reads like two. When no string could be made, the
    // loop is skipped and null is the answer.
    for (int i = 0; i < m_argCount && line; ++i) {
        line->Msg(STR_APPEND_W, const_cast<wchar_t*>(m_argTable[i]));
        line->Msg(STR_APPEND_W, const_cast<wchar_t*>(L" "));
    }
    return reinterpret_cast<MRESULT>(line);
}

MRESULT CSystemMac::OnShutdown(void*)
{
    // Unlike OnQuit, this asks neither the window manager nor the run loop first. The same rule
    // holds after the call: no member may be touched.
    Shutdown();
    return 0;
}
