#pragma once
// ctlprobe's commands for the data grid, played in order with the other script lines:
//
//   cell ID R C "text"   sets the text of cell (R, C) of grid ID
//   cells ID             one line per cell of grid ID, rows in order:
//                        "row col left,top,right,bottom flags "text"" (flags in hex)
//
// The grid's notifications are logged as "id 0x44c8 row col" and "id 0x44c9 row col x y".
//
// A line naming no grid, or that does not read, fails the run.

#include "fwkc/sdk/IMObject.h"

#include <cstdio>
#include <string>

namespace GridCommands {

// Plays the script: the lines above here, every other line through the list commands and the
// event script. 0, or EventScript::FAILED when a line failed (its failure printed to out).
int Play(const std::string& script, IMObject* window, std::FILE* out);

// Logs a grid's notification, whose packet starts with the grid rather than an id:
// "id 0x44c8 row col" and "id 0x44c9 row col x y". False for every other notification.
bool Log(unsigned int msg, const void* param, std::FILE* out);

} // namespace GridCommands
