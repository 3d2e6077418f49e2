// Drag messages from another X client, in an X server of the test's own: the tracker's display
// plays SDL's. An enter and a position are held back from SDL as they are read; the tracker
// answers the position as SDL would and gives SDL the enter back with only the types SDL takes,
// in the message, however many the source lists and whatever atoms they are.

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

    // The source answers a request for the drop's data with data, by default as a URI list in
    // our window's PRIMARY property, where SDL asked for it.
    void AnswerDrop(const std::string& data, const char* type = "text/uri-list", Atom property = XA_PRIMARY)
    {
        Atom uris = Intern(type);
        // In pieces: one request carries at most 16 MiB.
        const size_t piece = size_t { 1 } << 20;
        for (size_t at = 0; at == 0 || at < data.size(); at += piece)
            x->XChangeProperty(source, target, property, uris, 8, at ? PropModeAppend : PropModeReplace,
                reinterpret_cast<const unsigned char*>(data.data() + at),
                static_cast<int>(std::min(piece, data.size() - at)));
        XEvent e {};
        e.xselection.type = SelectionNotify;
        e.xselection.requestor = target;
        e.xselection.selection = Intern("XdndSelection");
        e.xselection.target = uris;
        e.xselection.property = property;
        x->XSendEvent(source, target, False, NoEventMask, &e);
        x->XSync(source, False);
    }

    // The next message the source gets: of type, sent to it by our window.
    XClientMessageEvent Answered(const char* type)
    {
        XEvent e {};
        x->XNextEvent(source, &e);
        EXPECT_EQ(e.type, ClientMessage);
        EXPECT_EQ(e.xclient.message_type, Intern(type));
        EXPECT_EQ(e.xclient.window, dragger);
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
    XdndTracker tracker { [this](unsigned long w) { return w == target; } };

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

TEST_F(SdlXdndTest, TheDropsDataIsReadHereWithinItsLimitAndTheSourceToldTheDropIsFinished)
{
    Hold();
    // An answer no drop asked for is no drop.
    AnswerDrop("file:///tmp/unasked\r\n");
    EXPECT_EQ(ReadEvent().xselection.target, Intern("FWK_XDND_URI_LIST")); // held from SDL
    EXPECT_TRUE(notices.empty());

    struct Case {
        size_t size;
        size_t items;
        const char* said;
    } cases[] = { { 0, 2, "" }, { DROP_DATA_LIMIT + 1, 0, "over the 16 MiB a drop takes" } };
    for (const Case& c : cases) {
        notices.clear();
        Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/uri-list")), 0, 0);
        Read();
        Read();
        Send("XdndDrop", static_cast<long>(dragger), 0, CurrentTime, 0, 0);
        Read();
        std::string data = "file:///tmp/a%20b\r\nhttp://example.com/\r\nfile://localhost/tmp/c\r\n";
        data.resize(std::max(data.size(), c.size), '#');
        AnswerDrop(data);
        testing::internal::CaptureStderr();
        ReadEvent();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        ASSERT_EQ(notices.size(), 1u) << c.size;
        EXPECT_TRUE(notices[0].data);
        EXPECT_EQ(notices[0].xwindow, target);
        EXPECT_EQ(notices[0].items.size(), c.items);
        if (c.items == 2) {
            EXPECT_EQ(notices[0].items[0], (DropItem { DROP_FILE, U"/tmp/a b" }));
            EXPECT_EQ(notices[0].items[1], (DropItem { DROP_FILE, U"/tmp/c" }));
        }
        // Whatever came, the property is gone and the source hears that the drop is finished.
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* left = nullptr;
        x->XGetWindowProperty(ours, target, XA_PRIMARY, 0, 1, False, AnyPropertyType, &type, &format, &count,
            &after, &left);
        EXPECT_EQ(type, static_cast<Atom>(None));
        if (left)
            x->XFree(left);
        EXPECT_EQ(Answered("XdndFinished").data.l[1], 1); // accepted
    }
}

TEST_F(SdlXdndTest, DraggedHtmlIsReadWithinTheSameLimit)
{
    Hold();
    // The source owns the drag's selection, so that the server hands our request to it rather
    // than refusing it; the test answers in its place.
    x->XSetSelectionOwner(source, Intern("XdndSelection"), dragger, CurrentTime);
    for (size_t size : { size_t { 0 }, DROP_DATA_LIMIT + 1 }) {
        notices.clear();
        Send("XdndEnter", static_cast<long>(dragger), 5L << 24, static_cast<long>(Intern("text/html")), 0, 0);
        Read();
        Read();
        Send("XdndDrop", static_cast<long>(dragger), 0, CurrentTime, 0, 0);
        Read(); // the HTML is asked for as the drop is read
        std::string html = "<b>dragged</b>";
        html.resize(std::max(html.size(), size), ' ');
        AnswerDrop(html, "text/html", Intern("FWK_DROP_HTML"));
        testing::internal::CaptureStderr();
        ReadEvent();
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
