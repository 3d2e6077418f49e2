#pragma once
// Time as the run loop sees it: the machine's steady clock, or a fake clock that only moves when
// a test (or the loop, when it would otherwise sleep) moves it, so timer tests run exactly and
// instantly.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

using Duration = std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint Now() const = 0;
    // Asked by a loop that has nothing to do before deadline. A fake clock jumps there and
    // answers true; the steady clock answers false, and the loop really waits.
    virtual bool SkipTo(TimePoint deadline) = 0;
};

class SteadyClock final : public Clock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    bool SkipTo(TimePoint) override { return false; }
};

// Starts at the epoch of TimePoint and never moves backwards. Safe to read from any thread.
class FakeClock final : public Clock {
public:
    TimePoint Now() const override { return TimePoint(Duration(m_ns.load())); }
    bool SkipTo(TimePoint deadline) override;
    void Advance(Duration d) { m_ns.fetch_add(d.count() > 0 ? d.count() : 0); }

private:
    std::atomic<int64_t> m_ns { 0 };
};

// A timer interval from seconds. Negative, not-a-number and longer intervals than a day are
// taken as a day: no caller means them, and the nanoseconds must not overflow.
inline Duration SecondsToDuration(double seconds)
{
    constexpr double DAY = 86400.0;
    if (!(seconds >= 0.0) || seconds > DAY)
        seconds = DAY;
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

// The process's steady clock, the default of every run loop.
Clock& SystemClock();

} // namespace platform
