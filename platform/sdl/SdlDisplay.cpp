#include "platform/sdl/SdlDisplay.h"

#include "platform/sdl/X11ErrorTrap.h"
#include "platform/sdl/X11Lib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

SdlDisplay OpenOnThisThread(const SdlLib& lib)
{
    const SdlLib* sdl = &lib;
    // The framework handles its own signals, and a click on an inactive window must still
    // reach the control under it.
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdl->SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Windows show their image through the display's own framebuffer. An accelerated one
    // (a renderer texture) makes SDL destroy and remake each window, already shown and still
    // untitled, at its first present: a flash on the screen at every start.
    sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An X server may send SDL an error from the first event on (its answer to a drag source
    // that went), and Xlib's own handler ends the process: ours comes first (X11ErrorTrap.h).
    const char* x11 = std::getenv("DISPLAY");
    if (x11 && *x11) {
        if (const X11Lib* x = LoadX11())
            InstallX11ErrorHandler(*x);
    }
    if (sdl->SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: cannot open the display: %s\n", sdl->SDL_GetError());
        return {};
    }
    // When no display answers, SDL falls back on drivers that show nothing ("offscreen",
    // "dummy"): the program would then run with no window anyone can see or close. Those are
    // taken only when asked for by name.
    const char* driver = sdl->SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && std::strcmp(asked, driver) == 0)) {
        std::fprintf(stderr, "SDL: cannot open the display (DISPLAY \"%s\", WAYLAND_DISPLAY \"%s\")\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "",
                     std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "");
        sdl->SDL_Quit();
        return {};
    }
    uint32_t first = sdl->SDL_RegisterEvents(1);
    if (first == static_cast<uint32_t>(-1)) {
        sdl->SDL_Quit();
        return {};
    }
    return { sdl, first };
}

} // namespace

SdlDisplay OpenSdlDisplay(const SdlLib& sdl)
{
    SdlDisplay display = OpenOnThisThread(sdl);
    // SDL keeps data of its own for each thread that calls it (its error text, for one), which
    // it frees by itself only for threads that it made. The thread that opens the display ends
    // with the opening.
    sdl.SDL_TLSCleanup();
    return display;
}

} // namespace platform
