#pragma once
// Opening the display through SDL2, once the library is loaded: SDL's settings for the
// framework, and SDL_Init with its checks. The SDL backend does this on a thread of its own
// while the program starts (platform/Window.h, DisplayWait::Later): SDL_Init spends most of its
// time waiting for the display server's answers.

#include "platform/sdl/SdlLib.h"

#include <cstdint>

namespace platform {

struct SdlDisplay {
    const SdlLib* sdl = nullptr; // null when the display could not be opened
    uint32_t postEvent = 0;      // the event type of the events that PostEvent pushes
};

// Opens the display; the reason is said on standard error when it cannot. Calls no function of
// the framework, so it may run on any thread.
SdlDisplay OpenSdlDisplay(const SdlLib& sdl);

} // namespace platform
