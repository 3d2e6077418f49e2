#pragma once
// Interface 0x40: questions and notices between the window manager and the application.

constexpr unsigned int APP_ASK_ESCAPE_KEY_PRESSED = 0x4000;  // -> non-zero when Escape is pending
