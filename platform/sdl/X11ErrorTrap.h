#pragma once
// X errors of the whole process go to one handler, whatever display and thread they come from;
// Xlib's own prints the error and ends the process. A protocol error is the server refusing one
// request, and the requests that fail are mostly not ours to prevent: other programs' windows
// may vanish at any time (a drag source, a clipboard requestor), and a message from another
// program may name a window, an atom or a property that never existed, on purpose. So no
// protocol error ends this process:
//  - the clipboard's own connection ignores every error (IgnoreX11Errors);
//  - a call that names something another program gave runs inside an X11ErrorTrap, which tells
//    whether the server refused it, or, when that makes no difference, inside an
//    X11ErrorsIgnored, which costs no wait for the server;
//  - any other error (SDL answering a drag source that went, say) is reported on standard
//    error, a line at most every second, and ignored.
// Losing a connection is another matter: Xlib cannot go on with it, and the default handler's
// exit runs exit handlers that may wait on that connection for ever. The process ends at once
// (status 1) with a line on standard error.
//
// The handlers are installed before SDL opens its display (platform/sdl/SdlDisplay.h), so that
// no error of SDL's reaches Xlib's own handler, whatever the program has used so far. SDL puts
// a handler of its own in front, which passes every error on to the one it found.

#include "platform/sdl/X11Lib.h"

namespace platform {

// Installs both handlers once (any thread; later calls do nothing).
void InstallX11ErrorHandler(const X11Lib& x);
// Every error on display is ignored from now on (null: none is).
void IgnoreX11Errors(Display* display);

// Errors on display made by this thread while the trap lives are caught. Traps nest.
class X11ErrorTrap {
public:
    X11ErrorTrap(const X11Lib& x, Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request made so far (XSync), so that the
    // errors of calls without a reply have come too; true when any came since the trap was set.
    bool Failed();

private:
    friend int OnXError(Display* display, XErrorEvent* error);

    const X11Lib& m_x;
    Display* m_display;
    X11ErrorTrap* m_outer;
    bool m_failed = false;
};

// The errors of the requests made on display while it lives are ignored without a word, and
// without waiting for the server: for a request whose failure changes nothing here, such as a
// message to a window that another program named and that may be gone. The requests are known
// by their numbers, so the errors may come later, on any thread.
class X11ErrorsIgnored {
public:
    X11ErrorsIgnored(const X11Lib& x, Display* display);
    ~X11ErrorsIgnored();
    X11ErrorsIgnored(const X11ErrorsIgnored&) = delete;
    X11ErrorsIgnored& operator=(const X11ErrorsIgnored&) = delete;

private:
    friend int OnXError(Display* display, XErrorEvent* error);

    const X11Lib& m_x;
    Display* m_display;
    unsigned long m_first;     // the number of its first request
    X11ErrorsIgnored* m_outer; // the thread's one open before it
};

} // namespace platform
