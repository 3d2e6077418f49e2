#pragma once
// SDL2 answers two messages of the drag-and-drop protocol (XDND) from other programs by itself,
// as it reads them, trusting what they say: for an enter it asks the server the name of every
// type offered, in the message or in the source's type list however long (an atom that does
// not exist ends the process; 300,000 types freeze the window for 15 s), and it answers a
// position at the window that the message names, which may not exist. Neither can be checked
// in SDL's event watch, which sees a copy of the event as SDL handles it. So they are held
// back: as Xlib reads an enter or a position on SDL's display from the server, the message
// gets a name of our own, which SDL passes by. XdndTracker (platform/sdl/SdlXdnd.h) sees it in
// the watch, answers the position and hands SDL a checked copy of the enter.
//
// The answer to SDL's request for a drop's data (a selection notice for text/uri-list or
// text/plain) is held back too: SDL would read the property it names however large, and make
// one event of each line (a source that answers with 64 MiB of short lines froze the window
// 9 s and took 1 GiB). XdndTracker reads the data with a limit and makes the drop instead.

#include "platform/sdl/X11Lib.h"

namespace platform {

struct XdndHeldNames {
    Atom enter, position;         // the protocol's
    Atom heldEnter, heldPosition; // what they become
    Atom uriList, text;           // the targets of the data SDL asks for at a drop
    Atom heldUriList, heldText;   // what a selection notice for them names instead
};

// From now on enters, positions and notices of drop data that Xlib reads on display are
// renamed, and those already read and waiting in its queue are renamed now. Called on the thread that reads display's
// events, when the display is opened (again for the same display changes nothing).
void HoldXdndMessages(const X11Lib& x, Display* display, const XdndHeldNames& names);

} // namespace platform
