#pragma once
// Drags from other X clients over our windows. SDL2 takes part in the drag-and-drop protocol
// (XDND) only to receive the drop, as text or file names; it reports neither that a drag came
// over a window nor where it went, and never asks for HTML. With SDL's window-manager events
// on (SDL_SYSWMEVENT), the X events it reads come to us too: the protocol's enter, position and
// leave messages are turned into notices for the window they were sent to, and when the source
// offers "text/html" that is asked for at the drop as well. The HTML comes as a drop of its
// own, beside the one SDL reports.
//
// The HTML must be asked for before SDL tells the source that the drop is finished, which it
// does as soon as its own data came, often within the same read of the X queue: a source may
// let its data go then. So Watch sees each event as SDL reads it (an SDL event watch), before
// SDL answers it, and asks at once; Take sees it in the order of SDL's queue.
//
// The messages come from other programs and may name windows, atoms and properties that do
// not exist, or offer types without end. SDL's own answers to enter and position trust them,
// so those two are held back from SDL (platform/sdl/XdndHold.h) and come here first: a
// position is answered here as SDL would, and an enter is given back to SDL with only the
// types SDL takes, found in the first 256 the source offers and never looked up. Every request
// that names something a message gave (the source's window, the property of an answer) is made
// inside an X11ErrorTrap, and the HTML is asked for only for a drop on one of our own windows
// (the requestor).
//
// The drop's own data, which SDL asks for in the type it took at the enter, is held back from
// SDL as well: the tracker reads it, DROP_DATA_LIMIT bytes at most (the limit of the HTML too),
// makes the drop's items (platform/sdl/DropData.h) and tells the source that the drop is
// finished: accepted, as a copy, when it made items; not accepted when the source refused, sent
// too much or data of another kind, or was not the one that entered last. A source may answer
// in pieces (INCR, as GTK does with anything over 256 KiB): they are read as they come, each
// within INCR_STEP_TIME and all within DROP_INCR_TIME, the same limit for the whole.
//
// A position is answered with one message and no wait for the server, since a drag sends
// hundreds a second; the answers to positions read together go out together, and the errors of
// an answer (a source that went) are ignored (X11ErrorsIgnored).
//
// Under Wayland (or when libX11 cannot be loaded) nothing is reported.

#include "platform/Window.h"
#include "platform/sdl/SdlLib.h"
#include "platform/sdl/SelectionIncr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// How long an answer in pieces may take as a whole.
inline constexpr double DROP_INCR_TIME = 20;

class XdndTracker {
public:
    // ours tells whether an X window is one of this process's windows; now is the time in
    // seconds on a steady clock (by default the system's).
    explicit XdndTracker(std::function<bool(unsigned long)> ours, std::function<double()> now = {});

    struct Notice {
        EventKind kind;         // DragEnter, DragMove, DragLeave, or Drop
        unsigned long xwindow;  // the X window it is for
        int32_t rootX, rootY;   // on the screen
        std::string html;       // of a Drop with HTML, UTF-8
        bool data = false;      // a Drop with the data SDL asked for: items (maybe none)
        std::vector<DropItem> items {};
    };

    // Holds back the drag messages of the display of window (one of ours) from SDL; called
    // for each window as it is made, before SDL reads an event for it (loop thread).
    void Hold(const SDL_SysWMinfo& window);
    // One X event as SDL reads it, before SDL handles it (loop thread).
    void Watch(const SDL_SysWMmsg& msg);
    // The same event from SDL's queue; what our windows must hear of it is added to out.
    void Take(const SDL_SysWMmsg& msg, std::vector<Notice>& out);
    // Gives up the answers in pieces whose time ran out (the drop they were for is then
    // empty, in out); called on every turn of the loop.
    void Expire(std::vector<Notice>& out);
    // Where the last drop on the X window was made, on the screen; false when none is known.
    bool DropPoint(unsigned long xwindow, int32_t& rootX, int32_t& rootY) const;

private:
#if defined(SDL_VIDEO_DRIVER_X11)
    // The client message or selection notice that e is, with the atoms of its display; null
    // for any other event.
    const XEvent* Dnd(const SDL_SysWMmsg& msg);
    bool Atoms(Display* display);
    // The types an enter offers, as far as TYPE_LIMIT.
    std::vector<Atom> Offered(const XClientMessageEvent& enter);
    void OnHeldEnter(const XClientMessageEvent& enter);
    void OnHeldPosition(const XClientMessageEvent& position);
    void AskHtml(const XClientMessageEvent& drop);
    void OnClientMessage(const XClientMessageEvent& m, std::vector<Notice>& out);
    void OnSelection(const XSelectionEvent& s, std::vector<Notice>& out);
    void OnDropData(const XSelectionEvent& s, std::vector<Notice>& out);
    void OnPiece(const XPropertyEvent& p, std::vector<Notice>& out);

    // An answer that comes in pieces, into a property of one of our windows.
    struct Incoming {
        Display* display;
        unsigned long window;
        Atom property;
        bool html;            // the HTML, else the drop's own data
        bool uriList;         // that data is a URI list
        unsigned long source; // the drop's source, told when its data is in
        IncrReceiver receiver;
        double stepUntil;     // the next piece must come by then
        double until;         // and the last
    };
    enum class Answer {
        Whole,  // the bytes are the answer
        Pieces, // the answer comes in pieces: the first is asked for
        Nothing, // no answer to take (said on standard error when it was too large)
    };
    // The answer or piece in window's property (SDL asks for the drop's own data in PRIMARY,
    // the tracker for HTML in a property of its own), taken as text and deleted: at most limit
    // bytes. INCR is a first answer's word only (pieces false).
    Answer TakeAnswer(Display* display, unsigned long window, Atom property, size_t limit, bool pieces,
        std::string& bytes);
    // The drop's own data, the whole of it: its items go to out, and the source hears the end.
    void DropData(Display* display, unsigned long window, unsigned long source, bool uriList,
        const std::string* bytes, std::vector<Notice>& out);
    // The whole HTML of a drop on window.
    void DropHtml(unsigned long window, const std::string& bytes, std::vector<Notice>& out);
    // Ends an answer in pieces: with its bytes, or none when it failed.
    void EndIncoming(Incoming incoming, const std::string* bytes, std::vector<Notice>& out);
    // Tells the drop's source that the drop on window is finished: accepted as a copy, or not.
    void Finish(Display* display, unsigned long window, unsigned long source, bool accepted);

    Display* m_display = nullptr; // the atoms below are its
    Atom m_enter = 0, m_position = 0, m_leave = 0, m_drop = 0, m_typeList = 0, m_selection = 0;
    Atom m_html = 0, m_property = 0, m_incr = 0;
    Atom m_heldEnter = 0, m_heldPosition = 0, m_status = 0, m_copy = 0, m_finished = 0;
    Atom m_heldUriList = 0, m_heldText = 0; // the held notices of a drop's data
    Atom m_sdlTypes[2] = {}; // the types SDL takes a drop as
    Display* m_holding = nullptr; // the display whose drag messages are held back from SDL
    std::vector<Incoming> m_incoming;
#endif
    std::function<bool(unsigned long)> m_ours;
    std::function<double()> m_now;
    unsigned long m_over = 0;     // the window the drag is over
    bool m_entered = false;       // it was told so
    bool m_offersHtml = false;    // the drag that Watch saw enter
    unsigned long m_sdlEntered = 0; // the window SDL was last given an enter for
    bool m_sdlTakes = false;        // with a type it takes
    unsigned long m_enteredSource = 0; // the source of the last enter on one of our windows
    int32_t m_x = 0, m_y = 0;     // the drag's last point
    unsigned long m_dropped = 0;  // the window of the last drop, at m_dropX, m_dropY
    int32_t m_dropX = 0, m_dropY = 0;
    unsigned long m_htmlAsked = 0; // the window that waits for the HTML of its drop
    unsigned long m_dataAsked = 0;  // the window whose drop SDL asked the data of
    unsigned long m_dataSource = 0; // from that drop's source
    bool m_dataFromEntered = false; // which is the one that entered
};

} // namespace platform
