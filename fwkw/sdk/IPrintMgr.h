#pragma once
// Interface 0x6b: the print manager (gp slot 15). A print job is a PDF document: each page is an
// offscreen image with a drawing context, drawn as a window is drawn, 1/300 inch a pixel, and
// written into the PDF when the page ends. The file is "%Documents/qolm print job.pdf" (or the
// name chosen in the print dialog), never replacing a file: "qolm print job 2.pdf" and up.

#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDocMgr.h"
#include <cstdint>

struct DEVICE;
class IDraw;
class IStr;

constexpr unsigned int PR_IS_AVAILABLE = 0x6b01;  // -> 1
constexpr unsigned int PR_START_JOB = 0x6b03;     // -> 1, 0 when no PDF can be made
constexpr unsigned int PR_START_PAGE = 0x6b04;    // MSGS_PrStartPage* -> 0
constexpr unsigned int PR_END_PAGE = 0x6b05;
constexpr unsigned int PR_END_JOB = 0x6b06;
constexpr unsigned int PR_ABORT = 0x6b07;
constexpr unsigned int PR_BEGIN_PRINT = 0x6b09;   // IStr* text -> 0
constexpr unsigned int PR_DLG_CANCELLED = 0x6b0a; // to the dialog's target: its parameter
constexpr unsigned int PR_COLORS = 0x6b0b;        // flag -> 0
constexpr unsigned int PR_6B0C = 0x6b0c;
constexpr unsigned int PR_STR_PRINT = 0x6b0d;     // MSGS_PrStrPrint* -> 0
constexpr unsigned int PR_GET_RECORD = 0x6b0e;    // -> RECT* of the printable rectangle
constexpr unsigned int PR_START_DLG = 0x6b0f;     // MSGS_PrStartDlg* -> 0
constexpr unsigned int PR_END_DLG = 0x6b10;       // accepted flag -> 0
constexpr unsigned int PR_6B11 = 0x6b11;
constexpr unsigned int PR_6B12 = 0x6b12;

struct MSGS_PrStartPage {
    DEVICE* device;  // out: a copy of the page device
    IDraw** draw;    // out: the page's drawing context
};

struct MSGS_PrStrPrint {
    IStr* text;
    const wchar_t* face;     // null: "Arial"
    uint32_t linesPerPage;   // 0: 56
};

struct MSGS_PrStartDlg {
    IMObject* target;
    uintptr_t param;
};

// Makes the print manager and stores it in gp slot 15.
IMObject* MakePrintMgr();
// Sends PR_START_DLG {target, doc} to the print manager; 0.
MRESULT MakeDlgPrint(IMObject* target, IMObject* doc);
// The desktop's own file chooser; its answer is posted to owner as DLG_FILE_NAME {kind,
// result, current document} or DLG_FILE_CANCEL with the kind. result holds FWK_MAX_PATH
// characters and must live until the answer arrives. 1 for kinds 0 to 4, else 0.
MRESULT MakeDlgFileNameSys(IMObject* owner, wchar_t* unused1, wchar_t* result, const wchar_t* initial,
    FDLGTYPE type, int32_t* unused2, IMObject* unused3);
// No folder chooser of the desktop: 0.
MRESULT MakeDlgFolderPathSys(wchar_t* unused1, wchar_t* unused2);
