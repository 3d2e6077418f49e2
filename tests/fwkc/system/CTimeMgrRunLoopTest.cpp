// The run-loop side of timers on a fake clock: the timer manager's base timer, system timers,
// the console run loop, and the system object's start-up with its main queue and timer manager.

#include "tests/fwkc/system/CMsgQueueFixture.h"
#include "tests/fwkc/system/CSystemMacFixture.h"

#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/system/RunLoopTimers.h"
#include "tests/support/SystemDouble.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr unsigned int MSG_FIRED = MSG_APP_BASE + 1;

using CTimeMgrRunLoop = FakeLoopTest;

MSGS_TimeMgrAddTimer TimerFor(IMObject* target, uint32_t period)
{
    return { target, MSG_FIRED, period, 0 };
}

TEST_F(CTimeMgrRunLoop, TheBaseTimerTicksTheManagerEvery10MsUntilTheManagerGoes)
{
    IMObject* timeMgr = MakeTimeMgr();
    int fires = 0;
    FnTarget target([&](unsigned int, void*) { return ++fires; });
    MSGS_TimeMgrAddTimer rec = TimerFor(&target, 250);
    timeMgr->Msg(TIMEMGR_ADD_TIMER, &rec);
    loop.RunFor(249ms);
    EXPECT_EQ(fires, 0);
    loop.RunFor(1ms);
    EXPECT_EQ(fires, 1);
    loop.RunFor(500ms);
    EXPECT_EQ(fires, 3);

    timeMgr->Release();
    RecordingObject stand; // a base timer left behind would tick whatever is in slot 30
    SetSlot(GP_TIME_MGR, &stand);
    loop.RunFor(100ms);
    EXPECT_EQ(stand.CountOf(TIMEMGR_CHECK_TIMERS), 0u);
}

TEST_F(CTimeMgrRunLoop, TicksGoOnDuringANestedRun)
{
    IMObject* timeMgr = MakeTimeMgr();
    int ticks = 0, inModal = 0;
    bool modal = false;
    FnTarget counter([&](unsigned int, void*) {
        ++ticks;
        inModal += modal;
        return 1;
    });
    MSGS_TimeMgrAddTimer rec = TimerFor(&counter, 10);
    timeMgr->Msg(TIMEMGR_ADD_TIMER, &rec);
    bool once = false;
    FnTarget tracker([&](unsigned int, void*) {
        if (!once) {
            once = modal = true;
            loop.RunFor(100ms); // mouse tracking inside the main loop
            modal = false;
        }
        return 1;
    });
    MSGS_SysStartTimer start { &tracker, MSG_FIRED, 0.05, 0, nullptr };
    void* timer = SystemStartTimer(&start);
    loop.RunFor(200ms);
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(inModal, 10);
    SystemStopTimer(timer);
    timeMgr->Release();
}

TEST_F(CTimeMgrRunLoop, ASystemTimerSendsItsMessageEachIntervalUntilStopped)
{
    SystemDouble sys;
    SetSlot(GP_SYSTEM, &sys);
    std::vector<uintptr_t> params;
    FnTarget target([&](unsigned int msg, void* param) {
        EXPECT_EQ(msg, MSG_FIRED);
        params.push_back(ParamValue(param));
        return 0; // answers are ignored
    });
    MSGS_SysStartTimer start { &target, MSG_FIRED, 0.5, 1, MsgParam(77) };
    void* timer = SystemStartTimer(&start);
    ASSERT_NE(timer, nullptr);
    loop.RunFor(2s);
    EXPECT_EQ(params, (std::vector<uintptr_t> { 77, 77, 77, 77 }));
    EXPECT_EQ(SystemStopTimer(timer), 0);
    loop.RunFor(2s);
    EXPECT_EQ(params.size(), 4u);
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

TEST_F(CTimeMgrRunLoop, ATimerStoppedByItsOwnTargetNeverFiresAgainAndLaterStopsFreeNothing)
{
    SystemDouble sys;
    SetSlot(GP_SYSTEM, &sys);
    int fires = 0;
    void* timer = nullptr;
    FnTarget target([&](unsigned int, void*) {
        ++fires;
        SystemStopTimer(timer);
        return 1;
    });
    MSGS_SysStartTimer start { &target, MSG_FIRED, 0.01, 0, nullptr };
    timer = SystemStartTimer(&start);
    loop.RunFor(100ms);
    EXPECT_EQ(fires, 1);
    // The owner's later stop, and a stop of what is no timer: the double would report a free of
    // a block it did not hand out.
    EXPECT_EQ(SystemStopTimer(timer), 0);
    int notATimer = 0;
    EXPECT_EQ(SystemStopTimer(&notATimer), 0);
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

TEST_F(CTimeMgrRunLoop, TheConsoleLoopRunsTimersUntilItIsStopped)
{
    int fires = 0;
    FnTarget target([&](unsigned int, void*) {
        if (++fires == 3)
            StopConRunLoop();
        return 1;
    });
    MSGS_SysStartTimer start { &target, MSG_FIRED, 0.1, 0, nullptr };
    void* timer = SystemStartTimer(&start);
    StartConRunLoop();
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(ConRunLoopRunning());
    SystemStopTimer(timer);
}

// The real system object, started on the test's main loop.
class CTimeMgrSystem : public SystemTest {
protected:
    void SetUp() override
    {
        m_previous = platform::SetMainRunLoop(&loop);
        SystemTest::SetUp();
    }
    void TearDown() override
    {
        SystemTest::TearDown();
        platform::SetMainRunLoop(m_previous);
    }

    platform::FakeClock clock;
    platform::RunLoop loop { clock };

private:
    platform::RunLoop* m_previous = nullptr;
};

TEST_F(CTimeMgrSystem, StartUpMakesTheMainQueueAndATickingTimerManagerAndAnswersTimers)
{
    ASSERT_NE(GPObj(GP_MAIN_QUEUE), nullptr);
    ASSERT_NE(GPObj(GP_TIME_MGR), nullptr);
    std::vector<std::string> events;
    FnTarget target([&](unsigned int msg, void* param) {
        events.push_back(std::to_string(msg - MSG_APP_BASE) + ":" + std::to_string(ParamValue(param)));
        return 1;
    });
    MSGS_SysStartTimer start { &target, MSG_APP_BASE + 1, 0.1, 0, MsgParam(5) };
    void* timer = reinterpret_cast<void*>(Send(SYSTEM_START_TIMER, &start));
    ASSERT_NE(timer, nullptr);
    MSGS_TimeMgrAddTimer tm { &target, MSG_APP_BASE + 2, 150, 9 };
    EXPECT_EQ(GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &tm), 9);
    loop.RunFor(300ms);
    EXPECT_EQ(Send(SYSTEM_STOP_TIMER, timer), 0);

    PostTo(GPObj(GP_MAIN_QUEUE), &target, MSG_APP_BASE + 3, MsgParam(1));
    loop.RunOnce(); // the wake-up source dispatches the main queue
    // At 300 ms the base timer, made first, ticks before the system timer fires.
    const std::vector<std::string> expected = { "1:5", "2:9", "1:5", "2:9", "1:5", "3:1" };
    EXPECT_EQ(events, expected);
}

} // namespace
