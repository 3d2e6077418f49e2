// The log manager: recording lines, standard output, and the log file named by
// "%Desktop/log.ini".

#include "fwkc/system/CLogMgr.h"

#include "fwkc/object/NoThrow.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/SaveFailure.h"
#include "fwkc/system/SmallTextFile.h"
#include "fwkc/text/WideText.h"
#include "platform/WriteFully.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const wchar_t* TextOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

// "0x" and every hexadecimal digit of a pointer-sized value, lower case: 16 digits on a 64-bit
// machine, so that no address is ever shown cut.
std::wstring HexPointer(uintptr_t value)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text = L"0x";
    for (int shift = static_cast<int>(sizeof value * 8) - 4; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 0xf];
    return text;
}

// The rest of a two-text line: the second text and a line end.
auto SecondText(const MSGS_LogW* rec)
{
    return [rec](IStr* line) {
        line->Msg(STR_APPEND_W, const_cast<wchar_t*>(TextOrEmpty(rec->text2)));
        line->Msg(STR_APPEND_LF, nullptr);
    };
}

// "%Desktop/log.ini" names one file: a file name in 32-bit text, its mark and a line end fit
// in far less.
constexpr uint32_t kMaxControlFile = 4096;

// Writes the line to out as UTF-8 bytes, whole, and flushes it so that it stands in order with
// whatever else the program prints.
void PrintLine(const wchar_t* text, size_t n, FILE* out)
{
    std::string bytes = WideText::TextFileBytes(text, n, false);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fflush(out);
}

// A failure of the log itself, on standard error: the log file may be what cannot take it.
void SayLogFailure(const std::wstring& text)
{
    std::wstring line = text + L"\n";
    PrintLine(line.data(), line.size(), stderr);
}

} // namespace

IMObject* MakeLogMgr()
{
    auto* log = new (std::nothrow) CLogMgr;
    if (log)
        pgp[GP_LOG_MGR] = log;
    return log;
}

CLogMgr::CLogMgr()
    : m_log(MakeStr())
    , m_line(MakeStr())
{
    // The log begins with the named-path report; it is not printed.
    GPSend(GP_SYSTEM, SYSTEM_APND_NAMED_PATHS, m_log.get());
    ReadControlFile();
}

CLogMgr::~CLogMgr()
{
    // The log file holds every line, unless a save failed since: the lines gathered then are
    // tried once more. Nothing may reach this object once it is gone.
    if (m_saveFailed && m_log) {
        MSGS_SvcSaveTextFile save { m_logFile, m_log.get() };
        GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &save);
    }
    if (GPObj(GP_LOG_MGR) == this)
        pgp[GP_LOG_MGR] = nullptr;
}

void CLogMgr::ReadControlFile()
{
    m_logFile[0] = 0;
    wchar_t controlFile[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName where { controlFile, L"%Desktop/log.ini" };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &where))
        return;
    Ref<IStr> control;
    SmallFileLoad loaded = LoadSmallTextFile(controlFile, kMaxControlFile, control);
    if (loaded == SmallFileLoad::TooLarge)
        SayLogFailure(L"Log control file over 4 KiB, not read: " + NameAndReason(controlFile, 0));
    if (!control)
        return;
    // The file name is the text up to its first line end: an editor's trailing line end is no
    // part of it.
    auto* text = reinterpret_cast<const wchar_t*>(control->Msg(STR_GET_TEXT_W, nullptr));
    auto n = static_cast<size_t>(control->Msg(STR_GET_COUNT, nullptr));
    size_t end = 0;
    while (text && end < n && text[end] && text[end] != L'\n' && text[end] != L'\r')
        ++end;
    if (end == 0)
        return;
    std::wstring name(text, end);
    MSGS_SvcFullFileName full { m_logFile, name.c_str() };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &full))
        m_logFile[0] = 0;
}

MRESULT CLogMgr::Msg(unsigned int msg, void* param)
{
    // Handlers grow standard containers: running out of memory answers 0, the failure value
    // of each of these operations.
    return AnswerWithoutThrowing([&]() -> MRESULT {
        switch (msg) {
        case LOG_MSG:
            return OnLogMsg(param);
        case LOG_VAL:
            return OnLogVal(param);
        case LOG_DBL:
            return OnLogDbl(param);
        case LOG_OBJ:
            return OnLogObj(param);
        case LOG_WIN:
            return OnLogWin(param);
        case LOG_W:
            return OnLogW(param);
        case LOG_FAIL:
            return OnLogFail(param);
        case LOG_ENABLE:
            return OnLogEnable();
        case LOG_DISABLE:
            return OnLogDisable();
        default:
            return IMObject::Msg(msg, param);
        }
    });
}

template <class AppendRest>
bool CLogMgr::RecordLine(const wchar_t* text, AppendRest appendRest, FILE* out)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_line || !m_log)
        return false;
    m_line->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(TextOrEmpty(text)));
    appendRest(m_line.get());
    return Send(out);
}

bool CLogMgr::Send(FILE* out)
{
    if (!m_enabled)
        return false;
    auto* text = reinterpret_cast<const wchar_t*>(m_line->Msg(STR_GET_TEXT_W, nullptr));
    PrintLine(text, static_cast<size_t>(m_line->Msg(STR_GET_COUNT, nullptr)), out);
    if (!m_logFile[0])
        return true; // nothing will ever read the lines back
    m_log->Msg(STR_APPEND, m_line.get());
    UpdateWrite();
    return true;
}

void CLogMgr::UpdateWrite()
{
    // The file holds the same bytes as a save of the whole log would: 8-bit until a character
    // needs 32 bits, and then, rewritten once, 32-bit text after its mark.
    bool wide = m_fileWide || m_line->Msg(STR_NEED_UNICODE, nullptr) != 0;
    if (m_fileCurrent && wide == m_fileWide && AppendLine(wide))
        return;
    // A save that failed costs the whole log's bytes and a wait for the disk each time: the
    // lines gather in the log until a later save can take them.
    if (m_saveFailed && !MayRetrySave())
        return;
    MSGS_SvcSaveTextFile save { m_logFile, m_log.get() };
    errno = 0;
    m_fileCurrent = GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &save) != 0;
    const int error = errno;
    m_fileWide = wide;
    m_saveFailed = !m_fileCurrent;
    if (m_fileCurrent)
        return;
    m_failedAt = std::chrono::steady_clock::now();
    m_failedTarget = CurrentTarget();
    if (!m_failureSaid) {
        m_failureSaid = true;
        SayLogFailure(L"Log file cannot be written: " + NameAndReason(m_logFile, SaveFailureReason(error)));
    }
}

bool CLogMgr::MayRetrySave() const
{
    return std::chrono::steady_clock::now() - m_failedAt >= std::chrono::seconds(1)
        || !(CurrentTarget() == m_failedTarget);
}

CLogMgr::TargetState CLogMgr::CurrentTarget() const
{
    // The folder is looked at only while the file's name stands for nothing.
    std::string name = SysText::ToOs(m_logFile);
    struct stat st { };
    if (lstat(name.c_str(), &st) != 0) {
        size_t slash = name.rfind('/');
        name = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
        if (stat(name.c_str(), &st) != 0)
            return TargetState { errno ? errno : -1 };
    }
    return TargetState { 0, static_cast<unsigned long long>(st.st_dev),
        static_cast<unsigned long long>(st.st_ino), static_cast<unsigned int>(st.st_mode),
        static_cast<unsigned int>(st.st_uid) };
}

bool CLogMgr::AppendLine(bool wide)
{
    auto* text = reinterpret_cast<const wchar_t*>(m_line->Msg(STR_GET_TEXT_W, nullptr));
    auto n = static_cast<size_t>(m_line->Msg(STR_GET_COUNT, nullptr));
    std::string bytes;
    WideText::AppendTextFileBytes(bytes, text, n, wide);
    // The line goes where a whole save goes: through a link to the file it leads to. Only a
    // regular file takes it: the open does not wait for a FIFO's reader, and whatever else
    // stands at the name is left to the whole save, which refuses it.
    int fd = open(SysText::ToOs(m_logFile).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    bool written = platform::WriteFully(fd, bytes.data(), bytes.size()) == 0;
    bool closed = close(fd) == 0;
    return written && closed;
}

MRESULT CLogMgr::OnLogMsg(void* param)
{
    auto* rec = static_cast<MSGS_LogMsg*>(param);
    if (rec)
        RecordLine(rec->text, [](IStr*) {});
    return 0;
}

MRESULT CLogMgr::OnLogVal(void* param)
{
    auto* rec = static_cast<MSGS_LogVal*>(param);
    if (!rec)
        return 0;
    RecordLine(rec->text, [rec](IStr* line) {
        line->Msg(STR_FMT_INT32, MsgParam(static_cast<uint32_t>(rec->value)));
        line->Msg(STR_APPEND_LF, nullptr);
    });
    return 0;
}

MRESULT CLogMgr::OnLogDbl(void* param)
{
    auto* rec = static_cast<MSGS_LogDbl*>(param);
    if (!rec)
        return 0;
    RecordLine(rec->text, [rec](IStr* line) {
        line->Msg(STR_FMT_DBL, &rec->value);
        line->Msg(STR_APPEND_LF, nullptr);
    });
    return 0;
}

MRESULT CLogMgr::OnLogObj(void* param)
{
    auto* rec = static_cast<MSGS_LogObj*>(param);
    if (!rec)
        return 0;
    RecordLine(rec->text, [rec](IStr* line) {
        std::wstring hex = HexPointer(rec->value);
        line->Msg(STR_APPEND_W, hex.data());
        line->Msg(STR_APPEND_LF, nullptr);
    });
    return 0;
}

MRESULT CLogMgr::OnLogWin(void* param)
{
    // The window writes its own lines through the log ids, so the lock is not held here.
    auto* rec = static_cast<MSGS_LogWin*>(param);
    if (rec)
        SendMsg(rec->window, LOG_WIN, rec);
    return 0;
}

MRESULT CLogMgr::OnLogW(void* param)
{
    auto* rec = static_cast<MSGS_LogW*>(param);
    if (!rec)
        return 0;
    RecordLine(rec->text1, SecondText(rec));
    return 0;
}

MRESULT CLogMgr::OnLogFail(void* param)
{
    auto* rec = static_cast<MSGS_LogW*>(param);
    if (!rec)
        return 0;
    return RecordLine(rec->text1, SecondText(rec), stderr) ? 1 : 0;
}

MRESULT CLogMgr::OnLogEnable()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_enabled = true;
    return 0;
}

MRESULT CLogMgr::OnLogDisable()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_enabled = false;
    return 0;
}
