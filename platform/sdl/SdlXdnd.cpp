#include "platform/sdl/SdlXdnd.h"

#include "platform/sdl/DraggedHtml.h"
#include "platform/sdl/DropData.h"
#include "platform/sdl/X11ErrorTrap.h"
#include "platform/sdl/X11Lib.h"
#include "platform/sdl/XdndHold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform {

namespace {

// The most types read from a source's type list (a source offers a few dozen). The list is
// read on the loop's thread at every enter.
constexpr long TYPE_LIMIT = 256;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double STEP_SECONDS = std::chrono::duration<double>(INCR_STEP_TIME).count();

void SayOverLimit()
{
    std::fprintf(stderr, "Drop: the data offered is over the %zu MiB a drop takes; nothing is dropped\n",
        DROP_DATA_LIMIT >> 20);
}

} // namespace

XdndTracker::XdndTracker(std::function<bool(unsigned long)> ours, std::function<double()> now)
    : m_ours(std::move(ours))
    , m_now(now ? std::move(now) : std::function<double()>(SteadySeconds))
{
}

bool XdndTracker::DropPoint(unsigned long xwindow, int32_t& rootX, int32_t& rootY) const
{
    if (!xwindow || xwindow != m_dropped)
        return false;
    rootX = m_dropX;
    rootY = m_dropY;
    return true;
}

#if defined(SDL_VIDEO_DRIVER_X11)

const XEvent* XdndTracker::Dnd(const SDL_SysWMmsg& msg)
{
    if (msg.subsystem != SDL_SYSWM_X11)
        return nullptr;
    const XEvent& e = msg.msg.x11.event;
    // Most of what comes by is pointer moves and drawing: libX11 is not asked about those.
    // Property changes matter only while an answer comes in pieces.
    if (e.type != ClientMessage && e.type != SelectionNotify && (e.type != PropertyNotify || m_incoming.empty()))
        return nullptr;
    return Atoms(e.xany.display) ? &e : nullptr;
}

void XdndTracker::Hold(const SDL_SysWMinfo& window)
{
    if (window.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = window.info.x11.display;
    if (display == m_holding || !Atoms(display))
        return;
    HoldXdndMessages(*LoadX11(), display,
        { m_enter, m_position, m_heldEnter, m_heldPosition, m_sdlTypes[0], m_sdlTypes[1], m_heldUriList, m_heldText });
    m_holding = display;
}

void XdndTracker::Watch(const SDL_SysWMmsg& msg)
{
    const XEvent* e = Dnd(msg);
    if (!e || e->type != ClientMessage)
        return;
    const XClientMessageEvent& m = e->xclient;
    if (m.message_type == m_heldEnter) {
        OnHeldEnter(m);
    } else if (m.message_type == m_heldPosition) {
        OnHeldPosition(m);
    } else if (m.message_type == m_leave) {
        m_offersHtml = false;
    } else if (m.message_type == m_drop && m_ours(m.window)) {
        // SDL asks for the data in the type it took at the enter; the answer is held for
        // OnDropData.
        const auto source = static_cast<unsigned long>(m.data.l[0]);
        if (m.window == m_sdlEntered && m_sdlTakes) {
            m_dataAsked = m.window;
            m_dataSource = source;
            m_dataFromEntered = source == m_enteredSource;
        }
        if (std::exchange(m_offersHtml, false) && source == m_enteredSource)
            AskHtml(m);
    } else if (m.message_type == m_drop) {
        m_offersHtml = false;
    }
}

void XdndTracker::AskHtml(const XClientMessageEvent& drop)
{
    // Asked before SDL asks for its own type: the source answers both before it is told that
    // the drop is finished (OnDropData). The drop is on one of our windows, the requestor.
    const X11Lib* x = LoadX11();
    X11ErrorTrap trap(*x, drop.display);
    x->XConvertSelection(
        drop.display, m_selection, m_html, m_property, drop.window, static_cast<Time>(drop.data.l[2]));
    if (!trap.Failed())
        m_htmlAsked = drop.window;
}

void XdndTracker::Take(const SDL_SysWMmsg& msg, std::vector<Notice>& out)
{
    const XEvent* e = Dnd(msg);
    if (e && e->type == ClientMessage)
        OnClientMessage(e->xclient, out);
    else if (e && e->type == PropertyNotify)
        OnPiece(e->xproperty, out);
    else if (e && (e->xselection.target == m_heldUriList || e->xselection.target == m_heldText))
        OnDropData(e->xselection, out);
    else if (e)
        OnSelection(e->xselection, out);
}

bool XdndTracker::Atoms(Display* display)
{
    if (display == m_display)
        return true;
    const X11Lib* x = LoadX11();
    if (!x || !display)
        return false;
    m_enter = x->XInternAtom(display, "XdndEnter", False);
    m_position = x->XInternAtom(display, "XdndPosition", False);
    m_leave = x->XInternAtom(display, "XdndLeave", False);
    m_drop = x->XInternAtom(display, "XdndDrop", False);
    m_typeList = x->XInternAtom(display, "XdndTypeList", False);
    m_selection = x->XInternAtom(display, "XdndSelection", False);
    m_html = x->XInternAtom(display, "text/html", False);
    // What SDL 2 takes a drop as: it accepts a drag that offers one of these (and no other).
    m_sdlTypes[0] = x->XInternAtom(display, "text/uri-list", False);
    m_sdlTypes[1] = x->XInternAtom(display, "text/plain", False);
    m_status = x->XInternAtom(display, "XdndStatus", False);
    m_copy = x->XInternAtom(display, "XdndActionCopy", False);
    m_finished = x->XInternAtom(display, "XdndFinished", False);
    // The held messages' names (XdndHold.h), which SDL does not know.
    m_heldEnter = x->XInternAtom(display, "FWK_XDND_ENTER", False);
    m_heldPosition = x->XInternAtom(display, "FWK_XDND_POSITION", False);
    m_heldUriList = x->XInternAtom(display, "FWK_XDND_URI_LIST", False);
    m_heldText = x->XInternAtom(display, "FWK_XDND_TEXT", False);
    // Not SDL's: it reads the drop it asked for from the window's PRIMARY property.
    m_property = x->XInternAtom(display, "FWK_DROP_HTML", False);
    m_incr = x->XInternAtom(display, "INCR", False);
    m_display = display;
    return true;
}

std::vector<Atom> XdndTracker::Offered(const XClientMessageEvent& enter)
{
    std::vector<Atom> types;
    // Up to three types come in the message; more are listed on the source window.
    if (!(enter.data.l[1] & 1)) {
        for (int i = 2; i < 5; ++i) {
            if (enter.data.l[i] != None)
                types.push_back(static_cast<Atom>(enter.data.l[i]));
        }
        return types;
    }
    // The source window is named by the message: it may not exist.
    const X11Lib* x = LoadX11();
    X11ErrorTrap trap(*x, enter.display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (x->XGetWindowProperty(enter.display, static_cast<Window>(enter.data.l[0]), m_typeList, 0, TYPE_LIMIT,
            False, XA_ATOM, &type, &format, &count, &after, &data) == Success && data && format == 32) {
        // Format 32 comes as longs.
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        types.assign(atoms, atoms + std::min<unsigned long>(count, TYPE_LIMIT));
    }
    if (data)
        x->XFree(data);
    return types;
}

void XdndTracker::OnHeldEnter(const XClientMessageEvent& enter)
{
    m_offersHtml = false;
    if (!m_ours(enter.window))
        return; // SDL would pass it by: no drop of ours follows
    std::vector<Atom> offered = Offered(enter);
    m_offersHtml = std::find(offered.begin(), offered.end(), m_html) != offered.end();
    // SDL gets the enter back with the types it takes, in the source's order, in the message:
    // it looks up no other, and reads no list.
    XEvent checked {};
    checked.xclient = enter;
    checked.xclient.message_type = m_enter;
    checked.xclient.data.l[1] = (enter.data.l[1] >> 24 & 0xFF) << 24; // the protocol version alone
    std::vector<Atom> given;
    for (Atom type : offered) {
        bool taken = std::find(std::begin(m_sdlTypes), std::end(m_sdlTypes), type) != std::end(m_sdlTypes);
        if (taken && std::find(given.begin(), given.end(), type) == given.end())
            given.push_back(type);
    }
    for (size_t i = 0; i < 3; ++i)
        checked.xclient.data.l[2 + i] = i < given.size() ? static_cast<long>(given[i]) : None;
    m_sdlEntered = enter.window;
    m_sdlTakes = !given.empty();
    m_enteredSource = static_cast<unsigned long>(enter.data.l[0]);
    // First in the queue, so SDL handles it next, before any message that came after.
    LoadX11()->XPutBackEvent(enter.display, &checked);
}

void XdndTracker::OnHeldPosition(const XClientMessageEvent& position)
{
    if (!m_ours(position.window))
        return; // SDL answers only for its windows
    // SDL's answer: this window accepts a copy of the drop when SDL took a type at its enter,
    // and asks for no more positions (an empty rectangle). Sent to the window the message
    // names, which may not exist.
    XEvent status {};
    XClientMessageEvent& m = status.xclient;
    m.type = ClientMessage;
    m.display = position.display;
    m.window = static_cast<Window>(position.data.l[0]);
    m.message_type = m_status;
    m.format = 32;
    m.data.l[0] = static_cast<long>(position.window);
    m.data.l[1] = position.window == m_sdlEntered && m_sdlTakes;
    m.data.l[4] = static_cast<long>(m_copy);
    const X11Lib* x = LoadX11();
    X11ErrorsIgnored ignored(*x, position.display);
    x->XSendEvent(position.display, m.window, False, NoEventMask, &status);
    // Sent at once, unless more events wait in Xlib's queue: SDL reads those first, and its
    // next look at an empty queue sends every answer at once (a write for each of a stream of
    // positions cost three times as much as the rest of the answer).
    if (!x->XEventsQueued(position.display, QueuedAlready))
        x->XFlush(position.display);
}

void XdndTracker::OnClientMessage(const XClientMessageEvent& m, std::vector<Notice>& out)
{
    const Atom kind = m.message_type;
    const unsigned long w = m.window;
    if (kind == m_enter) {
        if (m_over && m_over != w && m_entered)
            out.push_back({ EventKind::DragLeave, m_over, m_x, m_y, {} });
        m_over = w;
        m_entered = false;
    } else if (kind == m_heldPosition || kind == m_position) {
        // The point comes as x in the high and y in the low 16 bits, on the screen.
        m_x = static_cast<int32_t>((m.data.l[2] >> 16) & 0xFFFF);
        m_y = static_cast<int32_t>(m.data.l[2] & 0xFFFF);
        if (m_over != w) {
            m_over = w;
            m_entered = false;
        }
        out.push_back({ m_entered ? EventKind::DragMove : EventKind::DragEnter, w, m_x, m_y, {} });
        m_entered = true;
    } else if (kind == m_leave || kind == m_drop) {
        if (m_over == w && m_entered)
            out.push_back({ EventKind::DragLeave, w, m_x, m_y, {} });
        if (kind == m_drop) {
            m_dropped = w;
            m_dropX = m_x;
            m_dropY = m_y;
        }
        m_over = 0;
        m_entered = false;
    }
}

void XdndTracker::OnSelection(const XSelectionEvent& s, std::vector<Notice>& out)
{
    if (!m_htmlAsked || s.requestor != m_htmlAsked || s.selection != m_selection || s.target != m_html)
        return;
    m_htmlAsked = 0;
    // The answer is read from the property asked for alone: None is a refusal, and another
    // name (of a property of ours, or of none at all) is the source's word.
    if (s.property != m_property)
        return;
    std::string bytes;
    Answer answer = TakeAnswer(s.display, s.requestor, m_property, DROP_DATA_LIMIT, false, bytes);
    if (answer == Answer::Whole) {
        DropHtml(s.requestor, bytes, out);
    } else if (answer == Answer::Pieces) {
        const double now = m_now();
        m_incoming.push_back({ s.display, s.requestor, m_property, true, false, 0, IncrReceiver(DROP_DATA_LIMIT),
            now + STEP_SECONDS, now + DROP_INCR_TIME });
    }
}

void XdndTracker::OnDropData(const XSelectionEvent& s, std::vector<Notice>& out)
{
    // Only the answer to the request SDL made at a drop on one of our windows is a drop; SDL
    // took any notice for its type.
    if (!m_dataAsked || s.requestor != m_dataAsked || s.selection != m_selection)
        return;
    const unsigned long source = m_dataSource;
    const bool fromEntered = m_dataFromEntered;
    m_dataAsked = m_dataSource = 0;
    const bool uriList = s.target == m_heldUriList;
    // A refusal names no property, and drops nothing; nor does data from a source other than
    // the one whose drag SDL took, which is deleted unread.
    std::string bytes;
    Answer answer = Answer::Nothing;
    if (s.property != None && fromEntered)
        answer = TakeAnswer(s.display, s.requestor, XA_PRIMARY, DROP_DATA_LIMIT, false, bytes);
    else if (s.property != None)
        LoadX11()->XDeleteProperty(s.display, s.requestor, XA_PRIMARY);
    if (answer == Answer::Pieces) {
        // A newer drop's data on the window takes the place of an older one still coming.
        for (auto it = m_incoming.begin(); it != m_incoming.end(); ++it) {
            if (!it->html && it->window == s.requestor) {
                Incoming older = std::move(*it);
                m_incoming.erase(it);
                EndIncoming(std::move(older), nullptr, out);
                break;
            }
        }
        const double now = m_now();
        m_incoming.push_back({ s.display, s.requestor, XA_PRIMARY, false, uriList, source,
            IncrReceiver(DROP_DATA_LIMIT), now + STEP_SECONDS, now + DROP_INCR_TIME });
        return;
    }
    DropData(s.display, s.requestor, source, uriList, answer == Answer::Whole ? &bytes : nullptr, out);
}

void XdndTracker::OnPiece(const XPropertyEvent& p, std::vector<Notice>& out)
{
    if (p.state != PropertyNewValue)
        return;
    auto it = std::find_if(m_incoming.begin(), m_incoming.end(),
        [&](const Incoming& i) { return i.window == p.window && i.property == p.atom; });
    if (it == m_incoming.end())
        return;
    // Each piece is taken within what the ones before left of the limit.
    std::string piece;
    const size_t left = DROP_DATA_LIMIT - std::min(DROP_DATA_LIMIT, it->receiver.Size());
    Answer answer = TakeAnswer(p.display, p.window, p.atom, left, true, piece);
    bool added = answer == Answer::Whole
        && it->receiver.Add(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    if (added && !it->receiver.Done()) {
        it->stepUntil = std::min(m_now() + STEP_SECONDS, it->until);
        return;
    }
    Incoming incoming = std::move(*it);
    m_incoming.erase(it);
    if (!added) {
        EndIncoming(std::move(incoming), nullptr, out);
        return;
    }
    std::vector<uint8_t> whole = incoming.receiver.Take();
    std::string bytes(whole.begin(), whole.end());
    EndIncoming(std::move(incoming), &bytes, out);
}

void XdndTracker::Expire(std::vector<Notice>& out)
{
    if (m_incoming.empty())
        return;
    const double now = m_now();
    for (auto it = m_incoming.begin(); it != m_incoming.end();) {
        if (now < it->stepUntil) {
            ++it;
            continue;
        }
        const char* what = it->html ? "HTML" : "data";
        if (now < it->until)
            std::fprintf(stderr, "Drop: the source sent no piece of its %s within %.0f s; nothing is dropped\n",
                what, STEP_SECONDS);
        else
            std::fprintf(stderr, "Drop: the source did not send all its %s within %.0f s; nothing is dropped\n",
                what, DROP_INCR_TIME);
        Incoming incoming = std::move(*it);
        it = m_incoming.erase(it);
        // The window may have gone meanwhile.
        const X11Lib* x = LoadX11();
        X11ErrorsIgnored ignored(*x, incoming.display);
        x->XDeleteProperty(incoming.display, incoming.window, incoming.property);
        EndIncoming(std::move(incoming), nullptr, out);
    }
}

void XdndTracker::EndIncoming(Incoming incoming, const std::string* bytes, std::vector<Notice>& out)
{
    if (!incoming.html)
        DropData(incoming.display, incoming.window, incoming.source, incoming.uriList, bytes, out);
    else if (bytes)
        DropHtml(incoming.window, *bytes, out);
}

void XdndTracker::DropData(Display* display, unsigned long window, unsigned long source, bool uriList,
    const std::string* bytes, std::vector<Notice>& out)
{
    Notice drop { EventKind::Drop, window, m_dropX, m_dropY, {} };
    drop.data = true;
    if (bytes)
        drop.items = DropItemsFromData(*bytes, uriList);
    const bool accepted = !drop.items.empty();
    out.push_back(std::move(drop));
    Finish(display, window, source, accepted);
}

void XdndTracker::DropHtml(unsigned long window, const std::string& bytes, std::vector<Notice>& out)
{
    if (bytes.empty())
        return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    out.push_back({ EventKind::Drop, window, m_dropX, m_dropY, DraggedHtmlAsUtf8(data, bytes.size()) });
}

XdndTracker::Answer XdndTracker::TakeAnswer(
    Display* display, unsigned long window, Atom property, size_t limit, bool pieces, std::string& bytes)
{
    const X11Lib* x = LoadX11();
    X11ErrorTrap trap(*x, display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, size = 0;
    unsigned char* data = nullptr;
    // Its size first (what is left after none of it), so that data over the limit is not
    // moved at all; then the data, deleted as it is read when read whole. The source may add
    // to it in between.
    bool read = x->XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                    &count, &size, &data) == Success;
    if (data)
        x->XFree(std::exchange(data, nullptr));
    if (read && type == m_incr && !pieces) {
        // In pieces: the size announced (at least that much) first. Deleting the property
        // asks for the first piece; a source whose size is too large is not asked.
        read = x->XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format,
                   &count, &size, &data) == Success && data && format == 32 && count == 1;
        const long announced = read ? *reinterpret_cast<const long*>(data) : 0;
        if (data)
            x->XFree(data);
        if (read && announced >= 0 && static_cast<unsigned long>(announced) <= DROP_DATA_LIMIT) {
            x->XDeleteProperty(display, window, property);
            return Answer::Pieces;
        }
        if (read)
            SayOverLimit();
        return Answer::Nothing;
    }
    unsigned long after = 0;
    if (read && size <= limit) {
        read = x->XGetWindowProperty(display, window, property, 0, static_cast<long>((limit + 3) / 4), True,
                   AnyPropertyType, &type, &format, &count, &after, &data) == Success;
    }
    if (read && (size > limit || after > 0)) {
        x->XDeleteProperty(display, window, property);
        SayOverLimit();
        read = false;
    }
    if (read && data && format == 8)
        bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        x->XFree(data);
    return read && format == 8 ? Answer::Whole : Answer::Nothing;
}

void XdndTracker::Finish(Display* display, unsigned long window, unsigned long source, bool accepted)
{
    XEvent finished {};
    XClientMessageEvent& m = finished.xclient;
    m.type = ClientMessage;
    m.display = display;
    m.window = source;
    m.message_type = m_finished;
    m.format = 32;
    m.data.l[0] = static_cast<long>(window);
    m.data.l[1] = accepted ? 1 : 0;
    m.data.l[2] = accepted ? static_cast<long>(m_copy) : static_cast<long>(None);
    // The source is named by the drop message: it may be gone.
    const X11Lib* x = LoadX11();
    X11ErrorsIgnored ignored(*x, display);
    x->XSendEvent(display, source, False, NoEventMask, &finished);
    x->XFlush(display);
}

#else

void XdndTracker::Hold(const SDL_SysWMinfo&)
{
}

void XdndTracker::Watch(const SDL_SysWMmsg&)
{
}

void XdndTracker::Take(const SDL_SysWMmsg&, std::vector<Notice>&)
{
}

void XdndTracker::Expire(std::vector<Notice>&)
{
}

#endif

} // namespace platform
