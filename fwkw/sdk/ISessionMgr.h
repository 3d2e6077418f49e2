#pragma once
// Interfaces 0x0a and 0x15: the session manager (gp slot 18) and the providers of properties.
// The session manager keeps the user-interface preferences in one record (SESSIONDATA), reads
// "%UserAppData/session.ini" when it is made and writes it back at the end once it was marked
// dirty. The one id of interface 0x0a, which the core's metadata manager sends, is defined in
// fwkc/sdk/ISessionEntData.h.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/ISessionEntData.h"

#include <cstdint>

class IStr;

constexpr unsigned int SESSION_GET_DATA = 0x1500;            // -> SESSIONDATA*
constexpr unsigned int SESSION_TIME = 0x1501;                // uint32_t* out: tenths of a second since start
constexpr unsigned int SESSION_STIME2TIME = 0x1502;          // MSGS_SessionSTime2Time* -> 0
constexpr unsigned int SESSION_GET_CVT_MERGE_LAYER = 0x1503; // -> cvtMergeLayer
constexpr unsigned int SESSION_LOAD = 0x1504;                // reads the session file again -> 0
constexpr unsigned int SESSION_SET_DIRTY = 0x1505;           // the file is written at the end -> 0
// Asked by the fonts: the session's default font file name (wide text), used for every null or
// empty face name.
constexpr unsigned int SESSION_GET_DFLT_FONT_NAME = 0x1506;
// Sent once by the integer font manager when it is made: the session looks its default font up
// in the manager's face list and keeps its index. Answers 0.
constexpr unsigned int SESSION_FONT_MGR_INIT = 0x1507;
constexpr unsigned int SESSION_SET_DFLT_FONT_NAME = 0x1508;  // wide text -> 0
// Answered by the e-mail account stub (gp slot 44): the account object or 0.
constexpr unsigned int SESSION_GET_ACCOUNT = 0x1514;

// The session record. Readers keep the pointer that SESSION_GET_DATA gives and read the fields;
// the four strings belong to the manager (readers use their text and never release them).
struct SESSIONDATA {
    uint64_t startTime;        // 100-ns ticks at creation
    uint32_t weekStarts;       // WEEKSTARTS: 0 Sunday, 1 Monday
    uint32_t reserved3;
    uint32_t rbType;           // RBTYPE: 0 keystroke script, 1 circular menu, 2 rectangular menu
    uint32_t mbType;           // MBTYPE
    uint32_t mainMenu;         // MAINMENU
    uint32_t saveCompressed;   // SAVECOMPRESSED
    uint32_t editRedraw;       // EDITREDRAW
    uint32_t objActions;       // OBJACTIONS
    uint32_t reserved10;
    uint32_t rolloverAlways;   // ROLLOVERALWAYS
    uint32_t rolloverDrag;     // ROLLOVERDRAG
    uint32_t rolloverDelay;    // ROLLOVERDELAY, ms
    uint32_t reserved14;
    uint32_t cvtMergeLayer;    // CVTMERGELAYER
    uint32_t reserved16;
    uint32_t ttWaitMs;         // TTWAITMS
    uint32_t ttShowMs;         // TTSHOWMS
    double autoSaveMin;        // ASAVEMIN
    IStr* defaultFont;         // DFLTFONT
    uint32_t defaultFontIndex; // its index in the integer font manager's face list
    uint32_t canAnimate;       // CANANIMATE
    uint32_t cvtOldEnts;       // CVTOLDENTS
    uint32_t antialiasing;     // ANTIALIASING: the drawing engine draws lines anti-aliased
    IStr* uiDocument;          // UIDOC
    uint32_t insideToolbars;   // INSIDETOOLBARS
    uint32_t untitledDocWins;  // UNTITLEDDOCWINS
    uint32_t sysFileDlgs;      // SYSFILEDLGS
    uint32_t psMenuWidth;      // PSMENUWIDTH
    uint32_t clipbdWidth;      // CLIPBDWIDTH
    uint32_t clipbdHeight;     // CLIPBDHEIGHT
    IStr* newsDate;            // NEWSDATE
    IStr* uiStyleName;         // UISTYLENAME
    uint32_t textHeight;       // TEXTHEIGHT
};

struct MSGS_SessionSTime2Time {
    const uint32_t* value;  // tenths of a second since the start
    uint64_t* out;          // 100-ns ticks
};

// Makes the session manager, stores it in gp slot 18 and returns it.
IMObject* MakeSessionMgr();
