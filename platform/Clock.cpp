/*
 * Moves the fake clock forward without a lock and holds the shared steady clock.
 */
#include "platform/Clock.h"

namespace platform {

bool FakeClock::SkipTo(TimePoint deadline)
{
    int64_t target = deadline.time_since_epoch().count();
    int64_t now = m_ns.load();
    // A failed exchange reloads now, so a later time set by another thread stands.
    while (now < target && !m_ns.compare_exchange_weak(now, target)) {
    }
    return true;
}

Clock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}

} // namespace platform
