// The main-thread run loop: repeating timers on a fake clock, sources signalled from other
// threads, quitting and nested runs.

#include "platform/Platform.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Duration;

// Milliseconds of a fake clock, which starts at 0.
int64_t Ms(const platform::Clock& clock)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
}

// The clock is declared before the loop that refers to it, so it is built first and destroyed
// last.
class RunLoopFake : public ::testing::Test {
protected:
    platform::FakeClock clock;
    platform::RunLoop loop { clock };
};

// One row of the table: a timer's interval, how long the loop runs, and the fake times at which
// the timer must fire.
struct TimerCase {
    int64_t intervalMs;
    int64_t runMs;
    std::vector<int64_t> firesAt;
};

class RunLoopTimerTable : public RunLoopFake, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(RunLoopTimerTable, FiresOneIntervalAfterTheStartThenEveryInterval)
{
    const TimerCase& c = GetParam();
    std::vector<int64_t> fired;
    loop.AddTimer(std::chrono::milliseconds(c.intervalMs), [&] { fired.push_back(Ms(clock)); });
    // False, as the run got to its time limit without a Quit; the clock then stands exactly at
    // that limit.
    EXPECT_FALSE(loop.RunFor(std::chrono::milliseconds(c.runMs)));
    EXPECT_EQ(fired, c.firesAt);
    EXPECT_EQ(Ms(clock), c.runMs);
}

// A timer due exactly at the end of the run still fires (10 ms for 30 ms fires at 30), one due 1
// ms past it does not (250 for 249). An interval of 0 acts as 1 ms, so that the fake clock still
// moves on.
INSTANTIATE_TEST_SUITE_P(Intervals, RunLoopTimerTable,
    ::testing::Values(TimerCase { 100, 350, { 100, 200, 300 } }, TimerCase { 10, 30, { 10, 20, 30 } },
        TimerCase { 250, 249, {} }, TimerCase { 0, 3, { 1, 2, 3 } }),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and each must be
        // unique: the first case becomes "every100msFor350ms" without the last unit,
        // "every100msFor350".
        return "every" + std::to_string(info.param.intervalMs) + "msFor" + std::to_string(info.param.runMs);
    });

TEST_F(RunLoopFake, ALateTimerFiresOnceAndKeepsItsPhase)
{
    std::vector<int64_t> fired;
    loop.AddTimer(100ms, [&] { fired.push_back(Ms(clock)); });
    clock.Advance(350ms); // the loop was busy for three and a half intervals
    // The firings missed at 100, 200 and 300 become a single one at 350. The next is due at 400,
    // on the original grid, rather than at 450.
    EXPECT_TRUE(loop.RunOnce());
    EXPECT_FALSE(loop.RunOnce());
    loop.RunFor(100ms);
    EXPECT_EQ(fired, (std::vector<int64_t> { 350, 400 }));
}

TEST_F(RunLoopFake, RunUntilWokenReturnsAfterTheFirstThingThatRanOrAtItsLimit)
{
    std::vector<int64_t> fired;
    loop.AddTimer(30ms, [&] { fired.push_back(Ms(clock)); });
    // False even though the timer ran: the result doesn't tell whether anything was handled, so
    // the test looks at the clock and the list.
    EXPECT_FALSE(loop.RunUntilWoken(100ms));
    EXPECT_EQ(Ms(clock), 30); // not on to 100: the timer woke it
    EXPECT_EQ(fired, (std::vector<int64_t> { 30 }));
    loop.RunUntilWoken(10ms); // nothing due within the limit: it returns at the limit
    EXPECT_EQ(Ms(clock), 40);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(RunLoopFake, TimersDueTogetherFireInTheOrderTheyWereAdded)
{
    std::vector<char> order;
    loop.AddTimer(20ms, [&] { order.push_back('b'); });
    loop.AddTimer(10ms, [&] { order.push_back('a'); });
    loop.AddTimer(20ms, [&] { order.push_back('c'); });
    loop.RunFor(20ms);
    // The 10 ms timer was added second, so at 20 its repeat comes between 'b' and 'c'.
    EXPECT_EQ(order, (std::vector<char> { 'a', 'b', 'a', 'c' })); // at 20 all three are due
}

TEST_F(RunLoopFake, ARemovedTimerNeverFiresAgainEvenWhenAlreadyDue)
{
    int self = 0, other = 0;
    // The ids are captured by reference, since the callback is made before either AddTimer has
    // returned its id.
    platform::TimerId selfId = 0, otherId = 0;
    selfId = loop.AddTimer(10ms, [&] {
        ++self;
        loop.RemoveTimer(selfId);
        // Both timers are due at 10, and this one runs first as it was added first. The removal
        // must hold for the pass already under way, or other would become 1.
        loop.RemoveTimer(otherId); // due in this same pass
    });
    otherId = loop.AddTimer(10ms, [&] { ++other; });
    loop.RunFor(100ms);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    // An id already removed gives false.
    EXPECT_FALSE(loop.RemoveTimer(selfId));
}

TEST_F(RunLoopFake, QuitEndsTheInnermostRunAndTimersFireInANestedRun)
{
    std::vector<std::string> events;
    int ticks = 0;
    loop.AddTimer(10ms, [&] {
        ++ticks;
        events.push_back("tick " + std::to_string(Ms(clock)) + " depth " + std::to_string(loop.Depth()));
        // The third tick, at 30, comes inside the nested run and ends only that one; the fifth, at
        // 50, ends the outer run.
        if (ticks == 3 || ticks == 5)
            loop.Quit();
    });
    platform::TimerId modal = 0;
    modal = loop.AddTimer(15ms, [&] {
        // A modal loop: the other timer goes on, this one waits for its own callback to return.
        events.push_back("modal");
        // Entered at 15 from within the outer run, so the depth is 2 until the tick at 30 quits.
        // This timer is itself due again at 30 but isn't entered a second time while its callback
        // is still running.
        loop.Run();
        events.push_back("modal ended " + std::to_string(Ms(clock)));
        // Removed before the callback returns, or it would fire again and start another nested
        // run.
        loop.RemoveTimer(modal);
    });
    loop.Run();
    const std::vector<std::string> expected = {
        "tick 10 depth 1",
        "modal",
        "tick 20 depth 2",
        "tick 30 depth 2",
        "modal ended 30",
        "tick 40 depth 1",
        "tick 50 depth 1",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(loop.Depth(), 0);
}

TEST_F(RunLoopFake, QuitWithNoRunInProgressIsForgotten)
{
    loop.Quit();
    // A remembered Quit would end this run early; instead it goes the full 50 ms.
    EXPECT_FALSE(loop.RunFor(50ms));
    EXPECT_EQ(Ms(clock), 50);
}

TEST_F(RunLoopFake, SignalsBeforeThePerformCountOnceAndARemovedSourceIsNotPerformed)
{
    int a = 0, b = 0;
    platform::SourceId sa = loop.AddSource([&] { ++a; });
    platform::SourceId sb = loop.AddSource([&] { ++b; });
    loop.Signal(sa);
    loop.Signal(sa);
    loop.Signal(sb);
    // The source is removed with its signal still pending, and the signal goes with it. The two
    // signals to sa merge into one call, so the second RunOnce finds nothing to do.
    EXPECT_TRUE(loop.RemoveSource(sb));
    EXPECT_TRUE(loop.RunOnce());
    EXPECT_FALSE(loop.RunOnce());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST(RunLoopThreads, ASourceSignalledFromAnotherThreadWakesTheLoopAndRunsOnIt)
{
    platform::RunLoop loop; // the steady clock: the loop really sleeps
    std::thread::id performedOn;
    bool timedOut = false;
    platform::SourceId source = loop.AddSource([&] {
        performedOn = std::this_thread::get_id();
        loop.Quit();
    });
    // A limit for the test: if the signal failed to wake the loop, this ends the run after 10 s
    // and marks the failure rather than letting it hang.
    loop.AddTimer(10s, [&] {
        timedOut = true;
        loop.Quit();
    });
    std::thread signaller([&] {
        // Waits until the run has begun, so that the signal comes from outside while the loop is
        // running.
        while (loop.Depth() == 0)
            std::this_thread::sleep_for(1ms);
        loop.Signal(source);
    });
    loop.Run();
    // The thread uses the loop and this function's locals, so it must end before they go;
    // destroying a joinable std::thread would also terminate the program.
    signaller.join();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(performedOn, std::this_thread::get_id());
}

TEST(RunLoopThreads, QuitFromAnotherThreadEndsAWaitingRun)
{
    platform::FakeClock clock; // no timers: the run blocks until it is woken
    platform::RunLoop loop { clock };
    std::thread quitter([&] {
        // A Quit before the run has started would be forgotten and Run would then block for good,
        // so the thread waits for the depth to rise.
        while (loop.Depth() == 0)
            std::this_thread::sleep_for(1ms);
        loop.Quit();
    });
    loop.Run();
    quitter.join();
    EXPECT_EQ(loop.Depth(), 0);
}

// A window backend's own wait for its platform events: it notes the deadline it is given, and
// its first wait returns early with an event, which it hands to the loop as a signalled source.
class BackendWaiter final : public platform::LoopWaiter {
public:
    void Wait(platform::Clock& clock, std::optional<platform::TimePoint> deadline) override
    {
        // -1 stands for a wait without a deadline, when no timer is set.
        deadlines.push_back(deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                           deadline->time_since_epoch()).count()
                                     : -1);
        // The event is taken out before it is called, so it is delivered once. Returning here
        // leaves the clock where it was, ahead of the deadline.
        if (auto event = std::exchange(pendingEvent, nullptr)) {
            event();
            return;
        }
        // Jumps the fake clock to the deadline in place of sleeping, which is what makes the next
        // timer due.
        if (deadline)
            clock.SkipTo(*deadline);
    }
    void Wake() override { ++wakes; }

    std::vector<int64_t> deadlines;
    std::function<void()> pendingEvent;
    int wakes = 0;
};

TEST(RunLoopWaiter, APluggedInWaitGetsTheNextTimersDeadlineAndItsEventsAreHandledAtOnce)
{
    platform::FakeClock clock;
    BackendWaiter waiter;
    platform::RunLoop loop { clock, &waiter };
    std::vector<std::string> events;
    platform::SourceId input = loop.AddSource([&] { events.push_back("input " + std::to_string(Ms(clock))); });
    loop.AddTimer(30ms, [&] {
        events.push_back("timer " + std::to_string(Ms(clock)));
        if (Ms(clock) == 60)
            loop.Quit();
    });
    waiter.pendingEvent = [&] { loop.Signal(input); };
    // Counted from here so that only wakes during the run matter.
    int wakesBefore = waiter.wakes;
    loop.Run();
    EXPECT_EQ(events, (std::vector<std::string> { "input 0", "timer 30", "timer 60" }));
    // The first wait, until 30, is cut short at 0 by the input, so the second gets the same
    // deadline again. The timer fires at 30, the third wait lasts until 60, and the timer then
    // quits.
    EXPECT_EQ(waiter.deadlines, (std::vector<int64_t> { 30, 30, 60 }));
    EXPECT_GT(waiter.wakes, wakesBefore); // signalling goes through the backend's wake
}

TEST(RunLoopMain, SetMainRunLoopInstallsALoopAndNullRestoresTheProcesssOwn)
{
    platform::RunLoop& own = platform::MainRunLoop();
    platform::RunLoop mine;
    // The call returns the loop installed before it, and null when that was the process's own.
    EXPECT_EQ(platform::SetMainRunLoop(&mine), nullptr);
    EXPECT_EQ(&platform::MainRunLoop(), &mine);
    // Uninstalled before mine goes out of scope, or MainRunLoop would refer to a destroyed loop.
    EXPECT_EQ(platform::SetMainRunLoop(nullptr), &mine);
    EXPECT_EQ(&platform::MainRunLoop(), &own);
}

} // namespace
