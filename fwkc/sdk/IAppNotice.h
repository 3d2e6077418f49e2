#pragma once
// Interface 0x40: questions and notices to the application. The window manager and the
// keystroke script player of the core both send them, so they live with the core's interfaces.

constexpr unsigned int APP_ASK_ESCAPE_KEY_PRESSED = 0x4000;  // -> non-zero when Escape is pending
constexpr unsigned int APP_START_LIVE_ONLY = 0x400a;         // a keystroke script paused for typing
constexpr unsigned int APP_SCRIPT_STOPPED = 0x400b;          // the keystroke scripts were stopped
