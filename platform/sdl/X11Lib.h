#pragma once
// The Xlib functions that the SDL backend calls beside SDL: where the pointer is
// (platform/sdl/SdlPointer.h) and drags from other programs (platform/sdl/SdlXdnd.h). Loaded
// with libX11 the first time one is needed (platform/SharedLib.h says why), typed from Xlib's
// own header.

#include "platform/SharedLib.h"

#include <X11/Xlib.h>

#define FWK_X11_FUNCTIONS(X)                                                                       \
    X(XConvertSelection)                                                                           \
    X(XFlush)                                                                                      \
    X(XFree)                                                                                       \
    X(XGetWindowProperty)                                                                          \
    X(XInternAtom)                                                                                 \
    X(XQueryPointer)

namespace platform {

struct X11Lib {
    FWK_X11_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when libX11 or one of its
// functions cannot be loaded, which is reported once on standard error. SDL's own answer for
// the pointer is used then, and drags are not followed.
const X11Lib* LoadX11();

} // namespace platform
