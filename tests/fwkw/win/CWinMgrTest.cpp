// The window manager: start-up and shutdown in order, quitting from inside a handler, the
// wake-up of the main queue from a worker thread, run-loop timers and closing every window.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IMsgQueue.h"
#include "fwkw/win/CWinMgr.h"
#include "tests/support/RecordingObject.h"

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST_F(WinAppTest, StartUpMakesTheWindowLayerAfterTheCoreAndShutdownReleasesItInOrder)
{
    EXPECT_NE(GPObj(GP_WINMGR), nullptr);
    EXPECT_NE(GPObj(GP_WINMGR_SUBSCRIBE), nullptr);
    EXPECT_NE(GPObj(GP_TIME_MGR), nullptr);
    std::vector<std::string>& log = CWinMgr::ServiceLog();
    // The subscription list, the services in their order (those built so far: session, style,
    // e-mail account stub, the two font managers, control factory, menu manager, installation-instance
    // data, image cache, print manager, document manager), the close list, then the core's timer
    // manager is replaced by a fresh one.
    EXPECT_EQ(log, (std::vector<std::string> { "made 31", "made 18", "made 49", "made 44", "made 25", "made 36",
                       "made 13", "made 9", "made 19", "made 26", "made 15", "made 8", "made close list",
                       "released 30", "made 30" }));
    log.clear();
    GPSend(GP_SYSTEM, SYSTEM_SHUTDOWN);
    EXPECT_EQ(GPObj(GP_WINMGR), nullptr);
    EXPECT_EQ(GPObj(GP_WINMGR_SUBSCRIBE), nullptr);
    EXPECT_EQ(GPObj(GP_INT_FONT_MGR), nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "released 44", "released 15", "released 26", "released 18",
                       "released 49", "released 19", "released 8", "released 9", "released 13", "released 25",
                       "released 36", "released close list", "released 31" }));
}

TEST_F(WinAppTest, QuittingFromInsideAHandlerEndsTheLoopAndShutsDown)
{
    CWindowMac* w = Open();
    auto* button = new FakeControl(w, 7, { 0, 0, 50, 50 });
    button->onKey = [](uint32_t) { GPSend(GP_SYSTEM, SYSTEM_QUIT); };
    SetSlot(GP_FOCUS_CTL, button);
    platform::Event key = platform::MakeEvent(platform::EventKind::Key, w->PlatformId());
    key.key = platform::KEY_RETURN;
    backend->Inject(key);
    // The loop delivers the key, whose handler quits; RunWinApp then shuts the framework down.
    EXPECT_EQ(RunWinApp(), 0u);
    EXPECT_EQ(GPObj(GP_SYSTEM), nullptr);
    EXPECT_EQ(backend->Loop().Depth(), 0);
}

// Records the thread that each message reaches it on.
class ThreadRecorder : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void*) override
    {
        if (msg == 0x40000001)
            threads.push_back(std::this_thread::get_id());
        return 0;
    }
    std::vector<std::thread::id> threads;
};

TEST_F(WinAppTest, AWorkerPostBeforeAnyWindowIsDeliveredOnceOnTheMainThread)
{
    ThreadRecorder target;
    std::thread worker([&] {
        MSGS_MsgQueuePost post { &target, 0x40000001, 0, nullptr };
        GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    });
    worker.join();
    EXPECT_TRUE(target.threads.empty()); // not on the worker
    // No window needs to exist, nor an input event to arrive: the loop itself was woken.
    backend->PumpUntilIdle();
    ASSERT_EQ(target.threads.size(), 1u);
    EXPECT_EQ(target.threads[0], std::this_thread::get_id());
    Open();
    backend->PumpUntilIdle();
    EXPECT_EQ(target.threads.size(), 1u);
}

TEST_F(WinAppTest, WorkerPostsWakeTheLoopThroughTheFirstWindow)
{
    Open();
    ThreadRecorder target;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            MSGS_MsgQueuePost post { &target, 0x40000001, 0, nullptr };
            GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
        }
        done = true;
    });
    while (!done || target.threads.size() < 50) {
        backend->Loop().RunFor(1ms);
        ASSERT_LE(target.threads.size(), 50u);
    }
    worker.join();
    for (std::thread::id t : target.threads)
        EXPECT_EQ(t, std::this_thread::get_id());
}

// A timer target that answers from a list and counts its calls.
class TimerTarget : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void*) override
    {
        if (msg != 0x40000002)
            return 0;
        ++fires;
        return keep;
    }
    int fires = 0;
    MRESULT keep = 1;
};

TEST_F(WinAppTest, ATimerStoppedByAZeroAnswerIgnoresItsOwnersLaterStop)
{
    TimerTarget once, repeat;
    once.keep = 0;
    MSGS_SysStartTimer a { &once, 0x40000002, 0.05, 0, nullptr };
    MSGS_SysStartTimer b { &repeat, 0x40000002, 0.05, 0, nullptr };
    MRESULT ha = GPSend(GP_WINMGR, SYSTEM_START_TIMER, &a);
    MRESULT hb = GPSend(GP_WINMGR, SYSTEM_START_TIMER, &b);
    ASSERT_NE(ha, 0);
    backend->Loop().RunFor(175ms);
    EXPECT_EQ(once.fires, 1);
    EXPECT_EQ(repeat.fires, 3);
    // Stopped once by its zero answer: the owner's stop frees nothing a second time.
    EXPECT_EQ(GPSend(GP_WINMGR, SYSTEM_STOP_TIMER, reinterpret_cast<void*>(ha)), 0);
    GPSend(GP_WINMGR, SYSTEM_STOP_TIMER, reinterpret_cast<void*>(hb));
    backend->Loop().RunFor(200ms);
    EXPECT_EQ(repeat.fires, 3);
}

// The application object: closes a second window when it hears that the first one closes.
class ClosingApp : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == WIN_CLOSE) {
            closed.push_back(static_cast<IMObject*>(param));
            if (other && param != other)
                std::exchange(other, nullptr)->Msg(WIN_CLOSE, nullptr);
        }
        return 0;
    }
    IMObject* other = nullptr;
    std::vector<IMObject*> closed;
};

TEST_F(WinAppTest, ShutdownClosesEveryWindowEvenWhenClosingOneClosesAnother)
{
    ClosingApp app;
    SetSlot(GP_APP, &app);
    CWindowMac* first = Open();
    CWindowMac* second = Open();
    app.other = first; // closing the newest window (first in the list) closes the other one too
    GPSend(GP_WINMGR, SYSTEM_SHUTDOWN_NOTICE);
    EXPECT_EQ(app.closed.size(), 2u);
    EXPECT_EQ(app.closed[0], second);
    EXPECT_TRUE(backend->ZOrder().empty());
    ClearSlot(GP_APP);
}

TEST_F(WinAppTest, TheFirstDrawNoticeOfTheWindowManagerIsSentOnce)
{
    RecordingObject app;
    SetSlot(GP_APP, &app);
    Open();
    Open();
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
    EXPECT_EQ(app.CountOf(WIN_NOTIFY_ONCE), 1u);
    ClearSlot(GP_APP);
}

TEST_F(WinAppTest, QuitWithoutAnyWindowStillEndsTheLoop)
{
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    EXPECT_TRUE(CWinMgr::QuitRequested());
    EXPECT_EQ(RunWinApp(), 0u);
}

} // namespace

namespace {

TEST_F(WinAppTest, CursorsAndMonitorsComeFromThePlatform)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_IBEAM));
    EXPECT_EQ(backend->CurrentCursor(), platform::Cursor::IBeam);
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    EXPECT_EQ(backend->CurrentCursor(), platform::Cursor::Arrow);
    RECT* monitors = nullptr;
    ASSERT_EQ(GPSend(GP_WINMGR, WINMGR_GET_MONITORS, &monitors), 1);
    EXPECT_EQ(monitors[0].right, 1919);
    EXPECT_EQ(monitors[0].bottom, 1079);
    // A window planned off every monitor is moved onto the first one (whose right edge is 1919).
    int32_t x = 5000, y = -300, w = 300, h = 200;
    MSGS_WinMgrLoc loc { &x, &y, &w, &h };
    GPSend(GP_WINMGR, WINMGR_VALIDATE_LOC, &loc);
    EXPECT_EQ(x, 1919 - 300);
    EXPECT_EQ(y, 0);
}

} // namespace
