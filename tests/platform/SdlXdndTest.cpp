// Drag messages from another X client, in an X server of the test's own: the tracker's display
// plays SDL's. An enter and a position are held back from SDL as they are read; the tracker
// answers the position as SDL would and gives SDL the enter back with only the types SDL takes,
// in the message, however many the source lists and whatever atoms they are. The drop's data and
// HTML are read whole or in pieces (INCR), within their limit and time, and the source hears the
// drop accepted only when it dropped items.

// GoogleTest comes before Xlib: Xlib defines None as a macro, which would break gtest's own
// struct of that name.
#include <gtest/gtest.h>

#include "platform/sdl/DropData.h"
#include "platform/sdl/SdlXdnd.h"
#include "platform/sdl/X11Lib.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/OwnXServer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using namespace platform;

constexpr long NO_ATOM = 0x10000000; // far above any atom the server has made

class SdlXdndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWK_NEED_PROGRAM("Xvfb");
        ASSERT_TRUE(m_server.Started()) << "Xvfb did not start";
        x = LoadX11();
        ASSERT_NE(x, nullptr);
        ours = x->XOpenDisplay(nullptr);
        source = x->XOpenDisplay(nullptr);
        ASSERT_TRUE(ours && source);
        target = x->XCreateSimpleWindow(ours, x->XDefaultRootWindow(ours), 0, 0, 10, 10, 0, 0, 0);
        dragger = x->XCreateSimpleWindow(source, x->XDefaultRootWindow(source), 0, 0, 1, 1, 0, 0, 0);
        x->XSync(ours, False);
        x->XSync(source, False);
    }

    void TearDown() override
    {
        if (source)
            x->XCloseDisplay(source);
        if (ours)
            x->XCloseDisplay(ours);
    }

    Atom Intern(const char* name) { return x->XInternAtom(source, name, False); }

    void Send(const char* type, long l0, long l1, long l2, long l3, long l4)
    {
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = Intern(type);
        e.xclient.format = 32;
        long data[5] = { l0, l1, l2, l3, l4 };
        for (int i = 0; i < 5; ++i)
            e.xclient.data.l[i] = data[i];
        x->XSendEvent(source, target, False, NoEventMask, &e);
        x->XSync(source, False);
    }

    // The next event on our display, as SDL reads it; the tracker watches it, and takes it
    // from SDL's queue, adding what our windows hear of it to notices.
    XEvent ReadEvent()
    {
        XEvent e {};
        x->XNextEvent(ours, &e);
        SDL_SysWMmsg msg {};
        msg.subsystem = SDL_SYSWM_X11;
        msg.msg.x11.event = e;
        tracker.Watch(msg);
        tracker.Take(msg, notices);
        return e;
    }
    XClientMessageEvent Read() { return ReadEvent().xclient; }

    // The source writes data to our window's property (by default PRIMARY, where SDL asked for
    // the drop's data) as type.
    void Write(const std::string& data, const char* type = "text/uri-list", Atom property = XA_PRIMARY)
    {
        // In pieces: one request carries at most 16 MiB.
        const size_t piece = size_t { 1 } << 20;
        for (size_t at = 0; at == 0 || at < data.size(); at += piece)
            x->XChangeProperty(source, target, property, Intern(type), 8, at ? PropModeAppend : PropModeReplace,
                reinterpret_cast<const unsigned char*>(data.data() + at),
                static_cast<int>(std::min(piece, data.size() - at)));
        x->XSync(source, False);
    }
    // The source's answer to the request for type, in property (None: refused).
    void Notify(const char* type, Atom property)
    {
        XEvent e {};
        e.xselection.type = SelectionNotify;
        e.xselection.requestor = target;
        e.xselection.selection = Intern("XdndSelection");
        e.xselection.target = Intern(type);
        e.xselection.property = property;
        x->XSendEvent(source, target, False, NoEventMask, &e);
        x->XSync(source, False);
    }
    // The source answers a request for the drop's data with data, by default as a URI list.
    void AnswerDrop(const std::string& data, const char* type = "text/uri-list", Atom property = XA_PRIMARY)
    {
        Write(data, type, property);
        Notify(type, property);
    }
    // An answer in pieces (INCR) announcing size bytes.
    void AnswerIncr(long size, const char* type = "text/uri-list", Atom property = XA_PRIMARY)
    {
        x->XChangeProperty(source, target, property, Intern("INCR"), 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&size), 1);
        Notify(type, property);
    }
    // Reads every event that came to our display, as SDL would.
    void ReadAll()
    {
        x->XSync(ours, False);
        while (x->XPending(ours))
            ReadEvent();
    }

    // The next message the source gets: of type, sent to its window to by our window.
    XClientMessageEvent Answered(const char* type, Window to = 0)
    {
        XEvent e {};
        x->XNextEvent(source, &e);
        EXPECT_EQ(e.type, ClientMessage);
        EXPECT_EQ(e.xclient.message_type, Intern(type));
        EXPECT_EQ(e.xclient.window, to ? to : dragger);
        EXPECT_EQ(e.xclient.data.l[0], static_cast<long>(target));
        return e.xclient;
    }

    std::vector<XdndTracker::Notice> notices;

    void Hold()
    {
        SDL_SysWMinfo info {};
        info.subsystem = SDL_SYSWM_X11;
        info.info.x11.display = ours;
        info.info.x11.window = target;
        tracker.Hold(info);
    }

    const X11Lib* x = nullptr;
    Display* ours = nullptr;
    Display* source = nullptr;
    Window target = 0, dragger = 0;
    double clock = 0; // the tracker's, in seconds
    XdndTracker tracker { [this](unsigned long w) { return w == target; }, [this] { return clock; } };

private:
    OwnXServer m_server;
};

TEST_F(SdlXdndTest, AnEnterReachesSdlWithOnlyTheTypesItTakes)
{
    // An enter read before the hold, and one after: both are held.
    Send("XdndEnter", static_cast<long>(dragger), 5L << 24, NO_ATOM, 0, 0);
    x->XSync(ours, False); // read into the queue
    Hold();
    Atom plain = Intern("text/plain"), uris = Intern("text/uri-list"), html = Intern("text/html");
    std::vector<long> listed(300000, XA_STRING);
    listed[0] = NO_ATOM;
    listed[1] = static_cast<long>(plain);
    listed[2] = static_cast<long>(html);
    listed[3] = static_cast<long>(plain);
    listed[4] = static_cast<long>(uris);
    x->XChangeProperty(source, dragger, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(listed.data()), static_cast<int>(listed.size()));
    Send("XdndEnter", static_cast<long>(dragger), (5L << 24) | 1, NO_ATOM, 0, 0);

    Atom held = Intern("FWK_XDND_ENTER"), enter = Intern("XdndEnter");
    XClientMessageEvent first = Read();
    EXPECT_EQ(first.message_type, held);
    XClientMessageEvent given = Read();
    EXPECT_EQ(given.message_type, enter);
    EXPECT_EQ(given.data.l[1], 5L << 24);
    EXPECT_EQ(given.data.l[2], None);

    EXPECT_EQ(Read().message_type, held);
    given = Read();
    EXPECT_EQ(given.message_type, enter);
    EXPECT_EQ(given.data.l[0], static_cast<long>(dragger));
    EXPECT_EQ(given.data.l[1], 5L << 24); // the types are in the message
    EXPECT_EQ(given.data.l[2], static_cast<long>(plain));
    EXPECT_EQ(given.data.l[3], static_cast<long>(uris));
    EXPECT_EQ(given.data.l[4], None);
}

TEST_F(SdlXdndTest, APositionIsAnsweredAsSdlWouldAndNeverPassedOn)
{
    Hold();
    Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/uri-list")), 0, 0);
    Read();
    Read();
    // A position whose source does not exist goes nowhere, without an error.
    Window gone = x->XCreateSimpleWindow(source, x->XDefaultRootWindow(source), 0, 0, 1, 1, 0, 0, 0);
    x->XDestroyWindow(source, gone);
    Send("XdndPosition", static_cast<long>(gone), 0, (5L << 16) | 5, CurrentTime, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read().message_type, Intern("FWK_XDND_POSITION"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Send("XdndPosition", static_cast<long>(dragger), 0, (5L << 16) | 5, CurrentTime, 0);
    EXPECT_EQ(Read().message_type, Intern("FWK_XDND_POSITION"));
    XClientMessageEvent status = Answered("XdndStatus");
    EXPECT_EQ(status.data.l[1], 1); // SDL took text/uri-list
    EXPECT_EQ(static_cast<Atom>(status.data.l[4]), Intern("XdndActionCopy"));
    EXPECT_EQ(x->XPending(ours), 0); // nothing was passed on
}

// 12,000 file URLs, as a URI list.
std::string ManyFiles()
{
    std::string list;
    for (int i = 0; i < 12000; ++i)
        list += "file:///tmp/drop/file-" + std::to_string(i) + "\r\n";
    return list;
}

// Every way a source may answer the request for a drop's data: the drop is what it sent, within
// DROP_DATA_LIMIT and in time, and the source hears it accepted only when items were dropped.
TEST_F(SdlXdndTest, TheDropsDataIsReadHereWithinItsLimitAndTheSourceHearsWhetherItWasAccepted)
{
    Hold();
    x->XSelectInput(ours, target, PropertyChangeMask); // as SDL does on its windows
    // An answer no drop asked for is no drop.
    AnswerDrop("file:///tmp/unasked\r\n");
    EXPECT_EQ(ReadEvent().xselection.target, Intern("FWK_XDND_URI_LIST")); // held from SDL
    ReadAll();
    EXPECT_TRUE(notices.empty());

    const std::string three = "file:///tmp/a%20b\r\nhttp://example.com/\r\nfile://localhost/tmp/c\r\n";
    const std::string many = ManyFiles();
    std::string over = three;
    over.resize(DROP_DATA_LIMIT + 1, '#');
    const Window other = x->XCreateSimpleWindow(source, x->XDefaultRootWindow(source), 0, 0, 1, 1, 0, 0, 0);
    enum How { WHOLE, REFUSED, LONGS, OTHER_SOURCE, PIECES, PIECES_STOP };
    struct Case {
        const char* name;
        How how;
        const std::string& data;
        size_t items;
        const char* said;
    } cases[] = {
        { "whole", WHOLE, three, 2, "" },
        { "over the limit", WHOLE, over, 0, "over the 16 MiB a drop takes" },
        { "refused", REFUSED, three, 0, "" },
        { "32-bit items", LONGS, three, 0, "" },
        { "from another source", OTHER_SOURCE, three, 0, "" },
        { "in pieces", PIECES, many, 12000, "" },
        { "in pieces over the limit", PIECES, over, 0, "over the 16 MiB a drop takes" },
        { "announced over the limit", PIECES_STOP, over, 0, "over the 16 MiB a drop takes" },
        { "pieces that stop", PIECES_STOP, three, 0, "sent no piece of its data within 3 s" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/uri-list")), 0, 0);
        Read();
        Read();
        const Window dropper = c.how == OTHER_SOURCE ? other : dragger;
        Send("XdndDrop", static_cast<long>(dropper), 0, CurrentTime, 0, 0);
        Read();
        testing::internal::CaptureStderr();
        if (c.how == WHOLE || c.how == OTHER_SOURCE) {
            AnswerDrop(c.data);
        } else if (c.how == REFUSED) {
            Notify("text/uri-list", None);
        } else if (c.how == LONGS) {
            long items[2] = { 1, 2 };
            x->XChangeProperty(source, target, XA_PRIMARY, Intern("text/uri-list"), 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(items), 2);
            Notify("text/uri-list", XA_PRIMARY);
        } else {
            // The size said is a lower bound: a source in pieces need not know the whole.
            AnswerIncr(static_cast<long>(c.how == PIECES ? std::min<size_t>(c.data.size(), 1 << 20) : c.data.size()));
        }
        ReadAll();
        if (c.how == PIECES) {
            // 64 KiB a piece, each once the one before was taken, then the empty one.
            const size_t piece = 64 << 10;
            for (size_t at = 0; notices.empty() && at < c.data.size() + piece; at += piece) {
                Write(c.data.substr(std::min(at, c.data.size()), piece));
                ReadAll();
            }
        } else if (c.how == PIECES_STOP) {
            clock += 4;
            tracker.Expire(notices);
            ReadAll();
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        ASSERT_EQ(notices.size(), 1u) << said;
        EXPECT_TRUE(notices[0].data);
        EXPECT_EQ(notices[0].xwindow, target);
        EXPECT_EQ(notices[0].items.size(), c.items);
        if (c.items == 2) {
            EXPECT_EQ(notices[0].items[0], (DropItem { DROP_FILE, U"/tmp/a b" }));
            EXPECT_EQ(notices[0].items[1], (DropItem { DROP_FILE, U"/tmp/c" }));
        }
        if (c.items == 12000) {
            EXPECT_EQ(notices[0].items[11999], (DropItem { DROP_FILE, U"/tmp/drop/file-11999" }));
        }
        // The property is gone (but for an answer in pieces never begun) and the source hears
        // that the drop is finished: accepted as a copy, or not, and no action.
        if (c.how != PIECES_STOP || c.data.size() < DROP_DATA_LIMIT) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* left = nullptr;
            x->XGetWindowProperty(ours, target, XA_PRIMARY, 0, 1, False, AnyPropertyType, &type, &format, &count,
                &after, &left);
            EXPECT_EQ(type, static_cast<Atom>(None));
            if (left)
                x->XFree(left);
        }
        XClientMessageEvent finished = Answered("XdndFinished", dropper);
        EXPECT_EQ(finished.data.l[1] & 1, c.items ? 1 : 0);
        EXPECT_EQ(static_cast<Atom>(finished.data.l[2]), c.items ? Intern("XdndActionCopy") : None);
        x->XDeleteProperty(source, target, XA_PRIMARY);
    }
}

TEST_F(SdlXdndTest, DraggedHtmlIsReadWithinTheSameLimit)
{
    Hold();
    x->XSelectInput(ours, target, PropertyChangeMask); // as SDL does on its windows
    // The source owns the drag's selection, so that the server hands our request to it rather
    // than refusing it; the test answers in its place.
    x->XSetSelectionOwner(source, Intern("XdndSelection"), dragger, CurrentTime);
    const Atom property = Intern("FWK_DROP_HTML");
    // In pieces: the first two bytes, the rest, and the empty piece that ends.
    std::string html = "<b>dragged</b>";
    testing::internal::CaptureStderr();
    Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/html")), 0, 0);
    Send("XdndDrop", static_cast<long>(dragger), 0, CurrentTime, 0, 0);
    ReadAll();
    AnswerIncr(0, "text/html", property);
    ReadAll();
    for (std::string piece : { html.substr(0, 2), html.substr(2), std::string() }) {
        Write(piece, "text/html", property);
        ReadAll();
    }
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(notices.size(), 1u) << said;
    EXPECT_EQ(notices[0].html, html);
    // Whole, within the limit and over it.
    for (size_t size : { size_t { 0 }, DROP_DATA_LIMIT + 1 }) {
        notices.clear();
        Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/html")), 0, 0);
        Read();
        Read();
        Send("XdndDrop", static_cast<long>(dragger), 0, CurrentTime, 0, 0);
        Read(); // the HTML is asked for as the drop is read
        std::string html = "<b>dragged</b>";
        html.resize(std::max(html.size(), size), ' ');
        AnswerDrop(html, "text/html", property);
        testing::internal::CaptureStderr();
        ReadAll();
        std::string said = testing::internal::GetCapturedStderr();
        if (size == 0) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].html, "<b>dragged</b>");
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_NE(said.find("over the 16 MiB a drop takes"), std::string::npos) << said;
        }
    }
}

} // namespace

#endif
