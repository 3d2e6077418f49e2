#pragma once
// The in-place text edit tool: edits a string of its owner over a rectangle of the owner (the
// data grid lays one over a cell). It is no control: the owner routes its mouse, key, focus and
// paint messages to it while editing, and hears CTL_TEXT_EDITED, CTL_TOOL_END and CTL_CHANGED.

#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IControl.h"

constexpr unsigned int CTL_TOOL_RECT = 0x4114;    // RECT* in the owner's drawing coordinates -> 0
constexpr unsigned int CTL_TOOL_SEL_ALL = 0x4115; // -> 0
constexpr unsigned int CTL_TOOL_END = 0x4124;     // to the owner: MSGS_ToolEnd*, Tab or Return typed

struct MSGS_ToolEnd {
    IMObject* tool;
    uint32_t key;
};

// A tool editing text in place (reference count 1); owner and text are not held.
IMObject* MakeTextEditTool(IControl* owner, IStr* text);
