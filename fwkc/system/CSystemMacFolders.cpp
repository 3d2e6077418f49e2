// Folder operations of the system object and the recursive folder scan. A scan reports the
// entries of each folder in name order (UTF-8 byte order, which is code-point order), so that
// callers and tests see the same sequence on every file system.

#include "fwkc/system/CSystemMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const wchar_t* FolderNameParam(const void* param)
{
    return static_cast<const wchar_t*>(param);
}

// The entry names of a folder, without "." and "..", sorted; false when it cannot be opened.
bool ReadFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* e = readdir(dir)) {
        std::string_view n(e->d_name);
        if (n != "." && n != "..")
            names.emplace_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

bool PatternMatches(const wchar_t* pattern, const wchar_t* name)
{
    if (!pattern || WideText::Compare(pattern, L"*.*") == 0)
        return true;
    MSGS_SvcMatchW rec { pattern, name };
    return GPSend(GP_SERVICES, SVC_MATCH_W, &rec) != 0;
}

} // namespace

MRESULT CSystemMac::OnCurDir(void*)
{
    // Each thread has its own answer, so a worker expanding a name cannot change another's.
    static thread_local wchar_t szCurDir[FWK_MAX_PATH];
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf) || !SysText::CopyPath(szCurDir, SysText::FromOs(buf)))
        szCurDir[0] = 0;
    return reinterpret_cast<MRESULT>(szCurDir);
}

MRESULT CSystemMac::OnChgCurDir(void* param)
{
    return param && chdir(SysText::ToOs(FolderNameParam(param)).c_str()) == 0 ? 1 : 0;
}

MRESULT CSystemMac::OnMkDir(void* param)
{
    return param && mkdir(SysText::ToOs(FolderNameParam(param)).c_str(), 0777) == 0 ? 1 : 0;
}

MRESULT CSystemMac::OnRmDir(void* param)
{
    if (!param)
        return EINVAL;
    return rmdir(SysText::ToOs(FolderNameParam(param)).c_str()) == 0 ? 0 : errno;
}

MRESULT CSystemMac::OnIsDir(void* param)
{
    if (!param)
        return 0;
    DIR* dir = opendir(SysText::ToOs(FolderNameParam(param)).c_str());
    if (!dir)
        return 0;
    closedir(dir);
    return 1;
}

MRESULT CSystemMac::OnScanDir(void* param)
{
    auto* req = static_cast<MSGS_SysScanDir*>(param);
    if (!req)
        return 0;
    if (!req->folder || WideText::Length(req->folder) >= FWK_MAX_PATH - 1)
        return req->depth;

    // A folder whose name cannot be expanded (an unknown named folder, a result too long for a
    // path) is not scanned: taken as it stands it would name a folder below the current one.
    // The name is used as given without a services toolbox, and when the caller has a path
    // that the disk spelled (expanding it would rewrite names that hold a backslash).
    wchar_t folder[FWK_MAX_PATH];
    MSGS_SvcFullFileName expand { folder, req->folder };
    if (req->asGiven || !GPObj(GP_SERVICES))
        SysText::CopyPath(folder, req->folder);
    else if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand))
        return req->depth;
    std::wstring base = folder;
    if (base.empty() || (base.back() != L'/' && base.back() != L'\\'))
        base += L'/';
    ScanFolder(base, *req, req->depth);
    return req->depth;
}

// Reports the entries of base (a full path ending with a separator). Sub-folders are scanned
// by their full paths as the file system spells them: expanding them again would rewrite names
// that hold a backslash or end with a dot.
void CSystemMac::ScanFolder(const std::wstring& base, const MSGS_SysScanDir& req, uint32_t depth)
{
    std::vector<std::string> names;
    if (!ReadFolder(SysText::ToOs(base.c_str()), names))
        return;

    wchar_t path[FWK_MAX_PATH];
    for (const std::string& entry : names) {
        std::wstring wname = SysText::FromOs(entry);
        // Paths that do not fit a path buffer are not reported.
        if (!SysText::CopyPath(path, base + wname))
            continue;
        struct stat st { };
        if (lstat((SysText::ToOs(base.c_str()) + entry).c_str(), &st) != 0)
            continue; // gone since the folder was read
        if (!S_ISDIR(st.st_mode)) {
            if (!PatternMatches(req.pattern, wname.c_str()))
                continue;
            uint32_t device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? SCAN_DEVICE : 0;
            MSGS_SysScanEntry file { path, SCAN_FILE + device, depth };
            SendMsg(req.target, req.msg, &file);
            continue;
        }
        MSGS_SysScanEntry begin { path, SCAN_DIR_BEGIN, depth };
        SendMsg(req.target, req.msg, &begin);
        if (req.recurse)
            ScanFolder(std::wstring(path) + L'/', req, depth + 1);
        MSGS_SysScanEntry end { path, SCAN_DIR_END, depth };
        SendMsg(req.target, req.msg, &end);
    }
}
