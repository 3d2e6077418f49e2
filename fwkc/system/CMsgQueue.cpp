// The message queue's life, its message table and dispatch.

#include "fwkc/system/CMsgQueue.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkc/system/RunLoopTimers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The queues whose dispatch the calling thread is inside, innermost last.
thread_local std::vector<const CMsgQueue*> tl_dispatching;

} // namespace

IMsgQueue* MakeMsgQueue2(MQTYPE type)
{
    return CMsgQueue::Create(type);
}

CMsgQueue* CMsgQueue::Create(MQTYPE type)
{
    if (type != MQTYPE_MAIN && type != MQTYPE_WORKER)
        return nullptr;
    JoinFinishedWorkers();
    auto* queue = new (std::nothrow) CMsgQueue(type);
    if (queue && !queue->m_ring) {
        delete queue;
        return nullptr;
    }
    return queue;
}

CMsgQueue::CMsgQueue(MQTYPE type)
    : m_type(type)
{
    m_ring = static_cast<uint8_t*>(SysMemAlloc(RING_BYTES));
    if (!m_ring)
        return;
    std::memset(m_ring, 0, RING_CAPACITY);
    std::memcpy(m_ring + RING_CAPACITY, &RING_GUARD, sizeof RING_GUARD);
}

CMsgQueue::~CMsgQueue()
{
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            AdoptFinishedWorker(std::move(m_thread));
        else
            m_thread.join();
    }
    if (GPObj(GP_MAIN_QUEUE) == this)
        pgp[GP_MAIN_QUEUE] = nullptr;
    SysMemFree(m_ring);
}

MRESULT CMsgQueue::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case MSGQUEUE_POST:
        return OnPost(param);
    case MSGQUEUE_DISPATCH:
        return OnDispatch(param);
    case MSGQUEUE_DISCARD:
        return OnDiscard(param);
    case MSGQUEUE_DISCARD_MSG:
        return OnDiscardMsg(param);
    case MSGQUEUE_ABORT:
        return OnAbort(param);
    case MSGQUEUE_IS_ABORTED:
        return OnIsAborted(param);
    case MSGQUEUE_WAIT:
        return OnWait(param);
    case MSGQUEUE_FREE:
        return OnFree(param);
    case MSGQUEUE_SHUTDOWN:
        return OnShutdown(param);
    case MSGQUEUE_GET_THREAD:
        return OnGetThread(param);
    case MSGQUEUE_DETACH_THREAD:
        return OnDetachThread(param);
    case MSGQUEUE_SUSPEND:
        return OnSuspend(param);
    case MSGQUEUE_WAKE:
        return OnWake(param);
    default:
        // Also the stop and done marks, which are record ids rather than operations.
        return 0;
    }
}

IMObject* CMsgQueue::AddRef()
{
    std::lock_guard lock(m_lock);
    m_refCount.fetch_add(1);
    return this;
}

MRESULT CMsgQueue::RefCount()
{
    std::lock_guard lock(m_lock);
    return m_refCount;
}

MRESULT CMsgQueue::Release()
{
    {
        std::lock_guard lock(m_lock);
        if (int16_t left = static_cast<int16_t>(m_refCount.fetch_sub(1) - 1); left > 0)
            return left;
        if (m_destroying)
            return 0;
        m_closing = true;
        if (FramesOnThisThread() > 0) {
            // A handler let go of the queue: the dispatch that called it destroys it on return.
            m_doomed = true;
            m_posted.notify_all();
            return 0;
        }
        m_destroying = true;
    }
    Destroy();
    return 0;
}

void CMsgQueue::Destroy()
{
    Msg(MSGQUEUE_SHUTDOWN, nullptr);
    delete this;
}

int CMsgQueue::FramesOnThisThread() const
{
    return static_cast<int>(std::count(tl_dispatching.begin(), tl_dispatching.end(), this));
}

MRESULT CMsgQueue::OnPost(void* param)
{
    auto* post = static_cast<MSGS_MsgQueuePost*>(param);
    if (!post || (post->payloadSize && !post->param))
        return 0;
    uint64_t length = uint64_t { RECORD_HEADER } + post->payloadSize;
    if (length > RING_CAPACITY)
        return 0; // larger than the whole ring

    // The record holds its target until it is delivered or discarded.
    if (post->target)
        post->target->AddRef();
    std::thread finished;
    bool queued = false;
    bool wake = false;
    bool wakeWorker = false;
    {
        std::lock_guard lock(m_lock);
        bool open = m_ring && !m_closing;
        bool tickRoom = post->msg != TIMEMGR_CHECK_TIMERS || m_pendingTicks < MAX_PENDING_TICKS;
        // A new worker waits for the lock, so it finds the record written below.
        if (open && tickRoom && (m_type != MQTYPE_WORKER || m_workerActive || StartWorkerLocked(finished)))
            queued = WriteRecord(*post, static_cast<uint32_t>(length));
        wake = queued && m_type == MQTYPE_MAIN;
        // Woken after the unlock, so that the worker does not wake into a held lock; the count
        // keeps a shutdown from freeing the queue until that wake-up is done.
        wakeWorker = queued && m_workerSleeping;
        if (wakeWorker)
            ++m_wakers;
    }
    if (wakeWorker) {
        m_posted.notify_one();
        std::lock_guard lock(m_lock);
        if (--m_wakers == 0)
            m_idle.notify_all();
    }
    // From here on the queue is not touched: once the record is visible, a handler on another
    // thread may already have released the queue.
    if (!queued && post->target)
        post->target->Release();
    if (finished.joinable())
        finished.join();
    if (wake)
        WakeMainLoop();
    return queued ? 1 : 0;
}

MRESULT CMsgQueue::OnDispatch(void*)
{
    return DispatchRun(false);
}

MRESULT CMsgQueue::DispatchRun(bool workerRun)
{
    std::unique_lock lock(m_lock);
    for (;;) {
        if (m_destroying)
            return 1; // another thread destroys the queue
        Delivery d;
        bool taken = !m_doomed && !m_abort && TakeRecord(d);
        bool stopMark = taken && d.msg == MSGQUEUE_STOP_MARK;
        if (stopMark) {
            lock.unlock();
            if (d.target)
                d.target->Release();
            lock.lock();
            taken = false;
        }
        if (!taken) {
            // A stop mark ends the run at once; what follows it waits for the next run.
            if (workerRun && !stopMark && WaitForPost(lock))
                continue;
            if (workerRun)
                m_workerActive = false; // the thread touches the queue no more
            return 0;
        }
        ++m_callOuts;
        tl_dispatching.push_back(this);
        lock.unlock();

        // The reference the post took holds the target for the length of the call.
        if (IMObject* target = d.target) {
            if (d.deliver)
                target->Msg(d.msg, d.param);
            target->Release();
        }

        lock.lock();
        tl_dispatching.pop_back();
        if (AfterCallOut(lock))
            return 1;
    }
}

bool CMsgQueue::WaitForPost(std::unique_lock<std::mutex>& lock)
{
    // First a few yields without the lock: a post that follows at once is taken without a
    // sleep and a wake-up through the kernel, and a worker sharing its core with the posting
    // thread lets that thread run (a busy poll would hold the core the post needs). Then a
    // sleep until a post, the close or the end of the idle time.
    auto stop = [this] { return m_abort || m_closing || m_doomed || m_destroying; };
    uint32_t seen = m_postCount.load(std::memory_order_relaxed);
    lock.unlock();
    for (int i = 0; i < WORKER_YIELDS && m_postCount.load(std::memory_order_relaxed) == seen; ++i)
        std::this_thread::yield();
    // While the poster is still writing a burst, let it finish first: taking each record as it
    // lands would make the two threads fight for the lock once per record.
    for (int i = 0; i < WORKER_YIELDS; ++i) {
        uint32_t now = m_postCount.load(std::memory_order_relaxed);
        if (now == seen)
            break;
        seen = now;
        std::this_thread::yield();
    }
    lock.lock();
    if (stop() || m_pending > 0)
        return !stop() && m_pending > 0;
    m_workerSleeping = true;
    m_posted.wait_for(lock, WORKER_IDLE, [&] { return stop() || m_pending > 0; });
    m_workerSleeping = false;
    return !stop() && m_pending > 0;
}

bool CMsgQueue::AfterCallOut(std::unique_lock<std::mutex>& lock)
{
    --m_callOuts;
    m_idle.notify_all();
    if (m_destroying)
        return true; // another thread destroys the queue once this one lets go of the lock
    if (!m_doomed)
        return false;
    // An outer dispatch of this thread is still inside a call: it destroys the queue.
    if (FramesOnThisThread() > 0)
        return true;
    m_destroying = true;
    lock.unlock();
    Destroy();
    return true;
}

MRESULT CMsgQueue::OnDiscard(void*)
{
    Dropped dropped;
    {
        std::lock_guard lock(m_lock);
        DiscardAll(dropped);
    }
    dropped.ReleaseAll();
    return 0;
}

MRESULT CMsgQueue::OnDiscardMsg(void* param)
{
    auto* rec = static_cast<MSGS_MsgQueueDiscard*>(param);
    if (!rec)
        return 0;
    Dropped dropped;
    {
        std::lock_guard lock(m_lock);
        DiscardMatching(rec->target, rec->msg, dropped);
    }
    dropped.ReleaseAll();
    return 0;
}

MRESULT CMsgQueue::OnAbort(void*)
{
    std::lock_guard lock(m_lock);
    m_abort = m_workerActive;
    m_posted.notify_all();
    return 0;
}

MRESULT CMsgQueue::OnIsAborted(void*)
{
    std::lock_guard lock(m_lock);
    return m_abort ? 1 : 0;
}

MRESULT CMsgQueue::OnWait(void*)
{
    std::thread worker;
    {
        std::lock_guard lock(m_lock);
        if (!m_abort && m_workerActive && m_thread.get_id() != std::this_thread::get_id()) {
            m_abort = true;
            m_posted.notify_all();
            worker = std::move(m_thread);
        }
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard lock(m_lock);
    m_abort = false;
    return 0;
}

MRESULT CMsgQueue::OnFree(void*)
{
    uint8_t* ring;
    Dropped dropped;
    {
        std::lock_guard lock(m_lock);
        DiscardAll(dropped);
        ring = m_ring;
        m_ring = nullptr;
        m_freed = true;
    }
    dropped.ReleaseAll();
    SysMemFree(ring);
    return 0;
}

MRESULT CMsgQueue::OnShutdown(void*)
{
    std::thread worker;
    Dropped dropped;
    {
        std::unique_lock lock(m_lock);
        m_closing = true;
        DiscardAll(dropped);
        m_posted.notify_all(); // a worker waiting for a post ends at once
        if (m_workerActive)
            m_abort = true; // the worker delivers nothing more
        // Handlers running on other threads return first; this thread's own cannot.
        int own = FramesOnThisThread();
        m_idle.wait(lock, [&] { return m_callOuts <= own && m_wakers == 0; });
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            worker = std::move(m_thread);
    }
    dropped.ReleaseAll();
    if (worker.joinable())
        worker.join();
    {
        std::lock_guard lock(m_lock);
        m_abort = false;
    }
    OnFree(nullptr);
    JoinFinishedWorkers();
    return 0;
}

MRESULT CMsgQueue::OnGetThread(void*)
{
    std::lock_guard lock(m_lock);
    return m_workerActive ? static_cast<MRESULT>(m_thread.native_handle()) : 0;
}

MRESULT CMsgQueue::OnDetachThread(void*)
{
    // The worker is never detached: the queue joins it before it goes away.
    return 0;
}

MRESULT CMsgQueue::OnSuspend(void*)
{
    {
        std::lock_guard lock(m_lock);
        m_suspended = true;
    }
    suspendPosix();
    std::lock_guard lock(m_lock);
    m_suspended = false;
    return 0;
}

MRESULT CMsgQueue::OnWake(void*)
{
    WakeMainLoop();
    return 0;
}

void CMsgQueue::WakeMainLoop()
{
    if (IMObject* winMgr = GPObj(GP_WINMGR))
        winMgr->Msg(SYSTEM_WAKE_MAIN_LOOP, nullptr);
    else
        RunLoopWakeup();
}
