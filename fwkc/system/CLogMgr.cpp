// The log manager: recording lines, standard output, and the log file named by
// "%Desktop/log.ini".

#include "fwkc/system/CLogMgr.h"

#include "fwkc/object/NoThrow.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"
#include "platform/WriteFully.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <string>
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

// Writes the line to standard output as UTF-8 bytes, whole, and flushes it so that it stands in
// order with whatever else the program prints.
void PrintLine(const wchar_t* text, size_t n)
{
    std::string bytes(WideText::Utf8Size(text, n) + 1, '\0');
    bytes.resize(WideText::Utf8Encode(text, n, bytes.data(), bytes.size()));
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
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
    // The log file is already up to date; nothing may reach this object once it is gone.
    if (GPObj(GP_LOG_MGR) == this)
        pgp[GP_LOG_MGR] = nullptr;
}

void CLogMgr::ReadControlFile()
{
    m_logFile[0] = 0;
    auto* loaded = reinterpret_cast<IStr*>(
        GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(L"%Desktop/log.ini")));
    Ref<IStr> control(loaded);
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
        case LOG_ENABLE:
            return OnLogEnable();
        case LOG_DISABLE:
            return OnLogDisable();
        default:
            return IMObject::Msg(msg, param);
        }
    });
}

template <class AppendRest> void CLogMgr::RecordLine(const wchar_t* text, AppendRest appendRest)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_line || !m_log)
        return;
    m_line->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(TextOrEmpty(text)));
    appendRest(m_line.get());
    Send();
}

void CLogMgr::Send()
{
    if (!m_enabled)
        return;
    auto* text = reinterpret_cast<const wchar_t*>(m_line->Msg(STR_GET_TEXT_W, nullptr));
    PrintLine(text, static_cast<size_t>(m_line->Msg(STR_GET_COUNT, nullptr)));
    if (!m_logFile[0])
        return; // nothing will ever read the lines back
    m_log->Msg(STR_APPEND, m_line.get());
    UpdateWrite();
}

void CLogMgr::UpdateWrite()
{
    // The file holds the same bytes as a save of the whole log would: 8-bit until a character
    // needs 32 bits, and then, rewritten once, 32-bit text after its mark.
    bool wide = m_fileWide || m_line->Msg(STR_NEED_UNICODE, nullptr) != 0;
    if (m_fileCurrent && wide == m_fileWide && AppendLine(wide))
        return;
    // A save that fails is not reported: the next line tries again.
    MSGS_SvcSaveTextFile save { m_logFile, m_log.get() };
    m_fileCurrent = GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &save) != 0;
    m_fileWide = wide;
}

bool CLogMgr::AppendLine(bool wide)
{
    auto* text = reinterpret_cast<const wchar_t*>(m_line->Msg(STR_GET_TEXT_W, nullptr));
    auto n = static_cast<size_t>(m_line->Msg(STR_GET_COUNT, nullptr));
    std::string bytes;
    WideText::AppendTextFileBytes(bytes, text, n, wide);
    // A link planted at the name is not followed; the next whole save replaces it.
    int fd = open(SysText::ToOs(m_logFile).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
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
    RecordLine(rec->text1, [rec](IStr* line) {
        line->Msg(STR_APPEND_W, const_cast<wchar_t*>(TextOrEmpty(rec->text2)));
        line->Msg(STR_APPEND_LF, nullptr);
    });
    return 0;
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
