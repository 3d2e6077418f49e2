#include "fwkc/system/RunLoopTimers.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "platform/Platform.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <unordered_set>

namespace {

// The record behind a system timer's handle.
struct SysTimerRecord {
    IMObject* target;
    void* param;
    uint32_t msg;
    uint32_t flag;
    RunLoopTimer timer;
};

// The records of the system timers still running: a stop of a record not among them (stopped
// already, or never a system timer's) is ignored instead of freeing memory a second time.
std::mutex liveMutex;
std::unordered_set<const void*> liveTimers;

bool TakeLiveTimer(const void* record)
{
    std::lock_guard lock(liveMutex);
    return liveTimers.erase(record) != 0;
}

// The current wake-up source of the main loop. Posting threads read it; only the main thread
// replaces it. Ids are never reused, so a stale id signals nothing.
std::atomic<platform::SourceId> wakeupSource { 0 };

// Intervals beyond a day, negative or not a number are taken as a day: no caller means them,
// and the conversion to the loop's nanoseconds must not overflow.
platform::Duration IntervalOf(double seconds)
{
    constexpr double DAY = 86400.0;
    if (!(seconds >= 0.0) || seconds > DAY)
        seconds = DAY;
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(seconds));
}

} // namespace

RunLoopTimer AddRunLoopTimer(double seconds, void* info)
{
    return platform::MainRunLoop().AddTimer(IntervalOf(seconds), [info] { timerHandler(info); });
}

void RemoveRunLoopTimer(RunLoopTimer timer)
{
    if (timer)
        platform::MainRunLoop().RemoveTimer(timer);
}

void timerHandler(void* info)
{
    if (!info) {
        GPSend(GP_TIME_MGR, TIMEMGR_CHECK_TIMERS);
        return;
    }
    // The target may stop this timer during the call; the record is not read after it.
    auto* rec = static_cast<SysTimerRecord*>(info);
    SendMsg(rec->target, rec->msg, rec->param);
}

RunLoopTimer TMgrStartBaseTimer(unsigned int ms)
{
    AddRunLoopWakeup();
    return AddRunLoopTimer(ms / 1000.0, nullptr);
}

void TMgrStopBaseTimer(RunLoopTimer timer)
{
    RemoveRunLoopTimer(timer);
}

void AddRunLoopWakeup()
{
    platform::RunLoop& loop = platform::MainRunLoop();
    platform::SourceId source = loop.AddSource([] { wakeupCallback(nullptr); });
    platform::SourceId old = wakeupSource.exchange(source);
    if (old)
        loop.RemoveSource(old);
}

void wakeupCallback(void*)
{
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_DISPATCH);
}

void RunLoopWakeup()
{
    // The source belongs to the main loop whichever thread posts; signalling it wakes that loop.
    platform::MainRunLoop().Signal(wakeupSource.load());
}

void* SystemStartTimer(const MSGS_SysStartTimer* request)
{
    if (!request)
        return nullptr;
    auto* rec = static_cast<SysTimerRecord*>(SysMemAlloc(sizeof(SysTimerRecord)));
    if (!rec)
        return nullptr;
    *rec = { request->target, request->param, request->msg, request->flag, 0 };
    rec->timer = AddRunLoopTimer(request->interval, rec);
    std::lock_guard lock(liveMutex);
    liveTimers.insert(rec);
    return rec;
}

MRESULT SystemStopTimer(void* record)
{
    auto* rec = static_cast<SysTimerRecord*>(record);
    if (!rec || !TakeLiveTimer(rec))
        return 0;
    RemoveRunLoopTimer(rec->timer);
    SysMemFree(rec);
    return 0;
}

void StartConRunLoop()
{
    platform::MainRunLoop().Run();
}

void StopConRunLoop()
{
    platform::MainRunLoop().Quit();
}

bool ConRunLoopRunning()
{
    return platform::MainRunLoop().Depth() > 0;
}
