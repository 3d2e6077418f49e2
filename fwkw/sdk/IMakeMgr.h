#pragma once
// Interface 0x10: the control factory (gp slot 13). It maps the keywords of dialog description
// text and make ids to control factories, and builds a description into a tree of controls.
//
// A description is wide text in lines. "{" in the first column makes the control made last the
// parent of the lines that follow, "}" returns to the previous parent, "//" starts a comment
// line, and every other line begins with a keyword whose factory reads the rest of the line.
// "END" (any case) ends the description; the answer is the first control made.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class IControl;

// A text factory: reads its fields at the cursor, moves it past them and answers the new
// control; null, with the cursor where it was, when a field does not scan.
using CtlTextFactory = IControl* (*)(wchar_t** cursor, IControl** parent);

// Make ids 0x1000 to 0x10FB reach the factory registered under that id: the parameter is the
// factory's cursor (a wchar_t**) and the parent is null; the answer is the factory's.
constexpr unsigned int MAKE_ID_FIRST = 0x1000;
constexpr unsigned int MAKE_ID_LAST = 0x10FB;
constexpr unsigned int MAKE_BUILD = 0x10FC;         // MSGS_MakeBuild* -> first control made, or 0
constexpr unsigned int MAKE_REG_FACTORY = 0x10FD;   // MSGS_MakeRegFactory* -> 0
constexpr unsigned int MAKE_REGISTER = 0x10FF;      // value -> 0; changes nothing

// Ids handed to registrations made with id 0, in turn.
constexpr uint32_t MAKE_ID_FREE_FIRST = 0x1100;

// Builder limits: longer lines and tokens, deeper nesting or an unmatched "}" fail the build.
constexpr uint32_t MAKE_MAX_LINE = 4095;
constexpr uint32_t MAKE_MAX_TOKEN = 511;
constexpr uint32_t MAKE_MAX_PARENTS = 64;  // the given parent and 63 open levels

struct MSGS_MakeBuild {
    IControl* parent;     // parent of the description's top lines, usually null
    const wchar_t* text;
};

struct MSGS_MakeRegFactory {
    uint32_t id;               // make id, or 0 for the next free one
    const wchar_t* keyword;
    CtlTextFactory factory;
};

// Makes the control factory with the built-in keywords and stores it in gp slot 13.
IMObject* MakeMakeMgr();
