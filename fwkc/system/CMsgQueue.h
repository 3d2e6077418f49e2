#pragma once
// CMsgQueue: a message queue. Posts are written as records into a ring of one 64 KiB block
// (payloads copied in), and dispatch later delivers each by calling its target's Msg: on the
// main thread for the main queue (MQTYPE_MAIN, gp slot 11), on the queue's own worker thread
// for a worker queue (MQTYPE_WORKER).
//
// One mutex guards the ring and the worker's state; it is never held while a handler runs.
// Dispatch copies each record out and moves past it before the call, and holds the target and
// the queue for the length of the call, so handlers may post, dispatch again, discard, or
// release the queue or their target. A worker thread is joined by the queue, never detached;
// a queue released from its own worker thread hands that thread to be joined by another.

#include "fwkc/sdk/IMsgQueue.h"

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
    // A record copied out of the ring for its call.
    struct Delivery {
        uint32_t msg = 0;
        IMObject* target = nullptr;
        void* param = nullptr;
        alignas(16) unsigned char inlinePayload[256];
        std::unique_ptr<unsigned char[]> bigPayload;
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
    void DiscardAll();
    void DiscardMatching(IMObject* target, uint32_t msg);

    // Delivers records until the queue is empty, aborted, freed or stopped by a stop mark.
    // workerRun: the worker's own run, which ends the worker under the lock when nothing is left.
    // Returns 1 when the queue was destroyed during the run.
    MRESULT DispatchRun(bool workerRun);
    // Called with the lock held after a call-out; true when the queue has been destroyed.
    bool AfterCallOut(std::unique_lock<std::mutex>& lock);
    // Stops the worker, waits for call-outs on other threads, frees the ring, destroys this.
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
    uint8_t* m_ring = nullptr;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    uint32_t m_wrap = RING_CAPACITY; // where the records before the wrap end
    bool m_wrapped = false;          // records lie in [read, wrap) and then [0, write)
    uint32_t m_pending = 0;
    uint32_t m_pendingTicks = 0;
    MQTYPE m_type;

    std::thread m_thread;            // joinable until joined, even after the worker ended
    bool m_workerActive = false;     // the worker thread is delivering
    bool m_abort = false;
    bool m_freed = false;
    bool m_suspended = false;
    bool m_closing = false;          // shutdown has begun: no more posts
    bool m_doomed = false;           // released during a call-out: destroyed when it returns
    int m_callOuts = 0;              // handlers running, on any thread
};
