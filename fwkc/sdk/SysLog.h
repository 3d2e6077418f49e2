#pragma once
// One log line from anywhere in the program, without reaching into the system object's own
// header: the line goes to the system object (slot 1), which hands it to the log manager.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/text/WideText.h"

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
