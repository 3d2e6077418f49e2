#include "platform/sdl/X11Clipboard.h"

#include "platform/ClipTargets.h"
#include "platform/sdl/SelectionIncr.h"
#include "platform/sdl/X11ErrorTrap.h"
#include "platform/sdl/X11Lib.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long another program may take over each step of a transfer (SelectionIncr.h), and over a
// whole fetch for a paste: the paste waits that long, and the thread gives the fetch up at the
// same moment, so that an owner sending slowly holds neither longer.
constexpr auto STEP_TIME = INCR_STEP_TIME;
constexpr auto TAKE_TIME = std::chrono::seconds(20);
// The most that is read from another program for one paste, all its kinds together: they are
// read one after the other, each only within what the ones before left.
constexpr size_t READ_LIMIT = size_t(256) << 20;
// The most targets of another program's list that are looked at: a program offers a few
// dozen; each name is asked of the server.
constexpr long TARGET_LIMIT = 1024;

// One piece-by-piece transfer to a requestor: the next piece is written each time it deletes
// the property.
struct Sending {
    Window requestor;
    Atom property;
    Atom type;
    IncrSender sender;
    Clock::time_point last;
};

// The kinds offered while this process owns the selection, shared with transfers still under
// way after a newer offer.
using Offer = std::vector<std::pair<Atom, std::shared_ptr<const std::vector<uint8_t>>>>;

class X11Clipboard final : public ClipboardMirror {
public:
    X11Clipboard(const X11Lib& x, Display* display, int wake[2])
        : m_x(x)
        , m_display(display)
    {
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
        Window root = m_x.XDefaultRootWindow(m_display);
        m_window = m_x.XCreateSimpleWindow(m_display, root, -10, -10, 1, 1, 0, 0, 0);
        m_x.XSelectInput(m_display, m_window, PropertyChangeMask);
        m_clipboard = Intern("CLIPBOARD");
        m_targets = Intern("TARGETS");
        m_timestamp = Intern("TIMESTAMP");
        m_incr = Intern("INCR");
        m_incoming = Intern("QOLM_CLIPBOARD_IN");
        m_timeProperty = Intern("QOLM_CLIPBOARD_TIME");
        long most = m_x.XExtendedMaxRequestSize(m_display);
        if (most <= 0)
            most = m_x.XMaxRequestSize(m_display);
        m_pieceSize = IncrPieceSize(static_cast<size_t>(most) * 4);
        // Errors here are expected (a requestor's window gone in the middle of a transfer).
        InstallX11ErrorHandler(m_x);
        IgnoreX11Errors(m_display);
        m_thread = std::thread([this] { Run(); });
    }

    ~X11Clipboard() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        Wake();
        m_thread.join();
        m_x.XDestroyWindow(m_display, m_window);
        m_x.XCloseDisplay(m_display);
        IgnoreX11Errors(nullptr);
        close(m_wakeRead);
        close(m_wakeWrite);
    }

    void Put(const std::vector<PasteItem>& items) override
    {
        std::vector<ClipTarget> targets = TargetsForItems(items);
        std::lock_guard lock(m_mutex);
        m_offered = std::move(targets);
        ++m_offerNumber;
        // From now on this process's items are the clipboard's, unless the thread finds that
        // the server refused the selection.
        m_owned = true;
        Wake();
    }

    bool Take(std::vector<PasteItem>& items) override
    {
        std::unique_lock lock(m_mutex);
        if (m_owned || m_stop)
            return false;
        uint64_t asked = ++m_fetchAsked;
        m_fetchDeadline = Clock::now() + TAKE_TIME;
        Wake();
        m_cond.wait_until(lock, m_fetchDeadline, [&] { return m_fetchDone >= asked || m_stop; });
        if (m_owned)
            return false; // this process copied meanwhile: its items are the clipboard's
        // What could not be read in time counts as nothing: another program holds the
        // clipboard, and this process's older items are no longer on it.
        std::vector<ClipTarget> fetched;
        if (m_fetchDone >= asked)
            fetched = std::move(m_fetched);
        m_fetched.clear();
        Clock::time_point deadline = m_fetchDeadline;
        // The items are made without the lock, which the serving thread takes between events,
        // and within the paste's time like the fetch.
        lock.unlock();
        items = ItemsFromTargets(std::move(fetched), deadline);
        return true;
    }

private:
    void Wake()
    {
        char byte = 1;
        [[maybe_unused]] ssize_t n = write(m_wakeWrite, &byte, 1);
    }

    Atom Intern(const std::string& name)
    {
        auto it = m_atoms.find(name);
        if (it != m_atoms.end())
            return it->second;
        Atom atom = m_x.XInternAtom(m_display, name.c_str(), False);
        m_atoms[name] = atom;
        return atom;
    }

    // The name of an atom that Intern made.
    std::string NameOf(Atom atom) const
    {
        for (const auto& [name, a] : m_atoms) {
            if (a == atom)
                return name;
        }
        return {};
    }
    // The names of any atoms, asked of the server all at once; an atom that does not exist
    // has none.
    std::vector<std::string> NamesOf(std::vector<Atom> atoms);

    void Run();
    void Pump();
    void Handle(XEvent& e);
    // Waits for an event that match() accepts, handling the others meanwhile; false at the
    // deadline.
    template <typename Match>
    bool WaitFor(XEvent& e, Clock::time_point deadline, Match match);
    bool WaitReadable(Clock::time_point deadline);

    void Own(uint64_t number, std::vector<ClipTarget> targets);
    Time ServerTime();
    void Serve(const XSelectionRequestEvent& request);
    bool Answer(const XSelectionRequestEvent& request, Atom property);
    void Continue(const XPropertyEvent& e);
    void DropStaleSendings();
    void Unwatch(Window requestor);

    std::vector<ClipTarget> Fetch();
    // The end of the present step of a fetch: STEP_TIME from now, at most the fetch's deadline.
    Clock::time_point StepDeadline() const { return std::min(Clock::now() + STEP_TIME, m_fetchUntil); }
    // A fetch under way ends at once when a newer offer came, or the clipboard is closing.
    bool FetchCancelled();
    bool Convert(Atom target, std::vector<uint8_t>& data, Atom* type, size_t limit);
    bool ReadProperty(Atom* type, int* format, std::vector<uint8_t>& data, size_t limit, bool cut);

    const X11Lib& m_x;
    Display* m_display;
    Window m_window = 0;
    int m_wakeRead = -1, m_wakeWrite = -1;
    Atom m_clipboard = 0, m_targets = 0, m_timestamp = 0, m_incr = 0, m_incoming = 0, m_timeProperty = 0;
    size_t m_pieceSize = 0;
    std::thread m_thread;

    // Shared with the callers, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_stop = false;
    bool m_owned = false;
    std::vector<ClipTarget> m_offered;
    uint64_t m_offerNumber = 0;
    uint64_t m_fetchAsked = 0, m_fetchDone = 0;
    Clock::time_point m_fetchDeadline;
    std::vector<ClipTarget> m_fetched;

    // The thread's own.
    std::map<std::string, Atom> m_atoms;
    uint64_t m_offerTaken = 0;
    Offer m_offer;
    Time m_ownedSince = 0; // 0 while the selection is not ours
    std::vector<Sending> m_sendings;
    bool m_fetching = false;
    Clock::time_point m_fetchUntil;
};

void X11Clipboard::Run()
{
    for (;;) {
        bool fetch = false;
        uint64_t offerNumber = 0, asked = 0;
        std::vector<ClipTarget> offered;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (m_offerNumber != m_offerTaken) {
                offerNumber = m_offerNumber;
                offered = m_offered;
            }
            if (m_fetchAsked != m_fetchDone) {
                fetch = true;
                asked = m_fetchAsked;
                m_fetchUntil = m_fetchDeadline;
            }
        }
        if (offerNumber)
            Own(offerNumber, std::move(offered));
        if (fetch) {
            m_fetching = true;
            std::vector<ClipTarget> fetched = Fetch();
            m_fetching = false;
            // Data that came after the paste gave up on them would only be held until the next.
            if (Clock::now() >= m_fetchUntil)
                fetched.clear();
            std::lock_guard lock(m_mutex);
            m_fetched = std::move(fetched);
            m_fetchDone = asked;
            m_cond.notify_all();
        }
        Pump();
        DropStaleSendings();
        WaitReadable(Clock::now() + std::chrono::seconds(1));
    }
}

void X11Clipboard::Pump()
{
    while (m_x.XPending(m_display)) {
        XEvent e;
        m_x.XNextEvent(m_display, &e);
        Handle(e);
    }
}

// True when the connection or the wake-up pipe has something to read.
bool X11Clipboard::WaitReadable(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd fds[2] = { { m_x.XConnectionNumber(m_display), POLLIN, 0 }, { m_wakeRead, POLLIN, 0 } };
    int n = poll(fds, 2, static_cast<int>(left));
    if (n > 0 && (fds[1].revents & POLLIN)) {
        char bytes[64];
        while (read(m_wakeRead, bytes, sizeof bytes) > 0) {
        }
    }
    return n > 0;
}

template <typename Match>
bool X11Clipboard::WaitFor(XEvent& e, Clock::time_point deadline, Match match)
{
    for (;;) {
        while (m_x.XPending(m_display)) {
            m_x.XNextEvent(m_display, &e);
            if (match(e))
                return true;
            Handle(e);
        }
        if (Clock::now() >= deadline || (m_fetching && FetchCancelled()))
            return false;
        WaitReadable(deadline);
    }
}

void X11Clipboard::Handle(XEvent& e)
{
    switch (e.type) {
    case SelectionRequest:
        Serve(e.xselectionrequest);
        break;
    case SelectionClear:
        // Any program may send a SelectionClear: the server's word on who owns the selection
        // decides.
        if (e.xselectionclear.selection == m_clipboard && e.xselectionclear.window == m_window
            && m_x.XGetSelectionOwner(m_display, m_clipboard) != m_window) {
            m_ownedSince = 0;
            std::lock_guard lock(m_mutex);
            // A newer offer not yet taken will take the selection back.
            if (m_offerNumber == m_offerTaken)
                m_owned = false;
        }
        break;
    case PropertyNotify:
        if (e.xproperty.state == PropertyDelete)
            Continue(e.xproperty);
        break;
    default:
        break;
    }
}

// A server time for taking the selection, as the protocol asks (not CurrentTime): the time of
// an empty change to a property of our window.
Time X11Clipboard::ServerTime()
{
    m_x.XChangeProperty(m_display, m_window, m_timeProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    bool got = WaitFor(e, Clock::now() + STEP_TIME, [&](const XEvent& ev) {
        return ev.type == PropertyNotify && ev.xproperty.window == m_window && ev.xproperty.atom == m_timeProperty;
    });
    return got ? e.xproperty.time : CurrentTime;
}

void X11Clipboard::Own(uint64_t number, std::vector<ClipTarget> targets)
{
    m_offer.clear();
    for (ClipTarget& t : targets)
        m_offer.emplace_back(Intern(t.name), std::make_shared<const std::vector<uint8_t>>(std::move(t.data)));
    Time time = ServerTime();
    m_x.XSetSelectionOwner(m_display, m_clipboard, m_window, time);
    bool owned = m_x.XGetSelectionOwner(m_display, m_clipboard) == m_window;
    m_ownedSince = owned ? (time == CurrentTime ? 1 : time) : 0;
    std::lock_guard lock(m_mutex);
    m_offerTaken = number;
    if (m_offerNumber == number)
        m_owned = owned;
}

bool X11Clipboard::FetchCancelled()
{
    std::lock_guard lock(m_mutex);
    return m_stop || m_offerNumber != m_offerTaken;
}

void X11Clipboard::Serve(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply {};
    reply.type = SelectionNotify;
    reply.display = m_display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Old clients name no property: the target stands for it then.
    Atom property = request.property != None ? request.property : request.target;
    // A request naming our own window as the requestor is refused: the answer would be
    // written to, and the transfer watched on, the window that our own pastes are read on.
    bool ours = request.selection == m_clipboard && m_ownedSince != 0 && request.requestor != m_window
        && (request.time == CurrentTime || m_ownedSince == 1 || request.time >= m_ownedSince);
    if (ours && Answer(request, property))
        reply.property = property;
    XEvent e {};
    e.xselection = reply;
    m_x.XSendEvent(m_display, request.requestor, False, NoEventMask, &e);
}

bool X11Clipboard::Answer(const XSelectionRequestEvent& request, Atom property)
{
    if (request.target == m_targets) {
        std::vector<long> atoms { static_cast<long>(m_targets), static_cast<long>(m_timestamp) };
        for (const auto& [atom, data] : m_offer)
            atoms.push_back(static_cast<long>(atom));
        m_x.XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        return true;
    }
    if (request.target == m_timestamp) {
        long time = static_cast<long>(m_ownedSince);
        m_x.XChangeProperty(m_display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    for (const auto& [atom, data] : m_offer) {
        if (atom != request.target)
            continue;
        if (data->size() <= m_pieceSize) {
            m_x.XChangeProperty(m_display, request.requestor, property, atom, 8, PropModeReplace, data->data(),
                static_cast<int>(data->size()));
            return true;
        }
        // Too large for one request: the requestor is told the size, and each piece follows
        // once it has deleted the property (Continue). The requestor is another program's
        // window, on which this connection selects nothing else: Unwatch takes this back.
        m_x.XSelectInput(m_display, request.requestor, PropertyChangeMask);
        long size = static_cast<long>(data->size());
        m_x.XChangeProperty(m_display, request.requestor, property, m_incr, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&size), 1);
        m_sendings.push_back({ request.requestor, property, atom, IncrSender(data, m_pieceSize), Clock::now() });
        return true;
    }
    return false;
}

void X11Clipboard::Continue(const XPropertyEvent& e)
{
    for (auto it = m_sendings.begin(); it != m_sendings.end(); ++it) {
        if (it->requestor != e.window || it->property != e.atom)
            continue;
        std::span<const uint8_t> piece = it->sender.Next();
        m_x.XChangeProperty(m_display, it->requestor, it->property, it->type, 8, PropModeReplace, piece.data(),
            static_cast<int>(piece.size()));
        it->last = Clock::now();
        if (it->sender.Finished()) {
            Window requestor = it->requestor;
            m_sendings.erase(it);
            Unwatch(requestor);
        }
        return;
    }
}

// Once no transfer to the requestor is left, the property changes that Answer selected on its
// window are no longer listened to.
void X11Clipboard::Unwatch(Window requestor)
{
    for (const Sending& s : m_sendings) {
        if (s.requestor == requestor)
            return;
    }
    m_x.XSelectInput(m_display, requestor, NoEventMask);
}

// A requestor that stopped reading (or whose window is gone) is not waited for any longer.
void X11Clipboard::DropStaleSendings()
{
    auto now = Clock::now();
    std::vector<Window> dropped;
    std::erase_if(m_sendings, [&](const Sending& s) {
        bool stale = now - s.last > 4 * STEP_TIME;
        if (stale)
            dropped.push_back(s.requestor);
        return stale;
    });
    for (Window requestor : dropped)
        Unwatch(requestor);
}

// Reads the incoming property and deletes it. A value of more than limit bytes fails, or, with
// cut, gives its first limit bytes.
bool X11Clipboard::ReadProperty(Atom* type, int* format, std::vector<uint8_t>& data, size_t limit, bool cut)
{
    unsigned char* bytes = nullptr;
    unsigned long count = 0, after = 0;
    // First the size alone, then the value at once, deleted as it is read.
    if (m_x.XGetWindowProperty(m_display, m_window, m_incoming, 0, 0, False, AnyPropertyType, type, format,
            &count, &after, &bytes) != Success)
        return false;
    if (bytes)
        m_x.XFree(bytes);
    if (*type == None || (after > limit && !cut)) {
        m_x.XDeleteProperty(m_display, m_window, m_incoming);
        return false;
    }
    bytes = nullptr;
    size_t wanted = std::min<size_t>(after, limit);
    if (m_x.XGetWindowProperty(m_display, m_window, m_incoming, 0, static_cast<long>((wanted + 3) / 4), True,
            AnyPropertyType, type, format, &count, &after, &bytes) != Success)
        return false;
    if (after > 0)
        m_x.XDeleteProperty(m_display, m_window, m_incoming); // the part past the cut
    // Xlib hands 32-bit items as longs.
    size_t unit = *format == 32 ? sizeof(long) : *format == 16 ? sizeof(short) : 1;
    data.assign(bytes, bytes + count * unit);
    if (bytes)
        m_x.XFree(bytes);
    return true;
}

// Asks the owner for one kind and reads its answer, piece by piece when it sends INCR; at most
// limit bytes of it.
bool X11Clipboard::Convert(Atom target, std::vector<uint8_t>& data, Atom* type, size_t limit)
{
    m_x.XDeleteProperty(m_display, m_window, m_incoming);
    m_x.XConvertSelection(m_display, m_clipboard, target, m_incoming, m_window, CurrentTime);
    XEvent e;
    bool answered = WaitFor(e, StepDeadline(), [&](const XEvent& ev) {
        return ev.type == SelectionNotify && ev.xselection.requestor == m_window
            && ev.xselection.selection == m_clipboard && ev.xselection.target == target;
    });
    if (!answered || e.xselection.property == None)
        return false;
    int format = 0;
    // The target list is cut to its first TARGET_LIMIT atoms.
    bool list = target == m_targets;
    if (!ReadProperty(type, &format, data, list ? TARGET_LIMIT * 4 : limit, list))
        return false;
    if (*type != m_incr)
        return true;
    // Reading the INCR property deleted it, which asks the owner for the first piece.
    IncrReceiver receiver(limit);
    while (!receiver.Done()) {
        bool piece = WaitFor(e, StepDeadline(), [&](const XEvent& ev) {
            return ev.type == PropertyNotify && ev.xproperty.window == m_window && ev.xproperty.atom == m_incoming
                && ev.xproperty.state == PropertyNewValue;
        });
        if (!piece || !ReadProperty(type, &format, data, limit, false) || format != 8)
            return false;
        if (!receiver.Add(data.data(), data.size()))
            return false;
    }
    data = receiver.Take();
    return true;
}

std::vector<std::string> X11Clipboard::NamesOf(std::vector<Atom> atoms)
{
    std::vector<char*> texts(atoms.size(), nullptr);
    if (!atoms.empty())
        m_x.XGetAtomNames(m_display, atoms.data(), static_cast<int>(atoms.size()), texts.data());
    std::vector<std::string> names;
    for (char* text : texts) {
        names.emplace_back(text ? text : "");
        if (text)
            m_x.XFree(text);
    }
    return names;
}

std::vector<ClipTarget> X11Clipboard::Fetch()
{
    Window owner = m_x.XGetSelectionOwner(m_display, m_clipboard);
    if (owner == None)
        return {};
    if (owner == m_window) {
        std::vector<ClipTarget> ours;
        for (const auto& [atom, data] : m_offer)
            ours.push_back({ NameOf(atom), *data });
        return ours;
    }
    std::vector<uint8_t> list;
    Atom type = None;
    if (!Convert(m_targets, list, &type, TARGET_LIMIT * sizeof(long)) || type != XA_ATOM)
        return {};
    std::vector<Atom> atoms(list.size() / sizeof(long));
    for (size_t i = 0; i < atoms.size(); ++i) {
        long atom = 0;
        std::memcpy(&atom, list.data() + i * sizeof(long), sizeof atom);
        atoms[i] = static_cast<Atom>(atom);
    }
    std::vector<ClipTarget> fetched;
    size_t left = READ_LIMIT;
    for (const std::string& name : TargetsToFetch(NamesOf(std::move(atoms)))) {
        ClipTarget t { name, {} };
        if (Convert(Intern(name), t.data, &type, left)) {
            left -= std::min(left, t.data.size());
            fetched.push_back(std::move(t));
        } else if (FetchCancelled() || Clock::now() >= m_fetchUntil) {
            return {};
        }
    }
    return fetched;
}

} // namespace

std::unique_ptr<ClipboardMirror> StartX11Clipboard()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    const X11Lib* x = LoadX11();
    if (!x)
        return nullptr;
    Display* display = x->XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        x->XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<X11Clipboard>(*x, display, wake);
}

} // namespace platform
