#pragma once
// The drawing script of `gfxprobe draw`: one drawing request per line, sent to a drawing
// context. The syntax is described in tools/README.md.

#include "fwkw/sdk/IDraw.h"

#include <string>

// Runs every line of the script against the context. On the first bad line it stops and
// returns false with "line N: reason" in error; the lines before it have been drawn.
bool RunDrawScript(IMObject* dc, const std::string& script, std::string* error);
