#pragma once
// Interface 0x65: the document manager (gp slot 8). Applications register document types with
// it; it runs the document commands (new, open, switch, restore, save, print, close), loads
// files through the type that owns their file type, keeps the list of documents to reopen
// (LOADDOC lines), places document windows, keeps the current document (slot 153) and canvas
// (slot 150) and drives the periodic autosave (timer 5, DOC_AUTOSAVE to every document).

#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDialog.h"
#include <cstdint>

constexpr unsigned int DOCMGR_REG_DOC_TYPE_MGR = 0x6501;   // FTMREGDATA* -> 0
constexpr unsigned int DOCMGR_INIT_LOAD = 0x6502;          // IStr* -> 1 when all loaded
constexpr unsigned int DOCMGR_EXIT = 0x6503;               // IStr*: LOADDOC lines appended -> 0
constexpr unsigned int DOCMGR_NEW_DOC_DLG = 0x650a;        // wide path or null -> 0
constexpr unsigned int DOCMGR_FTM_NEW_FROM_FILE = 0x650b;  // to a type manager: MSGS_FtmNewFromFile*
constexpr unsigned int DOCMGR_NEW_NAMED_DOC = 0x650c;      // MSGS_DocMgrNewNamed* -> 0
constexpr unsigned int DOCMGR_NEW_DATA_DOC = 0x650d;       // wide path -> the type manager's answer
constexpr unsigned int DOCMGR_OPEN_DOC = 0x650e;           // wide path or null -> 0
constexpr unsigned int DOCMGR_FTM_OPEN_FILE = 0x650f;      // to a type manager: MSGS_FtmOpenFile*
constexpr unsigned int DOCMGR_LOAD_DOC_FILE = 0x6510;      // MSGS_DocMgrLoad* -> document or 0
constexpr unsigned int DOCMGR_LOAD_NAMED_DOC_FILE = 0x6511; // MSGS_DocMgrLoadNamed* -> document or 0
constexpr unsigned int DOCMGR_LOAD_DATA_DOC = 0x6512;      // wide path -> the type manager's answer
constexpr unsigned int DOCMGR_OPEN_FROM_EVENT = 0x6513;    // MSGS_DocMgrLoad* -> document or 0
constexpr unsigned int DOCMGR_SWITCH_DOC = 0x6514;         // wide path or null -> 0
constexpr unsigned int DOCMGR_DO_SWITCH_DOC = 0x6515;      // MSGS_DocMgrSwitch* -> new document or 0
constexpr unsigned int DOCMGR_RESTORE_DOC = 0x6516;        // -> 0
constexpr unsigned int DOCMGR_SAVE_DOC = 0x6517;           // -> 0
constexpr unsigned int DOCMGR_SAVE_AS_DOC = 0x6518;        // wide path or null -> 0
constexpr unsigned int DOCMGR_PRINT_DOC = 0x6519;          // -> 0
constexpr unsigned int DOCMGR_PRINT_DOC_ENT = 0x651a;      // entry -> 0
constexpr unsigned int DOCMGR_CLOSE_DOC = 0x651b;          // document or null (current) -> 0
constexpr unsigned int DOCMGR_DOC_CLOSED = 0x651c;         // document -> 0
constexpr unsigned int DOCMGR_ADD_VIEW = 0x6528;           // MSGS_DocAddView* -> 0
constexpr unsigned int DOCMGR_NEW_WIN_LOC = 0x6529;        // DOCWINLOC* out -> start-up loading flag
constexpr unsigned int DOCMGR_VALID_WIN_LOC = 0x652a;      // DOCWINLOC* in/out -> 0
constexpr unsigned int DOCMGR_GWINDOW = 0x652b;            // MSGS_DocMgrGWindow* -> 0
constexpr unsigned int DOCMGR_MAKE_DOC_WIN = 0x652c;       // MSGS_DocMgrMakeDocWin* -> window or 0
constexpr unsigned int DOCMGR_MAKE_STD_VIEWS = 0x652d;     // document -> 0
constexpr unsigned int DOCMGR_MAKE_TOOLBAR_WIN = 0x652e;   // MSGS_DocMgrToolbarWin* -> window or 0
constexpr unsigned int DOCMGR_COUNT_OPEN_DOCS = 0x6532;    // -> count
constexpr unsigned int DOCMGR_FIND_NAMED_DOC = 0x6533;     // wide name -> document or 0
constexpr unsigned int DOCMGR_GET_TARGET_DOC = 0x6534;
constexpr unsigned int DOCMGR_GET_LAST_LOADED = 0x6535;
constexpr unsigned int DOCMGR_SET_CUR_DOC = 0x653c;        // document or null -> 0
constexpr unsigned int DOCMGR_GET_CUR_DOC = 0x653d;
constexpr unsigned int DOCMGR_SET_CUR_CANVAS = 0x653e;     // canvas -> 0
constexpr unsigned int DOCMGR_GET_CUR_CANVAS = 0x653f;
constexpr unsigned int DOCMGR_LOCATE_CANVAS = 0x6540;      // control -> 0
constexpr unsigned int DOCMGR_CHK_CUR_CANVAS = 0x6541;     // control -> 0
constexpr unsigned int DOCMGR_REDRAW_ALL_DOCS = 0x6546;
constexpr unsigned int DOCMGR_CLEAR_CURSOR = 0x6547;       // flag -> 0
constexpr unsigned int DOCMGR_ASAVE_CHANGE = 0x6550;       // restarts the autosave timer -> 0
constexpr unsigned int DOCMGR_ASAVE_CB = 0x6551;           // the timer's tick -> 1
constexpr unsigned int DOCMGR_ASAVE_CB2 = 0x6552;          // DOC_AUTOSAVE to every document -> 1
constexpr unsigned int DOCMGR_MAKE_FILE_NAME_DLG = 0x65c8; // MSGS_FileNameDlg* -> dialog, or 0

// The autosave timer's id with the timer manager (slot 30).
constexpr uint32_t DOCMGR_ASAVE_TIMER_ID = 5;

// Flags of a registered type.
enum : uint32_t {
    FTM_NO_SAVE_AS = 1,  // not offered when saving under a new name
    FTM_NO_OPEN = 2,     // not offered when opening or switching
    FTM_NO_CREATE = 4,   // not offered when creating
    FTM_CREATE = 8,      // offered when creating (with FTM_NO_CREATE clear)
};

// A document type: the registration copies the first six words.
struct FTMREGDATA {
    IMObject* typeMgr;          // creates and opens documents of the type
    const wchar_t* extension;   // with its dot; compared without regard to case
    const wchar_t* category;    // or null
    const wchar_t* subcategory; // or null
    const wchar_t* description;
    uint32_t flags;             // FTM_*
    uint32_t groupFlags;        // the manager's own, set on its sorted copies
};

struct MSGS_DocMgrLoad {
    const wchar_t* path;
    void* area;        // window area (DOCWINLOC*) or null
    uint8_t open;      // nonzero: an existing file is opened rather than made anew
};

struct MSGS_DocMgrLoadNamed {
    const wchar_t* name;
    const wchar_t* filePath;
    uintptr_t word;
    uint8_t flag;
};

struct MSGS_DocMgrNewNamed {
    const wchar_t* name;
    uint8_t flag;
};

struct MSGS_DocMgrSwitch {
    IMObject* oldDoc;     // or null
    const wchar_t* path;  // or null: switch back
};

struct MSGS_FtmNewFromFile {
    const wchar_t* path;
    void* area;
};

struct MSGS_FtmOpenFile {
    const wchar_t* path;
    void* area;
    uint32_t newDocMode;
};

struct MSGS_FtmNewNamed {
    const wchar_t* name;
    const wchar_t* filePath;
    uintptr_t word;
};

struct MSGS_DocAddView {
    uintptr_t a, b, c;
};

// A window location: word 0 (0 when the manager fills it), x, y, width, height on the screen,
// flags (bit 1: the window is made maximised).
struct DOCWINLOC {
    int32_t word0;
    int32_t x, y, width, height;
    uint32_t flags;
};

struct MSGS_DocMgrGWindow {
    IMObject* control;
    DOCWINLOC* area;  // out
};

struct MSGS_DocMgrMakeDocWin {
    const DOCWINLOC* location;  // or null: a proposed one
    IMObject* context;
};

struct MSGS_DocMgrToolbarWin {
    IMObject* context;
    int32_t width, height;
};

// The file-name dialog's record, and what its owner hears (DLG_FILE_NAME, posted).
struct MSGS_FileNameDlg {
    IMObject* target;
    const wchar_t* typeList;  // packed pairs (entry, pattern), or null: built for the kind
    wchar_t* start;
    wchar_t* name;            // FWK_MAX_PATH characters
    FDLGTYPE kind;
    int32_t* filterIndex;
    IMObject* document;
};

// Makes the document manager and stores it in gp slot 8.
IMObject* MakeDocMgr();
