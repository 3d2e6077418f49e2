// The window manager's shell services: shortcuts as desktop entries, program registration,
// opening a document or URL. The install script sends the shortcut and registration requests
// from its worker thread: they touch no window state, only the services toolbox, the files and
// the log, and one lock keeps two of them from writing at once.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/win/DesktopEntry.h"
#include "platform/ShellText.h"
#include "platform/Shell.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

std::mutex g_shellLock;

// A name expanded by the services toolbox into a path buffer; false when it does not fit.
bool Expand(const wchar_t* name, wchar_t (&out)[FWK_MAX_PATH])
{
    if (!name) {
        out[0] = 0;
        return false;
    }
    MSGS_SvcFullFileName rec { out, name };
    return GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) != 0 && out[0] != 0;
}

// The start menu of this desktop: the applications folder of the user's data.
std::string StartMenuFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/applications";
    wchar_t home[FWK_MAX_PATH];
    if (!Expand(L"%Home", home))
        return {};
    return SysText::ToOs(home) + "/.local/share/applications";
}

MRESULT WriteShortcut(const std::string& folder, const MSGS_WinMgrShortcut* rec)
{
    if (!rec || !rec->name)
        return 0;
    wchar_t target[FWK_MAX_PATH];
    std::string error;
    bool ok = false;
    if (folder.empty())
        error = "no folder for shortcuts";
    else if (!Expand(rec->target, target))
        error = "the target's path is too long or empty";
    else
        ok = DesktopEntry::Write(folder, SysText::ToOs(rec->name), SysText::ToOs(target), error);
    std::wstring line = SysText::FromOs(folder + "/") + rec->name + L".desktop";
    if (ok)
        SysLogW(L"***Shortcut written: ", line.c_str());
    else
        SysLogW(
            L"***Shortcut not written: ", (line + L" (" + SysText::FromOs(error) + L")").c_str());
    return ok ? 1 : 0;
}

} // namespace

MRESULT CWinMgr::OnMakeShortcut(void*)
{
    return 0; // the desktop and start-menu requests write their files themselves
}

MRESULT CWinMgr::OnMakeDTShortcut(void* param)
{
    std::lock_guard lock(g_shellLock);
    wchar_t desktop[FWK_MAX_PATH];
    std::string folder = Expand(L"%Desktop", desktop) ? SysText::ToOs(desktop) : std::string();
    return WriteShortcut(folder, static_cast<const MSGS_WinMgrShortcut*>(param));
}

MRESULT CWinMgr::OnMakeSMShortcut(void* param)
{
    std::lock_guard lock(g_shellLock);
    return WriteShortcut(StartMenuFolder(), static_cast<const MSGS_WinMgrShortcut*>(param));
}

MRESULT CWinMgr::OnRegisterPgm(void* param)
{
    // Desktops find programs through their desktop entries; registering one here means
    // confirming that the program is in place.
    auto* rec = static_cast<const MSGS_WinMgrRegister*>(param);
    const wchar_t* path = rec && rec->f3 ? rec->f3 : L"";
    std::lock_guard lock(g_shellLock);
    struct stat st { };
    bool ok = path[0] && stat(SysText::ToOs(path).c_str(), &st) == 0;
    SysLogW(ok ? L"***Registered app: " : L"***Failed to register app: ", path);
    return ok ? 1 : 0;
}

MRESULT CWinMgr::OnShellOpenDoc(void* param)
{
    wchar_t text[FWK_MAX_PATH];
    if (!param || !SysText::CopyPath(text, static_cast<const wchar_t*>(param)))
        return 0;
    if (wcschr(L"#$!~", text[0]) && text[0] && !Expand(text, text))
        return 0;
    if (wcschr(text, L':')) {
        platform::OpenUrl(SysText::ToOs(text));
        return 0;
    }
    // A relative path names a file of the current folder, as everywhere else.
    if (text[0] && (text[0] == L'/' || Expand(text, text)))
        platform::OpenUrl(ShellText::PathToFileUrl(SysText::ToOs(text)));
    return 0;
}
