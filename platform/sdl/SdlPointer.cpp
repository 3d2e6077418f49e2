/*
 * Asks the X server over SDL's own connection first; whichever step fails, SDL's global mouse
 * state fills the result instead.
 */
#include "platform/sdl/SdlPointer.h"

#include "platform/sdl/X11Lib.h"

namespace platform {

bool PointerOnScreen(const SdlLib& sdl, SDL_Window* window, int* x, int* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version and fails when it is unset.
    SDL_VERSION(&info.version);
    if (window && sdl.SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        if (const X11Lib* xlib = LoadX11()) {
            Window root, child;
            int rootX, rootY, winX, winY;
            unsigned int mask;
            // False when the pointer is on another X screen than the window.
            if (xlib->XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX,
                    &rootY, &winX, &winY, &mask)) {
                *x = rootX;
                *y = rootY;
                return true;
            }
        }
    }
#endif
    (void)window;
    sdl.SDL_GetGlobalMouseState(x, y);
    return true;
}

} // namespace platform
