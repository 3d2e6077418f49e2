#pragma once
// Interface 0x43: dialogs. The ids that controls send to the dialog (or container) above them.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int DLG_END = 0x4302;     // result (a control id) -> 0
constexpr unsigned int DLG_REDRAW = 0x430f;
// A file-name dialog's answer, posted to its owner: MSGS_DlgFileName* (IDocMgr.h), or the kind.
constexpr unsigned int DLG_FILE_NAME = 0x4365;
constexpr unsigned int DLG_FILE_CANCEL = 0x4366;
