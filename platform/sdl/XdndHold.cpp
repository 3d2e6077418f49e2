#include "platform/sdl/XdndHold.h"

namespace platform {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The display whose messages are held, and how Xlib made its client messages and selection
// notices before. Written before the conversions are installed, on the thread that reads the
// display's events, and read by those conversions under the display's lock.
struct Holding {
    Display* display = nullptr;
    XdndHeldNames names {};
    WireToEvent convertMessage = nullptr;
    WireToEvent convertSelection = nullptr;
};
Holding g_holding;

void Rename(XEvent& event)
{
    const XdndHeldNames& n = g_holding.names;
    if (event.type == ClientMessage) {
        Atom& type = event.xclient.message_type;
        if (type == n.enter)
            type = n.heldEnter;
        else if (type == n.position)
            type = n.heldPosition;
    } else if (event.type == SelectionNotify) {
        // SDL takes any notice for the type it asked for as its drop's data, whatever the
        // selection: every such notice is held.
        Atom& target = event.xselection.target;
        if (target == n.uriList)
            target = n.heldUriList;
        else if (target == n.text)
            target = n.heldText;
    }
}

// Xlib's own conversion of an event from the wire, then the renaming on the held display.
Bool ConvertThenRename(WireToEvent convert, Display* display, XEvent* event, xEvent* wire)
{
    Bool keep = convert(display, event, wire);
    if (keep && display == g_holding.display)
        Rename(*event);
    return keep;
}

Bool ConvertMessage(Display* display, XEvent* event, xEvent* wire)
{
    return ConvertThenRename(g_holding.convertMessage, display, event, wire);
}

Bool ConvertSelection(Display* display, XEvent* event, xEvent* wire)
{
    return ConvertThenRename(g_holding.convertSelection, display, event, wire);
}

// Puts ours in front of Xlib's conversion for events of type, which is kept in saved. Installed
// once more on the same display, it keeps Xlib's own.
void Install(const X11Lib& x, Display* display, int type, WireToEvent ours, WireToEvent& saved)
{
    WireToEvent before = x.XESetWireToEvent(display, type, ours);
    if (before != ours)
        saved = before;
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
    Install(x, display, ClientMessage, ConvertMessage, g_holding.convertMessage);
    Install(x, display, SelectionNotify, ConvertSelection, g_holding.convertSelection);
    XEvent unused;
    x.XCheckIfEvent(display, &unused, RenameQueued, nullptr);
}

} // namespace platform
