/*
 * Runs timer callbacks and signalled sources on the thread that runs the loop, and sleeps in the
 * waiter when there is nothing to do. Each pass of RunLoopBody fires due timers, performs sources,
 * then waits for the next deadline or a Wake. One mutex guards the lists, the depth and the
 * pending quit; callbacks run with it released, so they may add, remove, signal, quit or start a
 * nested run. Other threads change that state first and wake the waiter after.
 */
#include "platform/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>

namespace platform {

namespace {

std::atomic<uint64_t> g_nextId { 1 };

// Timers and sources of all loops draw from one count that starts at 1, so 0 can mean none.
uint64_t NextId()
{
    return g_nextId.fetch_add(1);
}

constexpr Duration MIN_INTERVAL = std::chrono::milliseconds(1);

std::atomic<RunLoop*> g_mainLoop { nullptr };

} // namespace

// m_woken remembers a Wake that came before the wait, so it is not lost; several wakes before one
// wait count as one. When SkipTo returns true there is no sleeping.
void CondWaiter::Wait(Clock& clock, std::optional<TimePoint> deadline)
{
    std::unique_lock lock(m_mutex);
    if (!m_woken) {
        if (!deadline)
            m_cond.wait(lock, [this] { return m_woken; });
        else if (!clock.SkipTo(*deadline))
            m_cond.wait_until(lock, *deadline, [this] { return m_woken; });
    }
    m_woken = false;
}

void CondWaiter::Wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_cond.notify_one();
}

struct RunLoop::Timer {
    TimerId id;
    Duration interval;
    TimePoint due;
    Callback fire;
    // Set while the callback runs, so that a nested run neither fires the timer again nor waits
    // for it.
    bool firing = false;
};

struct RunLoop::Source {
    SourceId id;
    Callback perform;
    bool signalled = false;
};

RunLoop::RunLoop(Clock& clock, LoopWaiter* waiter)
    : m_clock(clock)
    , m_waiter(waiter)
{
    if (!m_waiter) {
        m_ownWaiter = std::make_unique<CondWaiter>();
        m_waiter = m_ownWaiter.get();
    }
}

RunLoop::~RunLoop() = default;

TimerId RunLoop::AddTimer(Duration interval, std::function<void()> fire)
{
    // At least 1 ms, since FireDueTimers divides by the interval.
    interval = std::max(interval, MIN_INTERVAL);
    TimerId id = NextId();
    // Shared, so that a callback that removes its own timer is not destroyed while it runs.
    auto callback = std::make_shared<std::function<void()>>(std::move(fire));
    {
        std::lock_guard lock(m_mutex);
        m_timers.push_back({ id, interval, m_clock.Now() + interval, std::move(callback) });
    }
    // A loop waiting for an older, later deadline must look again.
    m_waiter->Wake();
    return id;
}

bool RunLoop::RemoveTimer(TimerId id)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

SourceId RunLoop::AddSource(std::function<void()> perform)
{
    SourceId id = NextId();
    std::lock_guard lock(m_mutex);
    m_sources.push_back({ id, std::make_shared<std::function<void()>>(std::move(perform)) });
    return id;
}

bool RunLoop::RemoveSource(SourceId id)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_sources.begin(), m_sources.end(), [id](const Source& s) { return s.id == id; });
    if (it == m_sources.end())
        return false;
    m_sources.erase(it);
    return true;
}

void RunLoop::Signal(SourceId id)
{
    {
        std::lock_guard lock(m_mutex);
        for (Source& s : m_sources) {
            if (s.id == id) {
                s.signalled = true;
                break;
            }
        }
    }
    m_waiter->Wake();
}

void RunLoop::Wake()
{
    m_waiter->Wake();
}

// Aims at the innermost run of this moment; with no run going it does nothing and is not
// remembered.
void RunLoop::Quit()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_depth == 0)
            return;
        m_quitDepth = m_depth;
    }
    m_waiter->Wake();
}

int RunLoop::Depth() const
{
    std::lock_guard lock(m_mutex);
    return m_depth;
}

void RunLoop::Run()
{
    RunLoopBody(std::nullopt);
}

// True when Quit ended the run, false when the time ran out.
bool RunLoop::RunFor(Duration limit)
{
    return RunLoopBody(m_clock.Now() + limit);
}

// Ends early after the first pass that finds work once the loop has waited; a wake that brings no
// work keeps it waiting. The result is true only for a Quit.
bool RunLoop::RunUntilWoken(Duration limit)
{
    return RunLoopBody(m_clock.Now() + limit, true);
}

bool RunLoop::RunOnce()
{
    bool fired = FireDueTimers();
    bool performed = PerformSignalledSources();
    return fired || performed;
}

bool RunLoop::TakeQuit(int depth)
{
    std::lock_guard lock(m_mutex);
    if (m_quitDepth != depth)
        return false;
    m_quitDepth = 0;
    return true;
}

bool RunLoop::RunLoopBody(std::optional<TimePoint> end, bool wakeOnce)
{
    bool waited = false;
    int depth;
    {
        std::lock_guard lock(m_mutex);
        depth = ++m_depth;
    }
    bool quit = false;
    for (;;) {
        if ((quit = TakeQuit(depth)))
            break;
        bool ran = RunOnce();
        // Looked at again because a callback may have quit; as this comes before the time check,
        // the quit is what the run reports.
        if ((quit = TakeQuit(depth)))
            break;
        if (end && m_clock.Now() >= *end)
            break;
        if (ran) {
            if (wakeOnce && waited)
                break;
            continue;
        }
        std::optional<TimePoint> deadline = NextDeadline();
        // The wait lasts until the earlier of the end and the next timer; with neither, only a
        // Wake ends it.
        if (end && (!deadline || *end < *deadline))
            deadline = end;
        m_waiter->Wait(m_clock, deadline);
        waited = true;
    }
    std::lock_guard lock(m_mutex);
    --m_depth;
    // A quit meant for this run or an inner one that ended on its own must not end an outer run.
    if (m_quitDepth > m_depth)
        m_quitDepth = 0;
    return quit;
}

RunLoop::Timer* RunLoop::FindTimer(TimerId id)
{
    for (Timer& t : m_timers) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

bool RunLoop::FireDueTimers()
{
    TimePoint now = m_clock.Now();
    std::vector<std::pair<TimePoint, TimerId>> due;
    {
        std::lock_guard lock(m_mutex);
        for (const Timer& t : m_timers) {
            if (!t.firing && t.due <= now)
                due.emplace_back(t.due, t.id);
        }
    }
    if (due.empty())
        return false;
    // Earliest first; timers due at the same moment in the order they were added.
    std::sort(due.begin(), due.end());

    for (const auto& [when, id] : due) {
        Callback fire;
        {
            std::lock_guard lock(m_mutex);
            Timer* t = FindTimer(id);
            if (!t || t->firing) // removed, or fired by a nested run meanwhile
                continue;
            t->firing = true;
            // The next fire keeps the timer's phase: missed fires are skipped, not repeated.
            auto missed = (now - t->due) / t->interval;
            // With an interval of 10, a timer due at 100 and seen at 125 has missed 2 and is next
            // due at 130.
            t->due += t->interval * (missed + 1);
            fire = t->fire;
        }
        (*fire)();
        std::lock_guard lock(m_mutex);
        // Looked up again, because the callback may have removed the timer or changed the list,
        // and the old pointer may no longer hold.
        if (Timer* t = FindTimer(id))
            t->firing = false;
    }
    return true;
}

bool RunLoop::PerformSignalledSources()
{
    std::vector<SourceId> ready;
    {
        std::lock_guard lock(m_mutex);
        for (Source& s : m_sources) {
            if (s.signalled) {
                // Cleared before the callback runs, so that a signal sent during it brings another
                // pass.
                s.signalled = false;
                ready.push_back(s.id);
            }
        }
    }
    for (SourceId id : ready) {
        Callback perform;
        {
            std::lock_guard lock(m_mutex);
            auto it = std::find_if(
                m_sources.begin(), m_sources.end(), [id](const Source& s) { return s.id == id; });
            if (it == m_sources.end()) // removed by an earlier callback
                continue;
            perform = it->perform;
        }
        (*perform)();
    }
    return !ready.empty();
}

std::optional<TimePoint> RunLoop::NextDeadline() const
{
    std::optional<TimePoint> next;
    std::lock_guard lock(m_mutex);
    for (const Timer& t : m_timers) {
        // A timer whose callback is running (a nested run) waits for it to return.
        if (!t.firing && (!next || t.due < *next))
            next = t.due;
    }
    return next;
}

// The loop given to SetMainRunLoop goes first; without one, a loop made at the first such call
// serves.
RunLoop& MainRunLoop()
{
    if (RunLoop* loop = g_mainLoop.load())
        return *loop;
    // Never destroyed: threads that outlive main may still wake it while the process ends.
    static RunLoop* own = new RunLoop;
    return *own;
}

// Gives back the loop set before, so that the caller can restore it; null returns to the loop
// MainRunLoop makes itself.
RunLoop* SetMainRunLoop(RunLoop* loop)
{
    return g_mainLoop.exchange(loop);
}

} // namespace platform
