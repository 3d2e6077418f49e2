#pragma once
// Interface 0x18: the log manager (gp slot 28). Every object logs by sending one of these ids
// to the system object (slot 1), which passes it on unchanged. Every id answers 0. Texts in the
// records are NUL-terminated wide strings that stay the caller's; a null text counts as empty.
// LOG_FAIL is the one id that answers otherwise: 1 when the line was said. Its line is a failure
// the user must hear of: it is kept in the log as LOG_W keeps a line, but printed on standard
// error instead of standard output, so that a terminal that shows both shows it once.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

constexpr unsigned int LOG_MSG = 0x1801;      // MSGS_LogMsg*: the text, no line end added
constexpr unsigned int LOG_VAL = 0x1802;      // MSGS_LogVal*: the text, the value in decimal, LF
constexpr unsigned int LOG_DBL = 0x1803;      // MSGS_LogDbl*: the text, the value as "%g", LF
constexpr unsigned int LOG_OBJ = 0x1804;      // MSGS_LogObj*: the text, the pointer in hex, LF
constexpr unsigned int LOG_WIN = 0x1805;      // MSGS_LogWin*: passed to the window, which logs
constexpr unsigned int LOG_W = 0x1806;        // MSGS_LogW*: text1, text2, LF
constexpr unsigned int LOG_FAIL = 0x1810;     // MSGS_LogW*: a failure, on standard error; 1 said
constexpr unsigned int LOG_ENABLE = 0x1850;   // lines are recorded again
constexpr unsigned int LOG_DISABLE = 0x1851;  // lines are dropped until LOG_ENABLE

struct MSGS_LogMsg {
    const wchar_t* text;
};

struct MSGS_LogVal {
    const wchar_t* text;
    int32_t value;
};

struct MSGS_LogDbl {
    const wchar_t* text;
    double value;
};

// The pointer is printed with all its hexadecimal digits ("0x" and 16 digits here).
struct MSGS_LogObj {
    const wchar_t* text;
    uintptr_t value;
};

struct MSGS_LogWin {
    const wchar_t* text;
    IMObject* window;
};

struct MSGS_LogW {
    const wchar_t* text1;
    const wchar_t* text2;
};

// Makes the log manager and stores it in gp slot 28. Its log begins with the named-path report
// of the system object; "%Desktop/log.ini", when it exists, names a file that receives the whole
// log after every line.
IMObject* MakeLogMgr();
