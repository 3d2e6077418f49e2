#pragma once
// The Xlib functions that the SDL backend calls beside SDL: where the pointer is
// (platform/sdl/SdlPointer.h), drags from other programs (platform/sdl/SdlXdnd.h) and the
// clipboard's selection on a connection of its own (platform/sdl/X11Clipboard.h). Loaded with
// libX11 the first time one is needed (platform/SharedLib.h says why), typed from Xlib's own
// header.

#include "platform/SharedLib.h"

#include <X11/Xlib.h>

// Declared in Xlibint.h, whose macros (min, max) break the C++ code that includes it. The
// function converts events as Xlib reads them from the wire (platform/sdl/XdndHold.h).
struct _xEvent;
typedef struct _xEvent xEvent;
extern "C" Bool (*XESetWireToEvent(Display*, int, Bool (*)(Display*, XEvent*, xEvent*)))(Display*, XEvent*, xEvent*);

#define FWK_X11_FUNCTIONS(X)                                                                       \
    X(XChangeProperty)                                                                             \
    X(XCheckIfEvent)                                                                               \
    X(XCloseDisplay)                                                                               \
    X(XConnectionNumber)                                                                           \
    X(XConvertSelection)                                                                           \
    X(XCreateSimpleWindow)                                                                         \
    X(XDefaultRootWindow)                                                                          \
    X(XDeleteProperty)                                                                             \
    X(XDestroyWindow)                                                                              \
    X(XESetWireToEvent)                                                                            \
    X(XEventsQueued)                                                                               \
    X(XExtendedMaxRequestSize)                                                                     \
    X(XFlush)                                                                                      \
    X(XFree)                                                                                       \
    X(XGetAtomNames)                                                                               \
    X(XGetSelectionOwner)                                                                          \
    X(XGetWindowProperty)                                                                          \
    X(XInternAtom)                                                                                 \
    X(XLastKnownRequestProcessed)                                                                  \
    X(XMaxRequestSize)                                                                             \
    X(XNextRequest)                                                                                \
    X(XNextEvent)                                                                                  \
    X(XOpenDisplay)                                                                                \
    X(XPending)                                                                                    \
    X(XPutBackEvent)                                                                               \
    X(XQueryPointer)                                                                               \
    X(XSelectInput)                                                                                \
    X(XSendEvent)                                                                                  \
    X(XSetErrorHandler)                                                                            \
    X(XSetIOErrorHandler)                                                                          \
    X(XSetSelectionOwner)                                                                          \
    X(XSync)

namespace platform {

struct X11Lib {
    FWK_X11_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when libX11 or one of its
// functions cannot be loaded, which is reported once on standard error. SDL's own answer for
// the pointer is used then, drags are not followed and the clipboard carries text alone
// through SDL.
const X11Lib* LoadX11();

} // namespace platform
