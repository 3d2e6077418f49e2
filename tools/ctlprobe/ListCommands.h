#pragma once
// ctlprobe's commands for controls that hold items (list box, tree lists, combo box), played in
// order with the event-script lines around them:
//
//   add ID "text" DATA [LEVEL OPEN]   adds an item: LI_ADD_ITEM to a list box, TREE_ADD_ITEM
//                                     (no icon) to a tree or combo; then repaints it
//   send ID MSG [N ...|"text"]       sends MSG (a name such as LI_GET_SEL_ITEM, decimal or 0x...)
//                                     with no parameter, one number,
//                                     a packet of 32-bit words (several numbers) or a wide text;
//                                     prints "= answer" (a text answer quoted)
//   rows ID                           the rows the control painted last: "row index
//                                     left,top,right,bottom "text" selected"
//
// A control is looked for under the probe's window first, then under the other windows from
// the front (an open pop-up). A line naming no control, or that does not read, fails the run.

#include "fwkc/sdk/IMObject.h"

#include <cstdio>
#include <string>

namespace ListCommands {

// Plays the script: the lines above here, every other line through the event script. 0, or
// EventScript::FAILED when a line failed (its failure printed to out).
int Play(const std::string& script, IMObject* window, std::FILE* out);

} // namespace ListCommands
