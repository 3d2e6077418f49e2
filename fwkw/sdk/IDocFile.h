#pragma once
// Interface 0x67: documents. A window asks its document before it closes.

constexpr unsigned int DOC_6703 = 0x6703;          // -> wide text added to a new name without a file type (".txt"), or 0
constexpr unsigned int DOC_ASK_CLOSING = 0x673c;  // -> non-zero refuses the close
