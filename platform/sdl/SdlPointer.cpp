#include "platform/sdl/SdlPointer.h"

#include <SDL_syswm.h>

namespace platform {

bool PointerOnScreen(SDL_Window* window, int* x, int* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root, child;
        int rootX, rootY, winX, winY;
        unsigned int mask;
        if (XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                &winX, &winY, &mask)) {
            *x = rootX;
            *y = rootY;
            return true;
        }
    }
#endif
    (void)window;
    SDL_GetGlobalMouseState(x, y);
    return true;
}

} // namespace platform
