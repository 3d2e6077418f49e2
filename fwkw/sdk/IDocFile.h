#pragma once
// Interface 0x67: documents. A window asks its document before it closes.

constexpr unsigned int DOC_ASK_CLOSING = 0x673c;  // -> non-zero refuses the close
