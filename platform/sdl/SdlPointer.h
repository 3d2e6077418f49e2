#pragma once
// Where the pointer is on the screen now, asked of the display server itself.

#include "platform/sdl/SdlLib.h"

namespace platform {

// The pointer's screen position. On X11 the server is asked (XQueryPointer): SDL's own global
// pointer is cached until raw input events report a move, and servers driven by XTest (Xvfb)
// send none, so it goes stale. Elsewhere, or when libX11 cannot be loaded, SDL's answer is
// used. False when neither answers.
bool PointerOnScreen(const SdlLib& sdl, SDL_Window* window, int* x, int* y);

} // namespace platform
