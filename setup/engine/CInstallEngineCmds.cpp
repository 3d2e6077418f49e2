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
#include "fwkw/sdk/IWinMgr.h"
#include "setup/engine/CInstallFileSink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool IsDir(const wchar_t* path)
{
    struct stat st { };
    return stat(SysText::ToOs(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name that the services toolbox would place under the current folder.
bool IsRelative(const wchar_t* name)
{
    return !std::wcschr(L"!#$%/@\\|~", name[0]) && !(name[0] && name[1] == L':');
}

std::wstring ErrorText(int error)
{
    return error ? L" (" + SysText::FromOs(std::generic_category().message(error)) + L")" : L"";
}

} // namespace

CInstallEngine::Step CInstallEngine::RunItem(const pack::Entry& e)
{
    const unsigned int c = e.command;
    if (c == 0)
        return Step::Next;
    if (c == 'E')
        return Step::End;
    if (c > 'Z' || !std::strchr("BCDFGJKMPRSTU", static_cast<int>(c))) {
        FailWith(kStrBadCommand, std::wstring(1, static_cast<wchar_t>(c)));
        return Step::Fail;
    }
    if (!CheckName(m_arg))
        return Step::Fail;
    // P and U run whatever their digit; every other command follows its option.
    if (c != 'P' && c != 'U' && !IsOptionOn(e))
        return m_aborted ? Step::Fail : Step::Next;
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

CInstallEngine::Step CInstallEngine::Failed(const wchar_t* what, const wchar_t* path)
{
    FailWith(0, std::wstring(what) + path);
    return Step::Fail;
}

bool CInstallEngine::CheckName(const wchar_t* name)
{
    if (!m_argFits) {
        Failed(L"The install script names a path that is too long: ", name);
        return false;
    }
    std::wstring shown(name);
    bool control = false;
    for (wchar_t& ch : shown) {
        if (ch < 0x20 || ch == 0x7f) {
            ch = L'?'; // shown without it, so that no log line can be forged
            control = true;
        }
    }
    if (control) {
        Failed(L"The install script names a path with a control character: ", shown.c_str());
        return false;
    }
    std::wstring padded = L"/" + shown + L"/";
    for (wchar_t& ch : padded) {
        if (ch == L'\\')
            ch = L'/';
    }
    if (padded.find(L"/../") != std::wstring::npos) {
        Failed(L"The install script names a path that climbs with \"..\": ", name);
        return false;
    }
    return true;
}

bool CInstallEngine::FullName(const wchar_t* name, wchar_t (&out)[FWK_MAX_PATH])
{
    std::wstring in = name;
    if (IsRelative(name) && !m_curDir.empty())
        in = m_curDir + L"/" + in;
    MSGS_SvcFullFileName rec { out, in.c_str() };
    out[0] = 0;
    return GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) && out[0];
}

CInstallEngine::Step CInstallEngine::DoChangeDir()
{
    wchar_t full[FWK_MAX_PATH];
    if (!FullName(m_arg, full))
        return Failed(L"Cannot enter folder: ", m_arg);
    if (!IsDir(full) || access(SysText::ToOs(full).c_str(), X_OK) != 0)
        return Failed(L"Cannot enter folder: ", full);
    m_curDir = full;
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::DoMakeDir()
{
    wchar_t full[FWK_MAX_PATH];
    if (!FullName(m_arg, full))
        return Failed(L"Cannot make folder: ", m_arg);
    // Missing folders above it are made too: the per-user install folder need not exist yet.
    std::wstring path = full;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'/')
            continue;
        std::wstring part = path.substr(0, i);
        if (!IsDir(part.c_str()) && !GPSend(GP_SYSTEM, SYSTEM_MK_DIR, part.data()))
            return Failed(L"Cannot make folder: ", part.c_str());
    }
    return DoChangeDir();
}

CInstallEngine::Step CInstallEngine::DoDelFile()
{
    wchar_t full[FWK_MAX_PATH];
    if (!FullName(m_arg, full))
        return Step::Next;
    // A folder that is not there, or not empty, is left as it is: removing is tidying up.
    if (GPSend(GP_SYSTEM, SYSTEM_RM_DIR, full) != 0)
        SysLogW(L"Install could not remove folder: ", full);
    return Step::Next;
}

bool CInstallEngine::WriteData(const pack::Entry& e, const wchar_t* full, uint32_t mode)
{
    Ref<CInstallFileSink> sink(new CInstallFileSink(SysText::ToOs(full), e.unpackedSize, mode));
    Ref<IDStream> source(MakeDSMemSource(const_cast<unsigned char*>(e.data), e.storedSize, false));
    Ref<IDStream> inflate;
    if (e.storedSize != e.unpackedSize) {
        // Inflated as a stream straight into the file: no item size limit, no shared buffer.
        inflate.reset(MakeUncompressZLib());
        inflate->Msg(PIPE_SOURCE, source.get());
        sink->Msg(PIPE_SOURCE, inflate.get());
    } else {
        sink->Msg(PIPE_SOURCE, source.get());
    }
    source->Msg(PIPE_RESET, nullptr);
    if (sink->Committed())
        return true;
    switch (sink->Failed()) {
    case CInstallFileSink::Fault::Link:
        Failed(L"A link stands where a file is to be installed: ", full);
        break;
    case CInstallFileSink::Fault::None: // the inflate stage failed
    case CInstallFileSink::Fault::TooLong:
    case CInstallFileSink::Fault::TooShort:
        Failed(L"The install package holds damaged data for: ", full);
        break;
    default:
        FailWith(0, L"Cannot write file: " + std::wstring(full) + ErrorText(sink->Error()));
        break;
    }
    return false;
}

CInstallEngine::Step CInstallEngine::WriteFile(const pack::Entry& e, bool always0755)
{
    wchar_t full[FWK_MAX_PATH];
    if (!FullName(m_arg, full))
        return Failed(L"Cannot write file: ", m_arg);
    // F makes files without a type executable; G makes every file executable.
    auto* type = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_FILE_TYPE, m_arg));
    uint32_t mode = always0755 || !type || !*type ? 0755 : 0;
    if (!WriteData(e, full, mode))
        return Step::Fail;
    if (!always0755)
        SysLogW(L"Install copy file: ", full);
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::DoSetX()
{
    wchar_t full[FWK_MAX_PATH];
    if (!FullName(m_arg, full))
        return Failed(L"Cannot set the mode of: ", m_arg);
    // Opened without following a link, so the mode lands on the installed file itself.
    int fd = open(SysText::ToOs(full).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && fchmod(fd, 0755) == 0;
    int error = ok ? 0 : errno;
    if (fd >= 0)
        close(fd);
    if (!ok)
        FailWith(0, L"Cannot set the mode of: " + std::wstring(full) + ErrorText(error));
    return ok ? Step::Next : Step::Fail;
}

void CInstallEngine::ScanFields(wchar_t (*fields)[FWK_MAX_PATH], int count)
{
    Ref<IStr> text(MakeStr(m_arg));
    SendMsg(text.get(), STR_SCAN_RESET);
    for (int i = 0; i < count; ++i) {
        fields[i][0] = 0;
        MSGS_StrCopyOut out { fields[i], FWK_MAX_PATH };
        SendMsg(text.get(), STR_SCAN_CSV, &out);
    }
}

CInstallEngine::Step CInstallEngine::ShortCut(unsigned int msg)
{
    wchar_t fields[2][FWK_MAX_PATH];
    ScanFields(fields, 2);
    if (!FullName(fields[1], fields[1]))
        return Failed(L"Cannot make a shortcut to: ", m_arg);
    MSGS_WinMgrShortcut rec { fields[0], fields[1] };
    GPSend(GP_WINMGR, msg, &rec);
    return Step::Next;
}

CInstallEngine::Step CInstallEngine::Register(unsigned int msg, bool expand2, bool expand3)
{
    wchar_t fields[3][FWK_MAX_PATH];
    ScanFields(fields, 3);
    if ((expand2 && !FullName(fields[1], fields[1]))
        || (expand3 && !FullName(fields[2], fields[2])))
        return Failed(L"Cannot register: ", m_arg);
    MSGS_WinMgrRegister rec { fields[0], fields[1], fields[2] };
    GPSend(GP_WINMGR, msg, &rec);
    return Step::Next;
}
