#include "platform/sdl/XdndHold.h"

namespace platform {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The display whose messages are held, and how Xlib made its client messages before. Written
// before the conversion is installed, on the thread that reads the display's events, and read
// by that conversion under the display's lock.
struct Holding {
    Display* display = nullptr;
    XdndHeldNames names {};
    WireToEvent convert = nullptr;
};
Holding g_holding;

void Rename(XEvent& event)
{
    if (event.type != ClientMessage)
        return;
    Atom& type = event.xclient.message_type;
    if (type == g_holding.names.enter)
        type = g_holding.names.heldEnter;
    else if (type == g_holding.names.position)
        type = g_holding.names.heldPosition;
}

Bool Convert(Display* display, XEvent* event, xEvent* wire)
{
    Bool keep = g_holding.convert(display, event, wire);
    if (keep && display == g_holding.display)
        Rename(*event);
    return keep;
}

// Sees each event in the queue in place, and takes none.
Bool RenameQueued(Display*, XEvent* event, XPointer)
{
    Rename(*event);
    return False;
}

} // namespace

void HoldXdndMessages(const X11Lib& x, Display* display, const XdndHeldNames& names)
{
    if (!display)
        return;
    g_holding.display = display;
    g_holding.names = names;
    WireToEvent before = x.XESetWireToEvent(display, ClientMessage, Convert);
    // Installed once more on the same display, the conversion keeps Xlib's own.
    if (before != Convert)
        g_holding.convert = before;
    XEvent unused;
    x.XCheckIfEvent(display, &unused, RenameQueued, nullptr);
}

} // namespace platform
