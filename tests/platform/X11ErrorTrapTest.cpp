// The process's X error handlers, in an X server of the test's own: an error that no trap
// catches, about an atom that does not exist, is reported (a line a second at most) and the
// process goes on; the errors of requests made while an X11ErrorsIgnored lives are not, though
// they come after it ends; losing the connection ends the process at once, with no exit handler
// run.

// GoogleTest comes before Xlib: Xlib defines None as a macro, which would break gtest's own
// struct of that name.
#include <gtest/gtest.h>

#include "platform/sdl/X11ErrorTrap.h"
#include "platform/sdl/X11Lib.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/OwnXServer.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform;

constexpr Atom NO_ATOM = 0x10000000; // far above any atom the server has made

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A connection to an X server of the test's own, with the process's handlers installed.
class X11ErrorHandlerTest : public testing::Test {
protected:
    void SetUp() override
    {
        FWK_NEED_PROGRAM("Xvfb");
        server.emplace();
        ASSERT_TRUE(server->Started()) << "Xvfb did not start";
        x = LoadX11();
        ASSERT_NE(x, nullptr);
        dpy = x->XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        InstallX11ErrorHandler(*x);
    }
    void TearDown() override
    {
        if (dpy)
            x->XCloseDisplay(dpy);
    }

    std::optional<OwnXServer> server; // started once Xvfb is known to be there
    const X11Lib* x = nullptr;
    Display* dpy = nullptr;
};

TEST_F(X11ErrorHandlerTest, AnErrorNoTrapCatchesIsReportedOnceASecondAndIgnored)
{
    // A line written by an earlier test of this process must not hold this one back.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    testing::internal::CaptureStderr();
    Atom atom = NO_ATOM;
    for (int i = 0; i < 3; ++i) {
        char* name = nullptr;
        x->XGetAtomNames(dpy, &atom, 1, &name);
        EXPECT_EQ(name, nullptr);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "X11: the server refused a request (BadAtom"), 1u) << said;
}

TEST_F(X11ErrorHandlerTest, TheErrorsOfRequestsMadeWhileIgnoredAreNotReportedWhenTheyCome)
{
    Window gone = x->XCreateSimpleWindow(dpy, x->XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    x->XDestroyWindow(dpy, gone);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // no line held back
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        X11ErrorsIgnored ignored(*x, dpy);
        x->XDeleteProperty(dpy, gone, XA_PRIMARY); // no reply: its error comes later
    }
    x->XSync(dpy, False);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    // The requests after are no longer ignored.
    testing::internal::CaptureStderr();
    x->XDeleteProperty(dpy, gone, XA_PRIMARY);
    x->XSync(dpy, False);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "X11: the server refused a request (BadWindow"), 1u) << said;
}

void LoseTheConnection(OwnXServer& server)
{
    const X11Lib* x = LoadX11();
    Display* dpy = x ? x->XOpenDisplay(nullptr) : nullptr;
    if (!dpy)
        _exit(3);
    InstallX11ErrorHandler(*x);
    // Exit handlers may wait on the connection (SDL's, the program's own): none may run.
    std::atexit([] { _exit(2); });
    server.Kill();
    x->XSync(dpy, False);
    _exit(4); // not reached: the connection is gone
}

TEST(X11ErrorTrapTest, LosingTheConnectionEndsTheProcessAtOnce)
{
    FWK_NEED_PROGRAM("Xvfb");
    OwnXServer server;
    ASSERT_TRUE(server.Started()) << "Xvfb did not start";
    EXPECT_EXIT(LoseTheConnection(server), testing::ExitedWithCode(1), "X11: the connection to the X server was lost");
}

} // namespace
