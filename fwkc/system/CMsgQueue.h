#pragma once
// CMsgQueue: a message queue. Posts are written as records into a ring of one 64 KiB block
// (payloads copied in), and dispatch later delivers each by calling its target's Msg: on the
// main thread for the main queue (MQTYPE_MAIN, gp slot 11), on the queue's own worker thread
// for a worker queue (MQTYPE_WORKER).
//
// One mutex guards the ring and the worker's state; it is never held while a handler runs.
// A post takes a reference to its target, and the queue gives it back once the record is
// delivered (after the call) or discarded (by a discard, a free or the queue's release), always
// outside the lock and on the thread that delivers or discards: a target released by everyone
// else while its record waits stays alive until then. Dispatch copies each record out and moves
// past it before the call, so handlers may post, dispatch again, discard, or release the queue
// or their target. A worker thread is joined by the queue, never detached; a queue released
// from its own worker thread hands that thread to be joined by another. A worker that runs empty
// waits a short idle time for the next post before it ends, so a burst of posts reuses one
// thread; a release wakes it at once.
//
// The queue's life (every change under m_lock):
//
//   state       flags                      entered by                      left by
//   open        -                          Create                          the last Release
//   doomed      m_doomed, m_closing        the last Release inside one of  the dispatch on that thread
//                                          this thread's handlers          returning to its top frame
//   destroying  m_destroying, m_closing    the one thread that sets it:    delete, after shutdown
//                                          the last Release outside a       has discarded, stopped
//                                          handler, or a doomed queue's     and joined the worker and
//                                          outermost dispatch returning     waited for handlers on
//                                                                          other threads
//
// Only the thread that sets m_destroying destroys the queue; every other dispatch that finds it
// set returns 1 and touches the queue no more once it lets go of the lock.

#include "fwkc/sdk/IMsgQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CMsgQueue : public IMsgQueue {
public:
    // The ring: one block, records in its first RING_CAPACITY bytes, a guard word after them.
    static constexpr uint32_t RING_BYTES = 0x10000;
    static constexpr uint32_t RING_CAPACITY = 0xFFFC;
    static constexpr uint32_t RING_GUARD = 0xF07549DB;
    // A record: u32 length (header + payload), u32 message id, target, parameter, payload.
    // Records start on 8-byte boundaries so that a payload is aligned for any record type.
    static constexpr uint32_t RECORD_HEADER = 8 + 2 * sizeof(void*);
    static constexpr uint32_t RECORD_ALIGN = 8;
    // The most timer ticks (TIMEMGR_CHECK_TIMERS) that wait at once; further ones are dropped.
    static constexpr uint32_t MAX_PENDING_TICKS = 10;
    // The most records the ring can hold at once (each at least a header long).
    static constexpr uint32_t MAX_RECORDS = RING_CAPACITY / RECORD_HEADER + 1;
    // How long a worker that ran empty waits for the next post before its thread ends.
    static constexpr std::chrono::milliseconds WORKER_IDLE { 30 };
    // How many times it yields, watching for a post, before it sleeps.
    static constexpr int WORKER_YIELDS = 64;

    // Null when the ring cannot be had or the type is unknown.
    static CMsgQueue* Create(MQTYPE type);

    MRESULT Msg(unsigned int msg, void* param) override;
    // The count is kept under the queue's lock: a worker thread and the owner may both hold it.
    MRESULT Release() override;
    IMObject* AddRef() override;
    MRESULT RefCount() override;

    // Joins the worker threads of queues that were released on their own worker thread.
    static void JoinFinishedWorkers();
    // The same as MSGQUEUE_SUSPEND: blocks the calling thread until resumePosix.
    void QWaitForPost();
    // Ends every MSGQUEUE_SUSPEND wait.
    static void resumePosix();
    static void SignalConWakeup();

private:
    // A record copied out of the ring for its call. The target comes with the reference its
    // post took; deliver is false when the payload could not be copied.
    struct Delivery {
        uint32_t msg = 0;
        bool deliver = true;
        IMObject* target = nullptr;
        void* param = nullptr;
        alignas(16) unsigned char inlinePayload[256];
        std::unique_ptr<unsigned char[]> bigPayload;
    };
    // The targets of discarded records, collected under the lock and released after it.
    struct Dropped {
        IMObject* targets[MAX_RECORDS];
        uint32_t count = 0;
        void Add(IMObject* target);
        // Gives back each reference; called without the queue's lock.
        void ReleaseAll();
    };

    explicit CMsgQueue(MQTYPE type);
    ~CMsgQueue() override;

    MRESULT OnPost(void* param);
    MRESULT OnDispatch(void* param);
    MRESULT OnDiscard(void* param);
    MRESULT OnDiscardMsg(void* param);
    MRESULT OnAbort(void* param);
    MRESULT OnIsAborted(void* param);
    MRESULT OnWait(void* param);
    MRESULT OnFree(void* param);
    MRESULT OnShutdown(void* param);
    MRESULT OnGetThread(void* param);
    MRESULT OnDetachThread(void* param);
    MRESULT OnSuspend(void* param);
    MRESULT OnWake(void* param);
    // MSGQUEUE_WAKE: asks the window manager to wake the main loop, or, without one, signals
    // the loop's wake-up source.
    static void WakeMainLoop();

    // The ring (CMsgQueueRing.cpp); all under m_lock.
    bool WriteRecord(const MSGS_MsgQueuePost& post, uint32_t length);
    bool TakeRecord(Delivery& out);
    void ResetIfEmpty();
    void DiscardAll(Dropped& dropped);
    void DiscardMatching(IMObject* target, uint32_t msg, Dropped& dropped);

    // Delivers records until the queue is empty, aborted, freed or stopped by a stop mark.
    // workerRun: the worker's own run, which ends the worker under the lock when nothing is left.
    // Returns 1 when the queue was destroyed during the run.
    MRESULT DispatchRun(bool workerRun);
    // Called with the lock held after a call-out; true when the queue has been destroyed or is
    // being destroyed by another thread.
    bool AfterCallOut(std::unique_lock<std::mutex>& lock);
    // The worker, run empty: waits up to WORKER_IDLE for a post. True when there is one to take;
    // false when the worker should end (idle, aborted or closing).
    bool WaitForPost(std::unique_lock<std::mutex>& lock);
    // Stops the worker, waits for call-outs on other threads, frees the ring, destroys this.
    // Called by the one thread that set m_destroying.
    void Destroy();

    // The worker thread (CMsgQueueThread.cpp).
    static void RunThread2(void* queue);
    bool StartWorkerLocked(std::thread& finished);
    // A thread that cannot join itself leaves its own handle to JoinFinishedWorkers.
    static void AdoptFinishedWorker(std::thread&& thread);
    static void suspendPosix();
    // How many dispatch calls of this queue the calling thread is inside.
    int FramesOnThisThread() const;

    std::mutex m_lock;
    std::condition_variable m_idle; // a call-out ended
    std::condition_variable m_posted; // a post, an abort or the close, for a waiting worker
    uint8_t* m_ring = nullptr;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    uint32_t m_wrap = RING_CAPACITY; // where the records before the wrap end
    bool m_wrapped = false;          // records lie in [read, wrap) and then [0, write)
    uint32_t m_pending = 0;
    std::atomic<uint32_t> m_postCount { 0 }; // records written; polled without the lock
    uint32_t m_pendingTicks = 0;
    MQTYPE m_type;

    std::thread m_thread;            // joinable until joined, even after the worker ended
    bool m_workerActive = false;     // the worker thread is delivering or waiting for a post
    bool m_workerSleeping = false;   // the worker waits on m_posted
    bool m_abort = false;
    bool m_freed = false;
    bool m_suspended = false;
    bool m_closing = false;          // shutdown has begun: no more posts
    bool m_doomed = false;           // released during a call-out: destroyed when it returns
    bool m_destroying = false;       // one thread has begun to destroy the queue
    int m_callOuts = 0;              // handlers running, on any thread
    int m_wakers = 0;                // posts about to wake the worker, after their unlock
};
