#include "fwkc/system/CTimeMgr.h"

#include "fwkc/object/NoThrow.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"

#include <new>

IMObject* MakeTimeMgr()
{
    return new (std::nothrow) CTimeMgr;
}

CTimeMgr::CTimeMgr()
    : m_relay(QueueRelay::Make(this))
{
    pgp[GP_TIME_MGR] = this;
    StartTMBaseTimer();
}

CTimeMgr::~CTimeMgr()
{
    StopTMBaseTimer();
    // Ticks already queued for this manager must not reach it once it is gone.
    if (m_relay)
        m_relay->Detach();
    if (GPObj(GP_TIME_MGR) == this)
        pgp[GP_TIME_MGR] = nullptr;
}

void CTimeMgr::StartTMBaseTimer()
{
    StopTMBaseTimer();
    m_baseTimer = TMgrStartBaseTimer(m_tick);
}

void CTimeMgr::StopTMBaseTimer()
{
    TMgrStopBaseTimer(m_baseTimer);
    m_baseTimer = 0;
}

MRESULT CTimeMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case TIMEMGR_CHECK_TIMERS:
        return OnCheckTimers(param);
    case TIMEMGR_ADD_TIMER:
        return OnAddTimer(param);
    case TIMEMGR_RMV_TIMER:
        return OnRmvTimer(param);
    case TIMEMGR_ENUM_TIMERS:
        return OnEnumTimers(param);
    case TIMEMGR_RESET_TIMER:
        return OnResetTimer(param);
    case TIMEMGR_STOP_TIMER:
        return OnStopTimer(param);
    case TIMEMGR_START_TIMER:
        return OnStartTimer(param);
    case TIMEMGR_TICK:
        return OnTick(param);
    default:
        // Also TIMEMGR_TIMEOUT and TIMEMGR_ENUM_ITEM, which the timers' targets receive.
        return 0;
    }
}

CTimeMgr::Timer* CTimeMgr::FindId(uint32_t id)
{
    for (Timer& t : m_timers) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

CTimeMgr::Timer* CTimeMgr::FindSerial(uint64_t serial, size_t hint)
{
    if (hint < m_timers.size() && m_timers[hint].serial == serial)
        return &m_timers[hint];
    for (Timer& t : m_timers) {
        if (t.serial == serial)
            return &t;
    }
    return nullptr;
}

MRESULT CTimeMgr::OnCheckTimers(void*)
{
    m_now += m_tick;
    // The timers present now are checked once each, by identity, so that targets may add,
    // remove, stop or reset timers while they are told of their own expiry.
    std::vector<uint64_t> serials;
    serials.reserve(m_timers.size());
    for (const Timer& t : m_timers)
        serials.push_back(t.serial);
    for (size_t i = 0; i < serials.size(); ++i)
        Fire(serials[i], i);
    return 0;
}

void CTimeMgr::Fire(uint64_t serial, size_t hint)
{
    Timer* t = FindSerial(serial, hint);
    if (!t || t->stopped || t->due > m_now)
        return;
    uint64_t due = t->due;
    MRESULT answer = 0;
    if (t->target) {
        IMObject* target = t->target;
        uint32_t msg = t->msg;
        answer = target->Msg(msg, MsgParam(t->id));
    }
    // Looked up again: the call may have moved or removed the record.
    t = FindSerial(serial, hint);
    if (!t)
        return;
    if (answer == 0) {
        m_timers.erase(m_timers.begin() + (t - m_timers.data()));
        return;
    }
    // The next expiry counts from the previous due time, unless the target set a new one.
    if (t->due == due)
        t->due += t->period;
}

MRESULT CTimeMgr::OnAddTimer(void* param)
{
    auto* req = static_cast<MSGS_TimeMgrAddTimer*>(param);
    if (!req)
        return 0;
    uint32_t id = req->id;
    if (id)
        OnRmvTimer(MsgParam(id)); // the id is replaced
    else
        id = m_nextId++;
    return AnswerWithoutThrowing([&]() -> MRESULT {
        m_timers.push_back({ req->target, req->msg, id, req->period, m_now + req->period, 0, m_nextSerial++ });
        return id;
    });
}

MRESULT CTimeMgr::OnRmvTimer(void* param)
{
    if (Timer* t = FindId(static_cast<uint32_t>(ParamValue(param))))
        m_timers.erase(m_timers.begin() + (t - m_timers.data()));
    return 0;
}

MRESULT CTimeMgr::OnEnumTimers(void* param)
{
    auto* callback = static_cast<IMObject*>(param);
    if (!callback)
        return 0;
    // A copy: the callback may change the table.
    std::vector<Timer> timers = m_timers;
    for (const Timer& t : timers) {
        MSGS_TimeMgrEnumItem item { t.id, t.target, t.msg, t.period, t.stopped };
        callback->Msg(TIMEMGR_ENUM_ITEM, &item);
    }
    return 0;
}

MRESULT CTimeMgr::OnResetTimer(void* param)
{
    auto* req = static_cast<MSGS_TimeMgrResetTimer*>(param);
    if (!req)
        return 0;
    if (Timer* t = FindId(req->id)) {
        if (req->period)
            t->period = req->period;
        t->due = m_now + t->period;
        t->stopped = 0;
    }
    return 0;
}

MRESULT CTimeMgr::OnStopTimer(void* param)
{
    if (Timer* t = FindId(static_cast<uint32_t>(ParamValue(param))))
        t->stopped = 1;
    return 0;
}

MRESULT CTimeMgr::OnStartTimer(void* param)
{
    if (Timer* t = FindId(static_cast<uint32_t>(ParamValue(param)))) {
        t->due = m_now + t->period;
        t->stopped = 0;
    }
    return 0;
}

MRESULT CTimeMgr::OnTick(void*)
{
    // Through the relay: a queued tick must not keep a released manager alive.
    if (m_relay)
        m_relay->PostToOwner(TIMEMGR_CHECK_TIMERS);
    return 1;
}
