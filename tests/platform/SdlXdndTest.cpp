// Drag messages from another X client, in an X server of the test's own: the tracker's display
// plays SDL's. An enter and a position are held back from SDL as they are read; the tracker
// answers the position as SDL would and gives SDL the enter back with only the types SDL takes,
// in the message, however many the source lists and whatever atoms they are.

// GoogleTest comes before Xlib: Xlib defines None as a macro, which would break gtest's own
// struct of that name.
#include <gtest/gtest.h>

#include "platform/sdl/SdlXdnd.h"
#include "platform/sdl/X11Lib.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/OwnXServer.h"

#include <X11/Xatom.h>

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

    // The next event on our display, as SDL reads it; the tracker watches it.
    XClientMessageEvent Read()
    {
        XEvent e {};
        x->XNextEvent(ours, &e);
        SDL_SysWMmsg msg {};
        msg.subsystem = SDL_SYSWM_X11;
        msg.msg.x11.event = e;
        tracker.Watch(msg);
        return e.xclient;
    }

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
    XEvent status {};
    x->XNextEvent(source, &status);
    ASSERT_EQ(status.type, ClientMessage);
    EXPECT_EQ(status.xclient.message_type, Intern("XdndStatus"));
    EXPECT_EQ(status.xclient.window, dragger);
    EXPECT_EQ(status.xclient.data.l[0], static_cast<long>(target));
    EXPECT_EQ(status.xclient.data.l[1], 1); // SDL took text/uri-list
    EXPECT_EQ(static_cast<Atom>(status.xclient.data.l[4]), Intern("XdndActionCopy"));
    EXPECT_EQ(x->XPending(ours), 0); // nothing was passed on
}

} // namespace

#endif
