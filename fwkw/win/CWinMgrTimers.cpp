// Run-loop timers of the window manager: SYSTEM_START_TIMER makes a repeating timer of the main
// run loop that sends its message to its target; a zero answer stops it.

#include "fwkw/win/CWinMgr.h"

#include "fwkc/sdk/ISystem.h"

MRESULT CWinMgr::OnStartTimer(void* param)
{
    auto* req = static_cast<const MSGS_SysStartTimer*>(param);
    if (!req)
        return 0;
    uintptr_t handle = m_nextTimer++;
    platform::TimerId timer = platform::MainRunLoop().AddTimer(platform::SecondsToDuration(req->interval), [this, handle] {
        OnTimerFire(handle);
    });
    m_timers[handle] = { req->target, req->param, req->msg, req->flag, timer };
    return static_cast<MRESULT>(handle);
}

void CWinMgr::OnTimerFire(uintptr_t handle)
{
    auto it = m_timers.find(handle);
    if (it == m_timers.end())
        return;
    Timer t = it->second;
    // The target may stop this timer or others while it runs: looked up again afterwards.
    if (SendMsg(t.target, t.msg, t.param) == 0)
        OnStopTimer(reinterpret_cast<void*>(handle));
}

MRESULT CWinMgr::OnStopTimer(void* param)
{
    auto it = m_timers.find(reinterpret_cast<uintptr_t>(param));
    if (it == m_timers.end())
        return 0; // stopped already (by a zero answer, or twice): nothing is freed again
    platform::MainRunLoop().RemoveTimer(it->second.platformTimer);
    m_timers.erase(it);
    return 0;
}
