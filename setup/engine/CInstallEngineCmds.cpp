// The install script's commands, one handler each. Every handler works on the item's name in
// m_arg; the file commands write through CInstallFileSink.

#include "setup/engine/CInstallEngine.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDStream.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IWinMgr.h"
#include "setup/engine/CInstallFileSink.h"
#include "setup/engine/FeedPipe.h"
#include "setup/engine/InflateAhead.h"
#include "setup/engine/ScriptRules.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

using ScriptRules::IsPlain;

bool IsDir(const std::wstring& path, int& error)
{
    struct stat st { };
    if (stat(SysText::ToOs(path.c_str()).c_str(), &st) != 0) {
        error = errno;
        return false;
    }
    error = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    return error == 0;
}

bool IsLink(const std::wstring& path)
{
    struct stat st { };
    return lstat(SysText::ToOs(path.c_str()).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The cause of a failure with a path, as a user reads it: a file standing where a folder goes,
// at the path or above it, is said so rather than as "Not a directory".
std::wstring ErrorText(int error, const std::wstring& path)
{
    if (error == ENOTDIR) {
        struct stat st { };
        const bool there = stat(SysText::ToOs(path.c_str()).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        return there ? L" (a file stands there)" : L" (a file stands in its path)";
    }
    return error ? L" (" + SysText::FromOs(std::generic_category().message(error)) + L")" : L"";
}

} // namespace

CInstallEngine::Step CInstallEngine::RunItem(const pack::Entry& e)
{
    const unsigned int c = e.command;
    if (c != 'F' && c != 'G' && c != 0) // data items do nothing to the disk
        ForgetFolder();
    switch (Screen(e)) {
    case Screening::Skip:
        return Step::Next;
    case Screening::End:
        return Step::End;
    case Screening::Fail:
        return Step::Fail;
    case Screening::Run:
        break;
    }
    switch (c) {
    case 'B':
        return DoCopyBundle();
    case 'C':
        return DoChangeDir();
    case 'D':
        return DoDelFile();
    case 'F':
        return DoCopyFile(e);
    case 'G':
        return DoCopyFileX(e);
    case 'J':
        return DoSetX();
    case 'K':
        return DoMakeDTShortCut();
    case 'M':
        return DoMakeDir();
    case 'P':
        return DoGetProductInfo();
    case 'R':
        return DoRunExe();
    case 'S':
        return DoMakeSMShortCut();
    case 'T':
        return DoMakeFileTypeAssociation();
    default: // 'U'
        return DoSpecUninstallPgm();
    }
}

CInstallEngine::Step CInstallEngine::DoCopyBundle()
{
    return Step::Next; // bundle marks have no meaning on this platform
}

CInstallEngine::Step CInstallEngine::DoRunExe()
{
    // An install package never starts a program on the user's machine.
    SysLogW(L"Install does not run: ", m_arg);
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::DoCopyFile(const pack::Entry& e)
{
    return WriteFile(e, false);
}

CInstallEngine::Step CInstallEngine::DoCopyFileX(const pack::Entry& e)
{
    return WriteFile(e, true);
}

CInstallEngine::Step CInstallEngine::DoMakeDTShortCut()
{
    return ShortCut(WINMGR_MAKE_DT_SHORTCUT);
}

CInstallEngine::Step CInstallEngine::DoMakeSMShortCut()
{
    return ShortCut(WINMGR_MAKE_SM_SHORTCUT);
}

CInstallEngine::Step CInstallEngine::DoGetProductInfo()
{
    return Register(WINMGR_REGISTER_PGM, false, true);
}

CInstallEngine::Step CInstallEngine::DoMakeFileTypeAssociation()
{
    return Register(WINMGR_REGISTER_FILE_TYPE, false, true);
}

CInstallEngine::Step CInstallEngine::DoSpecUninstallPgm()
{
    return Register(WINMGR_REGISTER_UNINSTALL, true, true);
}

CInstallEngine::Step CInstallEngine::Failed(const wchar_t* what, const std::wstring& path, int error)
{
    FailWith(0, what + path + ErrorText(error, path));
    return Step::Fail;
}

bool CInstallEngine::CheckName(const std::wstring& name)
{
    // Shown without its control characters, so that no log line can be forged.
    ScriptRules::Fault fault = ScriptRules::NameFault(name);
    if (fault != ScriptRules::Fault::None)
        Refuse(fault, WideText::ShownInLog(name));
    return fault == ScriptRules::Fault::None;
}

void CInstallEngine::Refuse(ScriptRules::Fault fault, const std::wstring& path)
{
    std::string reason = ScriptRules::FaultText(fault);
    FailWith(0,
        L"The install script " + std::wstring(reason.begin(), reason.end())
            + (path.empty() ? L"" : L": " + path));
}

bool CInstallEngine::FullName(const std::wstring& name, std::wstring& out)
{
    if (!Expand(name, m_curDir, out))
        return false;
    std::wstring link = LinkBelowRoot(out);
    if (!link.empty()) {
        Failed(L"A link stands in the install folder: ", link);
        return false;
    }
    return true;
}

bool CInstallEngine::Expand(const std::wstring& name, const std::wstring& folder, std::wstring& out)
{
    out.clear();
    ScriptRules::Fault fault = ScriptRules::PathFault(name);
    if (fault == ScriptRules::Fault::None)
        fault = ScriptRules::PlacementFault(name);
    if (fault != ScriptRules::Fault::None) {
        Refuse(fault, name);
        return false;
    }
    if (IsPlain(name)) {
        // Only an M or C item gives the run a folder: a relative name before one has none,
        // and is never taken from the folder the installer was started in.
        if (folder.empty()) {
            Refuse(ScriptRules::Fault::RelativeBeforeFolder, name);
            return false;
        }
        out = folder + L"/" + name;
    } else if (name[0] == L'/') {
        out = name;
    } else {
        // Only the leading reference ("%InstallTo", "~", "!x") goes to the toolbox, so the
        // expansion of a long name can still be shown whole when it does not fit.
        size_t cut = name.find_first_of(L"/\\");
        std::wstring head = name.substr(0, cut);
        wchar_t expanded[FWK_MAX_PATH];
        MSGS_SvcFullFileName rec { expanded, head.c_str() };
        expanded[0] = 0;
        GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec);
        std::wstring base = expanded;
        if (base.empty() || base[0] != L'/') {
            Refuse(ScriptRules::Fault::NotFullPath, name);
            return false;
        }
        while (base.size() > 1 && base.back() == L'/')
            base.pop_back();
        out = base + (cut == std::wstring::npos ? L"" : name.substr(cut));
    }
    // "sub/", "./x", "a//b": the folder or file the name says, as the toolbox's expansion
    // drops every "./" too.
    out = ScriptRules::Normalize(out);
    if (out.size() >= ScriptRules::kMaxPath) {
        Refuse(ScriptRules::Fault::TooLong, out);
        return false;
    }
    if (ScriptRules::NameBytesFault(out) != ScriptRules::Fault::None) {
        Refuse(ScriptRules::Fault::NameTooLong, out);
        return false;
    }
    return true;
}

std::wstring CInstallEngine::LinkBelowRoot(const std::wstring& full) const
{
    const std::wstring* root = nullptr;
    for (const std::wstring& r : m_roots) {
        bool holds = full.size() >= r.size() && full.compare(0, r.size(), r) == 0
            && (full.size() == r.size() || full[r.size()] == L'/');
        if (holds && (!root || r.size() > root->size()))
            root = &r;
    }
    if (!root)
        return {};
    // A file next to the last file item's lies in a folder already open (FileFolder): it was
    // walked down from the root without following a link, and nothing but file items ran
    // since. Only the name itself is left to look at, through that descriptor.
    size_t slash = full.rfind(L'/');
    if (m_fileFolder >= 0 && slash != std::wstring::npos
        && full.compare(0, slash, m_fileFolderName) == 0) {
        struct stat st { };
        bool link = CInstallFileSink::IsLinkIn(
            m_fileFolder, SysText::ToOs(full.c_str() + slash + 1), st);
        return link ? full : std::wstring();
    }
    // The root itself, then each component below it that exists.
    for (size_t end = root->size(); end <= full.size(); ++end) {
        if (end < full.size() && full[end] != L'/')
            continue;
        std::wstring part = full.substr(0, end);
        struct stat st { };
        if (lstat(SysText::ToOs(part.c_str()).c_str(), &st) != 0)
            break;
        if (S_ISLNK(st.st_mode))
            return part;
    }
    return {};
}

int CInstallEngine::OpenFolder(const std::wstring& folder) const
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const std::wstring* root = nullptr;
    for (const std::wstring& r : m_roots) {
        bool holds = folder.size() >= r.size() && folder.compare(0, r.size(), r) == 0
            && (folder.size() == r.size() || folder[r.size()] == L'/');
        if (holds && (!root || r.size() > root->size()))
            root = &r;
    }
    if (!root)
        return open(SysText::ToOs(folder.c_str()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = open(SysText::ToOs(root->c_str()).c_str(), kFlags);
    size_t at = root->size();
    while (fd >= 0 && at < folder.size()) {
        size_t next = folder.find(L'/', at + 1);
        std::wstring part = folder.substr(at + 1, next == std::wstring::npos ? next : next - at - 1);
        at = next == std::wstring::npos ? folder.size() : next;
        if (part.empty())
            continue;
        int child = openat(fd, SysText::ToOs(part.c_str()).c_str(), kFlags);
        int error = errno;
        close(fd);
        fd = child;
        errno = error;
    }
    return fd;
}

int CInstallEngine::FileFolder(const std::wstring& folder)
{
    if (m_fileFolder >= 0 && folder == m_fileFolderName)
        return m_fileFolder;
    ForgetFolder();
    m_fileFolder = OpenFolder(folder);
    if (m_fileFolder >= 0)
        m_fileFolderName = folder;
    return m_fileFolder;
}

void CInstallEngine::ForgetFolder()
{
    if (m_fileFolder >= 0)
        close(m_fileFolder);
    m_fileFolder = -1;
    m_fileFolderName.clear();
}

CInstallEngine::Step CInstallEngine::EnterFolder(const std::wstring& full, bool absolute)
{
    int error = 0;
    if (!IsDir(full, error) || access(SysText::ToOs(full.c_str()).c_str(), X_OK) != 0)
        return Failed(L"Cannot enter folder: ", full, error ? error : errno);
    if (absolute && std::find(m_roots.begin(), m_roots.end(), full) == m_roots.end())
        m_roots.push_back(full);
    m_curDir = full;
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::DoChangeDir()
{
    std::wstring full;
    if (!FullName(m_name, full))
        return Step::Fail;
    return EnterFolder(full, !IsPlain(m_name));
}

CInstallEngine::Step CInstallEngine::DoMakeDir()
{
    std::wstring full;
    if (!FullName(m_name, full))
        return Step::Fail;
    // A new install root must be a folder of its own, not a link to one elsewhere.
    bool absolute = !IsPlain(m_name);
    if (absolute && IsLink(full))
        return Failed(L"A link stands where a folder is to be made: ", full);
    // Missing folders above it are made too: the per-user install folder need not exist yet.
    for (size_t i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != L'/')
            continue;
        std::wstring part = full.substr(0, i);
        int error = 0;
        if (IsDir(part, error))
            continue;
        if (error == ENOENT && mkdir(SysText::ToOs(part.c_str()).c_str(), 0777) == 0)
            continue;
        return Failed(L"Cannot make folder: ", part, error == ENOENT ? errno : error);
    }
    return EnterFolder(full, absolute);
}

CInstallEngine::Step CInstallEngine::DoDelFile()
{
    std::wstring full;
    if (!FullName(m_name, full))
        return Step::Fail;
    // A folder that is not there, or not empty, is left as it is: removing is tidying up.
    if (GPSend(GP_SYSTEM, SYSTEM_RM_DIR, full.data()) != 0)
        SysLogW(L"Install could not remove folder: ", full.c_str());
    return Step::Next;
}

void CInstallEngine::StartInflateAhead(const unsigned char* item)
{
    // The same items, in the same order, as the run will write from a zlib stream: F and G
    // items whose option is on, up to the end command or a letter the run stops at.
    size_t done = static_cast<size_t>(item - m_scriptStart);
    auto walk = std::make_shared<pack::Walker>(item, m_scriptSize - pack::kMagicSize - done);
    auto next = [this, walk](InflateAhead::Item& out) {
        for (pack::Entry e; walk->Next(e);) {
            unsigned int c = e.command;
            if (c == 'E' || (c != 0 && !ScriptRules::IsRunCommand(c)))
                return false;
            if (c != 'F' && c != 'G')
                continue;
            if (!ScriptRules::IsOptionDigit(e.option))
                return false;
            if (m_optionFlags[e.option - '0'] && e.storedSize != e.unpackedSize) {
                out = { e.data, e.storedSize, e.unpackedSize };
                return true;
            }
        }
        return false;
    };
    m_ahead = std::make_unique<InflateAhead>(next, InflateAhead::ThreadsForMachine(), &m_stop);
}

bool CInstallEngine::WriteData(const pack::Entry& e, const std::wstring& full, uint32_t mode)
{
    size_t slash = full.rfind(L'/');
    int folder = FileFolder(slash ? full.substr(0, slash) : L"/");
    if (folder < 0) {
        Failed(L"Cannot write file: ", full, errno);
        return false;
    }
    Ref<CInstallFileSink> sink(new CInstallFileSink(
        folder, SysText::ToOs(full.c_str() + slash + 1), e.unpackedSize, mode, m_umask, &m_stop));
    auto ahead = InflateAhead::Result::NotAhead;
    std::string unreadable; // why the item's stored bytes could not be read
    if (e.storedSize != e.unpackedSize && m_ahead) {
        // Inflated and checked on the pool; written here, in script order.
        sink->Msg(PIPE_RESET, nullptr);
        ahead = m_ahead->Take(
            e.data,
            [&sink](const unsigned char* p, size_t n) {
                MSGS_PipeSend piece { p, static_cast<uint32_t>(n) };
                return static_cast<size_t>(sink->Msg(PIPE_SEND, &piece)) == n
                    && sink->Msg(PIPE_ERROR, nullptr) == PIPE_ERR_NONE;
            },
            &unreadable);
        if (ahead == InflateAhead::Result::Whole)
            sink->Msg(PIPE_FLUSH, nullptr);
        if (ahead == InflateAhead::Result::Stopped
            && sink->Failed() == CInstallFileSink::Fault::None) {
            FailWith(0, L"The install was stopped.");
            return false;
        }
    }
    if (ahead == InflateAhead::Result::NotAhead) {
        Ref<IDStream> inflate;
        if (e.storedSize != e.unpackedSize) {
            // Inflated as a stream straight into the file, up to the item's own unpacked size:
            // no other limit, no shared buffer.
            inflate.reset(MakeUncompressZLib(e.unpackedSize));
            sink->Msg(PIPE_SOURCE, inflate.get());
        }
        FeedPipe(inflate ? static_cast<IMObject*>(inflate.get()) : sink.get(), e.data,
            e.storedSize, &unreadable);
    }
    if (sink->Committed())
        return true;
    if (!unreadable.empty()) {
        // The package changed under the run (cut short, rewritten, its share gone): the file
        // being written is dropped like any other that failed.
        FailWith(0, L"The install package could not be read for: " + full + L" ("
                + SysText::FromOs(unreadable) + L")");
        return false;
    }
    switch (sink->Failed()) {
    case CInstallFileSink::Fault::Link:
        Failed(L"A link stands where a file is to be installed: ", full);
        break;
    case CInstallFileSink::Fault::Stopped:
        FailWith(0, L"The install was stopped.");
        break;
    case CInstallFileSink::Fault::None: // the inflate stage failed
    case CInstallFileSink::Fault::TooLong:
    case CInstallFileSink::Fault::TooShort:
        Failed(L"The install package holds damaged data for: ", full);
        break;
    default:
        Failed(L"Cannot write file: ", full, sink->Error());
        break;
    }
    return false;
}

CInstallEngine::Step CInstallEngine::WriteFile(const pack::Entry& e, bool always0755)
{
    std::wstring full;
    if (!FullName(m_name, full))
        return Step::Fail;
    // F makes files without a type executable; G makes every file executable.
    auto* type = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_FILE_TYPE, m_arg));
    uint32_t mode = always0755 || !type || !*type ? 0755 & ~m_umask : 0;
    if (!WriteData(e, full, mode))
        return Step::Fail;
    if (!always0755)
        SysLogW(L"Install copy file: ", full.c_str());
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::DoSetX()
{
    std::wstring full;
    if (!FullName(m_name, full))
        return Step::Fail;
    // Opened without waiting (a FIFO would block the open for good) and without following a
    // link, then only a regular file gets the mode.
    size_t slash = full.rfind(L'/');
    int folder = OpenFolder(slash ? full.substr(0, slash) : L"/");
    int fd = folder < 0 ? -1
                        : openat(folder, SysText::ToOs(full.c_str() + slash + 1).c_str(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    int openError = errno;
    if (folder >= 0)
        close(folder);
    if (fd < 0)
        return Failed(L"Cannot set the mode of: ", full, openError);
    struct stat st { };
    int error = fstat(fd, &st) != 0 ? errno : 0;
    if (!error && !S_ISREG(st.st_mode)) {
        close(fd);
        FailWith(0, L"Cannot set the mode of: " + full + L" (not a regular file)");
        return Step::Fail;
    }
    if (!error && fchmod(fd, 0755 & ~m_umask) != 0)
        error = errno;
    close(fd);
    return error ? Failed(L"Cannot set the mode of: ", full, error) : Step::Next;
}

bool CInstallEngine::ScanFields(std::wstring* fields, int count)
{
    Ref<IStr> text(MakeStr(m_name.c_str()));
    SendMsg(text.get(), STR_SCAN_RESET);
    for (int i = 0; i < count; ++i) {
        wchar_t field[FWK_MAX_PATH] = {};
        MSGS_StrCopyOut out { field, FWK_MAX_PATH };
        SendMsg(text.get(), STR_SCAN_CSV, &out);
        fields[i] = field;
        if (!CheckName(fields[i]))
            return false;
    }
    return true;
}

CInstallEngine::Step CInstallEngine::ShortCut(unsigned int msg)
{
    std::wstring fields[2];
    std::wstring target;
    if (!ScanFields(fields, 2) || !FullName(fields[1], target))
        return Step::Fail;
    MSGS_WinMgrShortcut rec { fields[0].c_str(), target.c_str() };
    if (!GPSend(GP_WINMGR, msg, &rec)) {
        const wchar_t* what = msg == WINMGR_MAKE_DT_SHORTCUT
            ? L"Cannot make the desktop shortcut: "
            : L"Cannot make the start-menu entry: ";
        return Failed(what, fields[0] + L" (to " + target + L")");
    }
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::Register(unsigned int msg, bool expand2, bool expand3)
{
    std::wstring fields[3];
    if (!ScanFields(fields, 3))
        return Step::Fail;
    for (int i : { 1, 2 }) {
        std::wstring full;
        if ((i == 1 ? expand2 : expand3) && !FullName(fields[i], full))
            return Step::Fail;
        if (i == 1 ? expand2 : expand3)
            fields[i] = full;
    }
    MSGS_WinMgrRegister rec { fields[0].c_str(), fields[1].c_str(), fields[2].c_str() };
    // File types and uninstallers have no meaning on this desktop and are answered 0 without
    // effect; a program registration confirms that the program is in place.
    if (!GPSend(GP_WINMGR, msg, &rec) && msg == WINMGR_REGISTER_PGM)
        return Failed(L"Cannot register the program: ", fields[0] + L" (" + fields[2] + L")");
    return Step::Next;
}
