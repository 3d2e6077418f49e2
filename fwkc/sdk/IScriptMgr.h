#pragma once
// Interface 0x61: the keystroke script player (gp slot 6). Menu commands and script files are
// texts whose characters it delivers one by one as SCRIPT_KEY to a receiver: ';' stands for
// Enter, '|' for Escape, ':' and '/' start a comment, quotes and '\' keep characters as they are,
// "^D...;" and "$(LIVE...)" pause the script while the user types. Scripts nest: a pushed script
// plays first. Playing runs on the main thread, posted through the main queue (slot 11).

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int SCRIPT_TEXT = 0x6101;          // wide text -> 0; pushed when not empty
constexpr unsigned int SCRIPT_FILE = 0x6102;          // wide file name -> 1 pushed, 0 not loaded
constexpr unsigned int SCRIPT_ENTER = 0x6103;         // -> 0: Enter to a paused script, else ";"
constexpr unsigned int SCRIPT_RUN = 0x6104;           // -> 0: plays until an end, pause or Escape
constexpr unsigned int SCRIPT_IS_RUNNING = 0x6105;    // -> 1 when a script is current
constexpr unsigned int SCRIPT_KEY = 0x6107;           // character: one played key -> 0
constexpr unsigned int SCRIPT_SET_TARGET = 0x6108;    // object: receiver of the keys -> 0
constexpr unsigned int SCRIPT_STARTED = 0x6109;       // notice to slot 24: a script was pushed
constexpr unsigned int SCRIPT_LINE = 0x610a;          // notice to the application: wide line
constexpr unsigned int SCRIPT_END_LIVE = 0x610c;      // -> 0: the live pause ends
constexpr unsigned int SCRIPT_HOLD_LIVE = 0x610d;     // flag: SCRIPT_END_LIVE is ignored -> 0
constexpr unsigned int SCRIPT_POP = 0x610e;           // -> 0: drops the current script
constexpr unsigned int SCRIPT_POP_ALL = 0x610f;       // -> 0: drops every script
constexpr unsigned int SCRIPT_SET_VAR = 0x6110;       // MSGS_ScriptSetVar* -> 1 existed, else 0
constexpr unsigned int SCRIPT_GET_VAR = 0x6111;       // wide name -> the IStr* or 0
constexpr unsigned int SCRIPT_CLEAR_VARS = 0x6112;    // -> 0
constexpr unsigned int SCRIPT_PARSE_VAR = 0x6113;     // wide "$(name)" -> the wide value or 0
constexpr unsigned int SCRIPT_GET_VAR_TREE = 0x6114;  // -> the INameTree* of the variables
constexpr unsigned int SCRIPT_GOTO_LABEL = 0x6115;    // wide label -> 1 when found, else 0
constexpr unsigned int SCRIPT_SET_RAW = 0x6116;       // flag: comments and '|' are off -> 0

// Scripts that may wait under the current one; a further push is refused.
constexpr uint32_t SCRIPT_MAX_STACK = 63;
// Characters of the line the player gathers for itself, its terminating 0 included; further
// characters of a longer line are dropped.
constexpr uint32_t SCRIPT_LINE_CHARS = 255;
// Label jumps one run may make without reaching a pause or an end; a script that goes on
// jumping is stopped, so a loop with no way out cannot hold the main thread forever.
constexpr uint32_t SCRIPT_MAX_JUMPS_PER_RUN = 10000;

struct MSGS_ScriptSetVar {
    const wchar_t* name;
    const wchar_t* value;  // null: empty
};

// Makes the player, stores it in gp slot 6 and clears slot 89 (the prompt of a live pause).
IMObject* MakeScriptMgr();
