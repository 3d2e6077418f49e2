#pragma once
// CSystemMac: the system object in gp slot 1, the platform layer of the framework on Linux.
// Its constructor builds the core services in a fixed order and Shutdown releases them in a
// fixed order; its Msg offers memory, clock, environment, arguments, named paths, files,
// folders, console, dynamic libraries and network identity, and forwards every log id (0x18xx)
// to the log manager in slot 28.

#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"

#include <pthread.h>
#include <string>
#include <string_view>

// The source of %InstallTo; a program may change it before the named paths are computed.
extern wchar_t szAppInstallTo[FWK_MAX_PATH];

// Text at the operating-system boundary: names and values cross it as UTF-8 both ways.
namespace SysText {
// UTF-8 bytes of a wide text (null: empty).
std::string ToOs(const wchar_t* text);
std::wstring FromOs(std::string_view bytes);
// Copies text into a buffer of FWK_MAX_PATH characters. Text that does not fit leaves the
// buffer empty and answers false, so no path is ever cut short silently.
bool CopyPath(wchar_t* dest, std::wstring_view text);
} // namespace SysText

class CSystemMac : public ISystem {
public:
    static constexpr int MAX_ARGS = 32;

    // Named paths, by their 1-based index in the list of names.
    enum NamedPath {
        NP_APP_DATA = 1,
        NP_USER_APP_DATA,
        NP_INSTALLED_AT,
        NP_DOCUMENTS,
        NP_DESKTOP,
        NP_RSC_PATH,
        NP_LOGICAL_PGM_PATH,
        NP_APP_PATH,
        NP_HOME,
        NP_BUNDLE_NAME,
        NP_FONTS,
        NP_INSTALL_TO,
        NP_COUNT
    };

    CSystemMac(int argc, char** argv);
    MRESULT Msg(unsigned int msg, void* param) override;

    // Releases the core in its fixed order and destroys this object.
    void Shutdown();
    // Computes the named paths from the program path, the environment and slot 37, and makes
    // the data folders unless told not to.
    void InitSpecialPaths(bool makeDataFolders = true);

    // True while the main run loop runs (tests wait for it before they stop the loop).
    bool ConRunLoopRunning();

private:
    ~CSystemMac() override = default;

    // Start-up (CSystemMacStartup.cpp).
    void Startup(int argc, char** argv);
    void LoadArguments(int argc, char** argv);
    void ReadProgramPath();

    // Named paths (CSystemMacPaths.cpp).
    const wchar_t* Path(NamedPath p) const { return m_paths[p]; }
    bool SetPath(NamedPath p, std::wstring_view text);
    bool DebugIniIn(const wchar_t* folder);
    void ComputeDebugMode();
    void CreateDataFolder(const wchar_t* folder);
    // A folder of $XDG_CONFIG_HOME/user-dirs.dirs, else the home folder + fallbackSub.
    std::wstring XdgUserDir(const char* key, const wchar_t* fallbackSub);
    const wchar_t* LookupNamedPath(const wchar_t* name) const;

    // The '~' rule of SYSTEM_F_OPEN and SYSTEM_F_OPEN_RO.
    std::string OsNameWithHome(const wchar_t* name) const;
    int OpenFile(const wchar_t* name, int flags) const;
    void ScanFolder(const std::wstring& base, const MSGS_SysScanDir& req, uint32_t depth);

    MRESULT OnGetVersion(void* param);
    MRESULT OnQuit(void* param);
    MRESULT OnTime(void* param);
    MRESULT OnLocalTimeDelta(void* param);
    MRESULT OnIsShuttingDown(void* param);
    MRESULT OnInitSpecialPaths(void* param);
    MRESULT OnMemAlloc(void* param);
    MRESULT OnMemResize(void* param);
    MRESULT OnMemFree(void* param);
    MRESULT OnGetEnvVar(void* param);
    MRESULT OnKeyOut(void* param);
    MRESULT OnKeyIn(void* param);
    MRESULT OnLineOut(void* param);
    MRESULT OnLineIn(void* param);
    MRESULT OnGetMainThread(void* param);
    MRESULT OnIsMainThread(void* param);
    MRESULT OnFExist(void* param);
    MRESULT OnFDelete(void* param);
    MRESULT OnFSize(void* param);
    MRESULT OnFOpen(void* param);
    MRESULT OnFOpenRO(void* param);
    MRESULT OnFCreate(void* param);
    MRESULT OnFRead(void* param);
    MRESULT OnFWrite(void* param);
    MRESULT OnFSeek(void* param);
    MRESULT OnFClose(void* param);
    MRESULT OnFileTime(void* param);
    MRESULT OnSetFileTime(void* param);
    MRESULT OnSetFileFlags(void* param);
    MRESULT OnFRename(void* param);
    MRESULT OnGetTempName(void* param);
    MRESULT OnCurDir(void* param);
    MRESULT OnChgCurDir(void* param);
    MRESULT OnMkDir(void* param);
    MRESULT OnRmDir(void* param);
    MRESULT OnScanDir(void* param);
    MRESULT OnIsDir(void* param);
    MRESULT OnNotifyAll(void* param);
    MRESULT OnSetPtr(void* param);
    MRESULT OnClearPtr(void* param);
    MRESULT OnStartTimer(void* param);
    MRESULT OnStopTimer(void* param);
    MRESULT OnStartConRunLoop(void* param);
    MRESULT OnStopConRunLoop(void* param);
    MRESULT OnLoadLib(void* param);
    MRESULT OnUnloadLib(void* param);
    MRESULT OnGetLocalIpAdr(void* param);
    MRESULT OnGetUserInfo(void* param);
    MRESULT OnGetCmdLineArgs(void* param);
    MRESULT OnGetMacAdr(void* param);
    MRESULT OnGetNamedPath(void* param);
    MRESULT OnApndNamedPaths(void* param);
    MRESULT OnGetCommandLine(void* param);
    MRESULT OnSetError(void* param);
    MRESULT OnGetError(void* param);
    MRESULT OnShutdown(void* param);

    uintptr_t m_userValue = 0;
    bool m_debugPaths = false;
    const wchar_t* m_argTable[MAX_ARGS] = {};
    wchar_t m_args[MAX_ARGS][FWK_MAX_PATH] = {};
    int m_argCount = 0;
    wchar_t m_paths[NP_COUNT][FWK_MAX_PATH] = {}; // index 0 unused
    pthread_t m_mainThread {};
};
