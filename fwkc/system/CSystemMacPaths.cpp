// The twelve named paths, computed the Linux way: the program from /proc/self/exe, the home
// folder from $HOME or the password database, the data folders from the XDG base folders, the
// desktop and documents from the XDG user folders; a "debug.ini" beside the program (or two
// folders up) points every data folder at the program's tree instead.

#include "fwkc/system/CSystemMac.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/system/FolderTree.h"
#include "fwkc/text/WideText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Programs install per user, in the user's counterpart of a system-wide application folder; a
// leading "~" stands for the home folder.
wchar_t szAppInstallTo[FWK_MAX_PATH] = L"~/.local/opt";

namespace {

// The names in index order, as a packed list.
const wchar_t szNamedPaths[] = L"%AppData\0%UserAppData\0%InstalledAt\0%Documents\0%Desktop\0"
                               L"%RscPath\0%LogicalPgmPath\0%AppPath\0%Home\0%BundleName\0%Fonts\0"
                               L"%InstallTo\0";

// The names of the named-path report, in its order.
const wchar_t* const kReportNames[] = {
    L"%InstalledAt",
    L"%LogicalPgmPath",
    L"%AppPath",
    L"%BundleName",
    L"%InstallTo",
    L"%AppData",
    L"%UserAppData",
    L"%Home",
    L"%Documents",
    L"%Desktop",
    L"%RscPath",
    L"%StartMenu",
    L"%Fonts",
};

// Cuts text at its '/' found by walking back from index from; false when there is none.
bool CutAtSlashBefore(std::wstring& text, size_t from)
{
    for (size_t i = from + 1; i-- > 0;) {
        if (text[i] == L'/') {
            text.resize(i);
            return true;
        }
    }
    return false;
}

// A folder below base, or empty when base is empty: a missing home folder must not turn its
// sub-folders into folders of the file system's root.
std::wstring Under(std::wstring_view base, std::wstring_view sub)
{
    return base.empty() ? std::wstring() : std::wstring(base) + std::wstring(sub);
}

// An absolute folder from an environment variable, or empty.
std::wstring AbsoluteEnvFolder(const char* name)
{
    const char* value = getenv(name);
    return value && value[0] == '/' ? SysText::FromOs(value) : std::wstring();
}

std::wstring PasswordHome()
{
    std::vector<char> buf(16384);
    struct passwd pw { };
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_dir)
        return {};
    return SysText::FromOs(pw.pw_dir);
}

// The quoted value of a user-dirs.dirs line: "$HOME/Desktop" or "/abs/path", with backslash
// escapes taken out. Empty when the line has another form.
std::wstring UserDirValue(std::string_view v, const wchar_t* home)
{
    if (v.size() < 2 || v.front() != '"')
        return {};
    std::string text;
    for (size_t i = 1; i < v.size() && v[i] != '"'; ++i) {
        if (v[i] == '\\' && i + 1 < v.size())
            ++i;
        text += v[i];
    }
    if (text.compare(0, 5, "$HOME") == 0 && (text.size() == 5 || text[5] == '/'))
        return Under(home, SysText::FromOs(std::string_view(text).substr(5)));
    return text.starts_with('/') ? SysText::FromOs(text) : std::wstring();
}

} // namespace

bool CSystemMac::SetPath(NamedPath p, std::wstring_view text)
{
    return SysText::CopyPath(m_paths[p], text);
}

bool CSystemMac::DebugIniIn(const wchar_t* folder)
{
    wchar_t name[FWK_MAX_PATH];
    if (!SysText::CopyPath(name, std::wstring(folder) + L"/debug.ini"))
        return false;
    return OnFExist(name) == 1;
}

std::wstring CSystemMac::XdgUserDir(const char* key, const wchar_t* fallbackSub)
{
    std::wstring fallback = Under(Path(NP_HOME), fallbackSub);
    std::wstring config = AbsoluteEnvFolder("XDG_CONFIG_HOME");
    if (config.empty())
        config = Under(Path(NP_HOME), L"/.config");
    if (config.empty())
        return fallback;
    FILE* f = fopen(SysText::ToOs((config + L"/user-dirs.dirs").c_str()).c_str(), "re");
    if (!f)
        return fallback;
    std::wstring found;
    char* line = nullptr;
    size_t cap = 0;
    std::string prefix = std::string(key) + "=";
    while (getline(&line, &cap, f) > 0) {
        std::string_view l(line);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
            l.remove_prefix(1);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.remove_suffix(1);
        if (l.starts_with(prefix))
            found = UserDirValue(l.substr(prefix.size()), Path(NP_HOME));
    }
    free(line);
    fclose(f);
    return found.empty() ? fallback : found;
}

void CSystemMac::ComputeDebugMode()
{
    std::wstring appPath = Path(NP_APP_PATH);
    if (appPath.find(L"/Applications/") != std::wstring::npos) {
        m_debugPaths = false;
        return;
    }
    if (DebugIniIn(Path(NP_LOGICAL_PGM_PATH))) {
        m_debugPaths = true;
        return;
    }
    std::wstring up = Path(NP_LOGICAL_PGM_PATH);
    size_t last = up.rfind(L'/');
    if (last != std::wstring::npos && last > 0 && CutAtSlashBefore(up, last - 1))
        SetPath(NP_LOGICAL_PGM_PATH, up);
    if (DebugIniIn(Path(NP_LOGICAL_PGM_PATH))) {
        m_debugPaths = true;
        return;
    }
    // No development tree is searched here: the program's own folder stands for it.
    std::wstring ownFolder = appPath;
    if (!ownFolder.empty())
        CutAtSlashBefore(ownFolder, ownFolder.size() - 1);
    SetPath(NP_LOGICAL_PGM_PATH, ownFolder);
    if (DebugIniIn(Path(NP_LOGICAL_PGM_PATH)))
        m_debugPaths = true;
}

void CSystemMac::CreateDataFolder(const wchar_t* folder)
{
    if (folder[0] == L'/')
        FolderTree::MakePrivate(SysText::ToOs(folder));
}

void CSystemMac::InitSpecialPaths(bool makeDataFolders)
{
    // A program inside a bundle (".../X.app/Contents/MacOS/X") is installed where the bundle
    // lies; any other program is its own bundle, installed in its folder.
    std::wstring installedAt = Path(NP_APP_PATH);
    size_t marker = installedAt.find(L"/Contents/MacOS/");
    if (marker != std::wstring::npos && marker > 0) {
        installedAt.resize(marker);
        SetPath(NP_BUNDLE_NAME, installedAt);
        CutAtSlashBefore(installedAt, marker - 1);
    } else {
        SetPath(NP_BUNDLE_NAME, installedAt);
        if (!installedAt.empty())
            CutAtSlashBefore(installedAt, installedAt.size() - 1);
    }
    SetPath(NP_INSTALLED_AT, installedAt);

    std::wstring home = AbsoluteEnvFolder("HOME");
    SetPath(NP_HOME, home.empty() ? PasswordHome() : home);
    std::wstring_view installTo = szAppInstallTo;
    SetPath(NP_INSTALL_TO,
        installTo.starts_with(L"~/") ? Under(Path(NP_HOME), installTo.substr(1)) : std::wstring(installTo));
    SetPath(NP_DESKTOP, XdgUserDir("XDG_DESKTOP_DIR", L"/Desktop"));
    SetPath(NP_DOCUMENTS, XdgUserDir("XDG_DOCUMENTS_DIR", L"/Documents"));

    SetPath(NP_LOGICAL_PGM_PATH, Path(NP_INSTALLED_AT));
    ComputeDebugMode();

    std::wstring data = AbsoluteEnvFolder("XDG_DATA_HOME");
    std::wstring config = AbsoluteEnvFolder("XDG_CONFIG_HOME");
    SetPath(NP_APP_DATA, data.empty() ? Under(Path(NP_HOME), L"/.local/share") : data);
    SetPath(NP_USER_APP_DATA, config.empty() ? Under(Path(NP_HOME), L"/.config") : config);

    if (m_debugPaths) {
        SetPath(NP_APP_DATA, Path(NP_LOGICAL_PGM_PATH));
        SetPath(NP_USER_APP_DATA, Path(NP_LOGICAL_PGM_PATH));
        SetPath(NP_DOCUMENTS, Path(NP_LOGICAL_PGM_PATH));
    } else {
        // Until the application names its data folder, the program's file name does: the XDG
        // base folders are shared by every program, and a settings file written straight into
        // ~/.config would replace any other program's file of that name.
        std::wstring product;
        auto* named = static_cast<const wchar_t*>(pgp[GP_DATA_FOLDER_NAME]);
        if (named && named[0] == L'/')
            product = named;
        else if (std::wstring_view app = Path(NP_APP_PATH); app.rfind(L'/') != app.npos)
            product = app.substr(app.rfind(L'/'));
        if (product.size() > 1) {
            SetPath(NP_USER_APP_DATA, Under(Path(NP_USER_APP_DATA), product));
            SetPath(NP_APP_DATA, Under(Path(NP_APP_DATA), product));
        }
        if (makeDataFolders) {
            CreateDataFolder(Path(NP_APP_DATA));
            CreateDataFolder(Path(NP_USER_APP_DATA));
        }
    }
    if (auto* docs = static_cast<const wchar_t*>(pgp[GP_OPTIONAL_38]))
        SetPath(NP_DOCUMENTS, Under(Path(NP_DOCUMENTS), docs));

    SetPath(NP_RSC_PATH, Under(Path(NP_APP_DATA), L"/rsc"));
    SetPath(NP_FONTS, Path(NP_RSC_PATH));
}

const wchar_t* CSystemMac::LookupNamedPath(const wchar_t* name) const
{
    unsigned int index = WideText::ListFind(szNamedPaths, name);
    return index >= 1 && index < NP_COUNT ? m_paths[index] : nullptr;
}

MRESULT CSystemMac::OnGetNamedPath(void* param)
{
    auto* rec = static_cast<MSGS_SysNamedPath*>(param);
    if (!rec || !rec->name)
        return 0;
    const wchar_t* value = LookupNamedPath(rec->name);
    if (!value)
        value = rec->name; // an unknown name stands for itself
    if (!rec->dest)
        return reinterpret_cast<MRESULT>(value);
    SysText::CopyPath(rec->dest, value);
    return reinterpret_cast<MRESULT>(rec->dest + WideText::Length(rec->dest));
}

MRESULT CSystemMac::OnApndNamedPaths(void* param)
{
    auto* report = static_cast<IMObject*>(param);
    if (!report)
        return 0;
    std::wstring text;
    for (const wchar_t* name : kReportNames) {
        MSGS_SysNamedPath rec { name, nullptr };
        text += L"\n";
        text += name;
        text += L" = ";
        text += reinterpret_cast<const wchar_t*>(OnGetNamedPath(&rec));
    }
    report->Msg(STR_APPEND_W, text.data());
    report->Msg(STR_APPEND_LF, nullptr);
    return 0;
}
