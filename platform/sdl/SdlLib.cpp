// The libraries that the SDL backend loads when it is chosen: SDL2 (SdlLib.h), and libX11 when
// SDL opens an X display, for its error handlers and what SDL does not ask the server: where
// the pointer is during a drag, drags from other programs and the clipboard (X11Lib.h).

#include "platform/sdl/SdlLib.h"
#include "platform/sdl/X11Lib.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

void SayCannotLoad(const char* who, const char* soname, const std::string& reason)
{
    std::fprintf(stderr, "%s: cannot load %s: %s\n", who, soname, reason.c_str());
}

} // namespace

const SdlLib* LoadSdl()
{
    return LoadFunctions<SdlLib>(FWK_SDL_SONAME, FWK_LIB_BINDER(SdlLib, FWK_SDL_FUNCTIONS),
        [](const std::string& reason) { SayCannotLoad("SDL", FWK_SDL_SONAME, reason); });
}

const X11Lib* LoadX11()
{
    return LoadFunctions<X11Lib>(FWK_X11_SONAME, FWK_LIB_BINDER(X11Lib, FWK_X11_FUNCTIONS),
        [](const std::string& reason) { SayCannotLoad("X11", FWK_X11_SONAME, reason); });
}

} // namespace platform
