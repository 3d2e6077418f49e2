#pragma once
// CTimeMgr: the timer manager in gp slot 30. Its clock advances by one base tick (10 ms) each
// time the base timer of the main run loop fires; numbered timers send their message, with the
// timer id as the parameter, to their target whenever their due time is reached.
//
// The base timer does not run the timers from inside the run loop's timer callback: it posts
// one tick (TIMEMGR_CHECK_TIMERS) to the main message queue, so timer messages run on the main
// thread in order with the work already queued there. The tick is posted through a QueueRelay:
// the queue holds the relay, not the manager, so a tick still queued when the manager is
// released neither keeps it alive nor reaches it.

#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/system/QueueRelay.h"
#include "fwkc/system/RunLoopTimers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CTimeMgr : public IMObject {
public:
    CTimeMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

    // Starts the base timer (again) with the tick period; stops it.
    void StartTMBaseTimer();
    void StopTMBaseTimer();

private:
    struct Timer {
        IMObject* target;
        uint32_t msg;
        uint32_t id;
        uint32_t period;  // milliseconds
        uint64_t due;     // the manager's time of the next expiry
        uint32_t stopped;
        uint64_t serial;  // tells timers apart while the table changes under a tick
    };

    ~CTimeMgr() override;

    MRESULT OnCheckTimers(void* param);
    MRESULT OnAddTimer(void* param);
    MRESULT OnRmvTimer(void* param);
    MRESULT OnEnumTimers(void* param);
    MRESULT OnResetTimer(void* param);
    MRESULT OnStopTimer(void* param);
    MRESULT OnStartTimer(void* param);
    MRESULT OnTick(void* param);

    // The first timer with that id, or null.
    Timer* FindId(uint32_t id);
    // The timer with that serial, looked for first at index hint; null when it is gone.
    Timer* FindSerial(uint64_t serial, size_t hint);
    void Fire(uint64_t serial, size_t hint);

    // Milliseconds of delivered ticks. Kept in 64 bits so that due times never wrap.
    uint64_t m_now = 0;
    uint32_t m_tick = TIMEMGR_TICK_MS;
    uint32_t m_nextId = TIMEMGR_FIRST_AUTO_ID;
    uint64_t m_nextSerial = 1;
    std::vector<Timer> m_timers;  // in the order they were added
    RunLoopTimer m_baseTimer = 0;
    QueueRelay* m_relay;          // the target of the ticks this manager queues for itself
};
