// The desktop's clipboard on X11 (its serving thread and the callers' waits) in an X server of
// the test's own (Xvfb), with the test as another X client that means harm: a request that
// names the clipboard's own window as the requestor is refused; a paste from an owner that
// sends its answer slowly ends as soon as this process copies; a target list of a million
// atoms that do not exist is cut, not named one by one; a SelectionClear that another client
// forged leaves our copy on the clipboard; quitting never waits for an owner.

// GoogleTest comes before Xlib: Xlib defines None as a macro, which would break gtest's own
// struct of that name.
#include <gtest/gtest.h>

#include "platform/sdl/X11Clipboard.h"
#include "platform/sdl/X11Lib.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/OwnXServer.h"

#include <X11/Xatom.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Xvfb on a display number it chooses, DISPLAY naming it while the fixture lives.
class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWK_NEED_PROGRAM("Xvfb");
        x = LoadX11();
        ASSERT_NE(x, nullptr);
        m_server = std::make_unique<OwnXServer>();
        ASSERT_TRUE(m_server->Started()) << "Xvfb did not start";
        dpy = x->XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        self = x->XCreateSimpleWindow(dpy, x->XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        clipboard = x->XInternAtom(dpy, "CLIPBOARD", False);
    }

    void TearDown() override
    {
        StopOwner();
        if (dpy)
            x->XCloseDisplay(dpy);
        m_server.reset();
    }

    // Owns CLIPBOARD on the test's connection and, on a thread, answers TARGETS with targets;
    // image/png with an INCR header and then nothing, as an owner that sends slowly.
    void StartBadOwner(std::vector<long> targets)
    {
        x->XSetSelectionOwner(dpy, clipboard, self, CurrentTime);
        x->XSync(dpy, False);
        ASSERT_EQ(x->XGetSelectionOwner(dpy, clipboard), self);
        m_owner = std::thread([this, targets = std::move(targets)] { ServeBadly(targets); });
    }

    void StopOwner()
    {
        m_stop = true;
        if (m_owner.joinable())
            m_owner.join();
    }

    // Quitting waits for no other program.
    static void ExpectQuickQuit(std::unique_ptr<ClipboardMirror>& mirror)
    {
        auto start = Clock::now();
        mirror.reset();
        EXPECT_LT(SecondsSince(start), 1.0);
    }

    const X11Lib* x = nullptr;
    Display* dpy = nullptr;
    Window self = 0;
    Atom clipboard = 0;

private:
    void ServeBadly(const std::vector<long>& targets)
    {
        Atom png = x->XInternAtom(dpy, "image/png", False), incr = x->XInternAtom(dpy, "INCR", False);
        Atom targetsAtom = x->XInternAtom(dpy, "TARGETS", False);
        while (!m_stop) {
            if (!x->XPending(dpy)) {
                pollfd p { x->XConnectionNumber(dpy), POLLIN, 0 };
                poll(&p, 1, 50);
                continue;
            }
            XEvent e;
            x->XNextEvent(dpy, &e);
            if (e.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply {};
            reply.xselection = { SelectionNotify, 0, True, dpy, r.requestor, r.selection, r.target, r.property, r.time };
            if (r.target == targetsAtom) {
                x->XChangeProperty(dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
            } else if (r.target == png) {
                long size = 1 << 20;
                x->XChangeProperty(dpy, r.requestor, r.property, incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
            } else {
                reply.xselection.property = None;
            }
            x->XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
            x->XFlush(dpy);
        }
    }

    std::unique_ptr<OwnXServer> m_server;
    std::thread m_owner;
    std::atomic<bool> m_stop { false };
};

PasteItem Text(const std::string& text)
{
    return { { FLAVOUR_UTF8_TEXT, std::vector<uint8_t>(text.begin(), text.end()) } };
}

TEST_F(X11ClipboardTest, ARequestNamingTheClipboardsOwnWindowIsRefused)
{
    std::unique_ptr<ClipboardMirror> mirror = StartX11Clipboard();
    ASSERT_TRUE(mirror);
    // Large enough to go in pieces, which would select input on the requestor's window.
    mirror->Put({ { { FLAVOUR_PNG, std::vector<uint8_t>(1 << 20, 7) } } });
    Window ours = None;
    for (int i = 0; i < 100 && ours == None; ++i) {
        ours = x->XGetSelectionOwner(dpy, clipboard);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(ours, None);
    Atom property = x->XInternAtom(dpy, "HOSTILE", False);
    x->XSelectInput(dpy, ours, PropertyChangeMask);
    x->XConvertSelection(dpy, clipboard, x->XInternAtom(dpy, "image/png", False), property, ours, CurrentTime);
    x->XFlush(dpy);
    // Any answer would be written to the requestor's property within this time.
    bool written = false;
    auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && !written) {
        while (x->XPending(dpy)) {
            XEvent e;
            x->XNextEvent(dpy, &e);
            written |= e.type == PropertyNotify && e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(written);
    x->XSelectInput(dpy, ours, NoEventMask);
    x->XSync(dpy, False);
    ExpectQuickQuit(mirror);
}

TEST_F(X11ClipboardTest, AForgedSelectionClearLeavesOurCopyOnTheClipboard)
{
    std::unique_ptr<ClipboardMirror> mirror = StartX11Clipboard();
    ASSERT_TRUE(mirror);
    mirror->Put({ Text("ours") });
    Window ours = None;
    for (int i = 0; i < 100 && ours == None; ++i) {
        ours = x->XGetSelectionOwner(dpy, clipboard);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(ours, None);
    XEvent clear {};
    clear.xselectionclear = { SelectionClear, 0, True, dpy, ours, clipboard, CurrentTime };
    x->XSendEvent(dpy, ours, False, NoEventMask, &clear);
    // Then a paste, which the clipboard's thread sees after the clear.
    Atom property = x->XInternAtom(dpy, "PASTED", False), utf8 = x->XInternAtom(dpy, "UTF8_STRING", False);
    x->XConvertSelection(dpy, clipboard, utf8, property, self, CurrentTime);
    x->XFlush(dpy);
    XEvent e {};
    auto until = Clock::now() + std::chrono::seconds(3);
    bool answered = false;
    while (!answered && Clock::now() < until) {
        if (!x->XPending(dpy)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        x->XNextEvent(dpy, &e);
        answered = e.type == SelectionNotify;
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(e.xselection.property, property);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    x->XGetWindowProperty(dpy, self, property, 0, 16, True, AnyPropertyType, &type, &format, &count, &after, &data);
    EXPECT_EQ(std::string(data ? reinterpret_cast<const char*>(data) : "", count), "ours");
    if (data)
        x->XFree(data);
    std::vector<PasteItem> items;
    EXPECT_FALSE(mirror->Take(items)); // our items are still the clipboard's
    ExpectQuickQuit(mirror);
}

TEST_F(X11ClipboardTest, APasteFromASlowOwnerEndsWhenThisProcessCopies)
{
    std::unique_ptr<ClipboardMirror> mirror = StartX11Clipboard();
    ASSERT_TRUE(mirror);
    StartBadOwner({ static_cast<long>(x->XInternAtom(dpy, "TARGETS", False)),
        static_cast<long>(x->XInternAtom(dpy, "image/png", False)) });
    std::atomic<bool> took { false };
    std::atomic<double> waited { 0 };
    std::thread paste([&] {
        auto start = Clock::now();
        std::vector<PasteItem> items;
        took = mirror->Take(items);
        waited = SecondsSince(start);
    });
    // The paste is under way (its answer never comes); then this process copies.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    mirror->Put({ Text("ours") });
    paste.join();
    StopOwner();
    EXPECT_FALSE(took); // the copy is the clipboard's now
    EXPECT_LT(waited.load(), 5.0);
    // The copy took the selection from the slow owner.
    Window now = self;
    for (int i = 0; i < 150 && now == self; ++i) {
        now = x->XGetSelectionOwner(dpy, clipboard);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(now, self);
    ExpectQuickQuit(mirror);
}

TEST_F(X11ClipboardTest, AMillionTargetsThatDoNotExistAreCutShort)
{
    std::unique_ptr<ClipboardMirror> mirror = StartX11Clipboard();
    ASSERT_TRUE(mirror);
    std::vector<long> targets(1000000);
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i] = 0x10000000L + static_cast<long>(i);
    StartBadOwner(std::move(targets));
    auto start = Clock::now();
    std::vector<PasteItem> items;
    EXPECT_TRUE(mirror->Take(items));
    double waited = SecondsSince(start);
    StopOwner();
    EXPECT_TRUE(items.empty());
    EXPECT_LT(waited, 5.0);
    ExpectQuickQuit(mirror);
}

} // namespace
