#pragma once
// The Xlib function that asks the X server where the pointer is (platform/sdl/SdlPointer.h),
// loaded with libX11 the first time it is asked (platform/SharedLib.h says why), typed from
// Xlib's own header.

#include "platform/SharedLib.h"

#include <X11/Xlib.h>

#define FWK_X11_FUNCTIONS(X) X(XQueryPointer)

namespace platform {

struct X11Lib {
    FWK_X11_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when libX11 or its function
// cannot be loaded, which is reported once on standard error. SDL's own answer is used then.
const X11Lib* LoadX11();

} // namespace platform
