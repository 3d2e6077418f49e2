#pragma once
// RunLoop: the loop that the main thread runs until it is told to quit. It fires repeating
// timers and performs sources that any thread may signal, and it can be run again from inside
// one of its own callbacks (a modal loop, mouse tracking) with its timers still firing.
//
// All callbacks run on the thread that runs the loop. Adding and removing timers and sources,
// signalling, waking and quitting are safe from any thread.

#include "platform/Clock.h"

#include <cstdint>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// Ids are unique across all loops of the process; 0 is never handed out.
using TimerId = uint64_t;
using SourceId = uint64_t;

// What the loop blocks in when it has nothing to do. The default waits on a condition
// variable; a window backend brings its own, which waits for platform events as well.
class LoopWaiter {
public:
    virtual ~LoopWaiter() = default;
    // Loop thread: returns once Wake has been called since the last return, or once clock has
    // reached deadline (none: no limit). May return early.
    virtual void Wait(Clock& clock, std::optional<TimePoint> deadline) = 0;
    // Any thread.
    virtual void Wake() = 0;
};

// The default waiter: a condition variable. Wake sets a flag, so that no wake-up between the
// loop's look for work and its wait is lost; a fake clock is skipped to the deadline instead of
// waited for.
class CondWaiter : public LoopWaiter {
public:
    void Wait(Clock& clock, std::optional<TimePoint> deadline) override;
    void Wake() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_woken = false;
};

class RunLoop {
public:
    // Neither the clock nor the waiter is owned; a null waiter selects the default one.
    explicit RunLoop(Clock& clock = SystemClock(), LoopWaiter* waiter = nullptr);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Clock& GetClock() const { return m_clock; }

    // A repeating timer: first fire one interval from now, then every interval. A timer that
    // could not fire in time fires once and keeps its phase (no catch-up). While its callback
    // runs it does not fire again, even in a nested run. Intervals under 1 ms count as 1 ms.
    TimerId AddTimer(Duration interval, std::function<void()> fire);
    // Called on the loop's thread (its own callback included), the timer never fires again once
    // this returns; from another thread, a fire already under way still runs. False for an
    // unknown id.
    bool RemoveTimer(TimerId id);

    // A source performs its callback on the loop thread after it has been signalled; signals
    // that arrive before it is performed count once.
    SourceId AddSource(std::function<void()> perform);
    bool RemoveSource(SourceId id);
    // Any thread; an unknown id only wakes the loop.
    void Signal(SourceId id);
    // Any thread: makes a waiting loop look for work again.
    void Wake();

    // Runs until Quit; may be called from inside a callback of this loop (a nested run).
    void Run();
    // Runs until Quit or until the clock has moved on by limit. True when it quit.
    bool RunFor(Duration limit);
    // Runs what is due, then waits until a timer or source has run (at most limit) and
    // returns: a caller that polls for a change looks again as soon as anything happened.
    // True when it quit.
    bool RunUntilWoken(Duration limit);
    // Fires what is due and performs what is signalled, without waiting. True when anything ran.
    bool RunOnce();
    // Any thread: ends the innermost run in progress; nothing when no run is in progress.
    void Quit();
    // Number of runs in progress (nested runs count each).
    int Depth() const;

private:
    struct Timer;
    struct Source;
    using Callback = std::shared_ptr<std::function<void()>>;

    // wakeOnce: return once something ran after a wait.
    bool RunLoopBody(std::optional<TimePoint> end, bool wakeOnce = false);
    bool FireDueTimers();
    bool PerformSignalledSources();
    std::optional<TimePoint> NextDeadline() const;
    bool TakeQuit(int depth);
    Timer* FindTimer(TimerId id);

    Clock& m_clock;
    LoopWaiter* m_waiter;
    std::unique_ptr<LoopWaiter> m_ownWaiter;

    mutable std::mutex m_mutex; // guards everything below
    std::vector<Timer> m_timers;
    std::vector<Source> m_sources;
    int m_depth = 0;
    int m_quitDepth = 0; // the run that Quit ended, 0 when none
};

// The loop of the main thread. Until SetMainRunLoop installs another, one on the steady clock
// that lives as long as the process.
RunLoop& MainRunLoop();
// Installs loop as the main loop (null: back to the process's own) and returns the previous
// one. For a backend or a test, while no other thread uses the main loop.
RunLoop* SetMainRunLoop(RunLoop* loop);

} // namespace platform
