#pragma once
// Interface 0x63: the resource manager (gp slot 5). It keeps the resources that resource scripts
// define: strings, variables, multi-line texts, images and data, numbered by a 32-bit id whose
// bits 16 to 31 are the block (0 to 255, chosen by a script's XPID line through the extension
// manager) and bits 0 to 15 the item. Scripts come from files, from memory and from the "*.RSC"
// items of every registered pack (it answers PB_ENUM_PACK and PB_ENUM_ITEM of IPackMgr.h).

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int RSCMGR_LOAD_RSC_FILE = 0x6301;      // MSGS_RscLoadFile* -> 1 parsed to END
constexpr unsigned int RSCMGR_LOAD_RSC_MEM = 0x6302;       // UTF-8 text -> 1 parsed to END
constexpr unsigned int RSCMGR_LOAD_RSC_TEXT = 0x6303;      // wide text -> 1 parsed to END
constexpr unsigned int RSCMGR_RSC_ADR = 0x6304;            // resource id -> address, or "*bad rsc*"
constexpr unsigned int RSCMGR_RSC_OBJ = 0x6305;            // resource id -> the object stored, or 0
constexpr unsigned int RSCMGR_MAKE_RSC = 0x6306;           // MSGS_RscMake* -> zeroed resource or 0
constexpr unsigned int RSCMGR_MAKE_STD_RSC_VARS = 0x6307;  // -> 0; makes 700 and 701 of block 0
// Where the last parse stopped: 0 when it reached END, else the number of the line that did not
// parse, or RSC_PARSE_NO_END when the text ended without END. A reader that must have a script
// whole (the installer's package texts) asks it after the parse.
constexpr unsigned int RSCMGR_PARSE_STOP_LINE = 0x6308;    // -> line, 0 or RSC_PARSE_NO_END
constexpr uint32_t RSC_PARSE_NO_END = 0xFFFFFFFF;
// Whether a script (or RSCMGR_MAKE_RSC) defined the item: RSCMGR_RSC_ADR answers an item never
// defined with its block's first resource, which no address comparison can tell from a
// definition, since a script may define any item from 0 to 65535.
constexpr unsigned int RSCMGR_RSC_DEFINED = 0x6309;        // resource id -> 1 defined, else 0

// The largest script text that is parsed from memory or from a pack item (bytes of UTF-8): its
// text decoded holds a 32-bit character for each byte, and all blocks together keep at most
// 64 MiB, which 16 Mi characters of strings fill. A larger pack item is skipped unread, as a
// compressed one is.
constexpr uint32_t RSC_MAX_SCRIPT_BYTES = 16u << 20;

// Full ids 0 and 1 name two buffers of FWK_MAX_PATH characters, not resources: the folder of the
// last script file read, and the first document file name (written by the document manager).
constexpr uint32_t RSC_ID_SCRIPT_FOLDER = 0;
constexpr uint32_t RSC_ID_FIRST_DOC = 1;

struct MSGS_RscLoadFile {
    const wchar_t* name;  // named paths and prefixes allowed
};

struct MSGS_RscMake {
    uint32_t id;
    uint32_t size;  // bytes
};

// Makes the resource manager, stores it in gp slot 5 and reads the scripts of every pack already
// registered with the pack manager (slot 23).
IMObject* MakeRscMgr();
