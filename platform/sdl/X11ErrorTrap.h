#pragma once
// X errors of the whole process go to one handler, whatever display and thread they come from;
// Xlib's own ends the process. Other programs' windows may vanish at any time (a drag source,
// a clipboard requestor) or be named falsely on purpose, so a request that names one must not
// end this process when the server refuses it:
//  - the clipboard's own connection ignores every error (IgnoreX11Errors);
//  - a call that names another program's window runs inside an X11ErrorTrap, which tells
//    whether the server refused it;
//  - a BadWindow outside a trap on another display (SDL's, which answers drag sources without
//    checking that they still exist) is reported on standard error and ignored;
//  - any other error goes to the handler that was installed before ours.

#include "platform/sdl/X11Lib.h"

namespace platform {

// Installs the handler once (any thread; later calls do nothing).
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

} // namespace platform
