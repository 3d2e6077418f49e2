#pragma once
// Interface 0x3a: the window manager (gp slot 3). The core sends it the ids below; the window
// system adds the rest of the interface.

constexpr unsigned int WINMGR_EMBEDDED_PB_ADDED = 0x3a06;  // 0: the built-in pack was registered
