#pragma once
// One log line from anywhere in the program, without reaching into the system object's own
// header: the line goes to the system object (slot 1), which hands it to the log manager.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/text/WideText.h"

#include <cstdio>
#include <cstring>
#include <string>

// Writes one log line through the system object's log path (slot 1, then slot 28); the line is
// dropped while either slot is empty.
inline void SysLogW(const wchar_t* text1, const wchar_t* text2)
{
    MSGS_LogW rec { text1, text2 };
    GPSend(GP_SYSTEM, LOG_W, &rec);
}

// A log line that names a file or folder: its control characters show as '?', so that a name
// read from the disk cannot add lines of its own to the log.
inline void SysLogName(const wchar_t* text1, const wchar_t* name)
{
    SysLogW(text1, WideText::ShownInLog(name ? name : L"").c_str());
}

// A name and, when reason is not empty, that reason in brackets: "name (reason)". The name is
// shown as SysLogName shows it.
inline std::wstring NameAndReason(const wchar_t* name, const std::string& reason)
{
    std::wstring text = WideText::ShownInLog(name ? name : L"");
    if (!reason.empty())
        text += L" (" + std::wstring(reason.begin(), reason.end()) + L")";
    return text;
}

// The same with the system's reason for error, when error is not 0.
inline std::wstring NameAndReason(const wchar_t* name, int error)
{
    return NameAndReason(name, error ? std::string(std::strerror(error)) : std::string());
}

// A failure the user must hear of, said once: the log keeps the line and prints it on standard
// error (LOG_FAIL). With no log manager to say it, or while the log is off, it is written on
// standard error here.
inline void SysLogFailure(const wchar_t* text1, const wchar_t* text2)
{
    MSGS_LogW rec { text1, text2 };
    if (GPSend(GP_SYSTEM, LOG_FAIL, &rec))
        return;
    std::wstring line = std::wstring(text1 ? text1 : L"") + (text2 ? text2 : L"") + L"\n";
    std::string bytes = WideText::TextFileBytes(line.data(), line.size(), false); // UTF-8
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}
