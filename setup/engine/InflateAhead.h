#pragma once
// InflateAhead: inflates and checks the compressed file items of an install ahead of the run,
// on a few threads of its own, while the run writes the items out one after the other in
// script order. Nothing here writes a file: the run takes each item's bytes in order and
// commits the file only when its stream inflated whole and its Adler-32 held, so a damaged
// item still ends the run before any later item is written. The inflated bytes waiting to be
// taken, of every item together (the one the run is at, those behind it and those the run
// inflates itself), are held in at most kBudget bytes of blocks, so the installer's memory
// stays small however far ahead the threads are and whatever the package holds.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class InflateAhead {
public:
    struct Item {
        const unsigned char* data; // the stored zlib stream (read as FeedPipe reads it)
        uint32_t storedSize;
        uint32_t unpackedSize;
    };
    // The next item to inflate ahead, in script order; false when there is none. Called on
    // the pool's threads, one at a time.
    using Next = std::function<bool(Item&)>;

    // The inflated bytes wait in blocks of kBlock bytes that the pool keeps and reuses: the
    // memory they take is the budget, not what each thread's allocator keeps of its own peak.
    static constexpr size_t kBudget = size_t { 6 } << 20;
    static constexpr size_t kBlock = size_t { 128 } << 10;
    static constexpr size_t kMaxAhead = 64; // items
    // The largest item the run inflates itself while it waits for the one before it.
    static constexpr uint32_t kRunHelpBytes = uint32_t { 4 } << 20;

    // threads: at least 1. stop: the run's stop request, looked at between pieces.
    InflateAhead(Next next, unsigned threads, const std::atomic<bool>* stop);
    // Stops the threads and waits for them.
    ~InflateAhead();

    enum class Result {
        Whole, // every byte went to out, and the stream ended and checked out
        Damaged, // the stream is damaged or longer than its unpacked size
        Stopped, // the run was asked to stop, or out refused a piece
        NotAhead, // the item is not among those inflated ahead: the run inflates it itself
        Unreadable, // its stored bytes could not be read (the package was cut): *unreadable
    };
    // The run has come to the item whose data begin at data: hands its inflated bytes to out
    // in order. Items before it that the run did not take are dropped. unreadable, when given,
    // receives why an Unreadable item could not be read.
    Result Take(const unsigned char* data,
        const std::function<bool(const unsigned char*, size_t)>& out,
        std::string* unreadable = nullptr);

    // The most block bytes that held inflated bytes at one time (at most kBudget).
    size_t PeakQueued();

    // The number of threads for this machine: the processors this process may run on, less
    // the run's own, between 1 and 4.
    static unsigned ThreadsForMachine();

private:
    struct Block;
    struct Job;
    class QueueSink;

    void Work();
    // Under the lock: the first job no thread has begun, scheduling a new one when there is
    // room; null when there is nothing to do now.
    std::shared_ptr<Job> NextJob();
    // Under the lock: the first job no thread has begun of at most largest unpacked bytes.
    std::shared_ptr<Job> FirstWaiting(uint32_t largest) const;
    // Under the lock: a new job for the next item, when the limits allow one; else null.
    std::shared_ptr<Job> ScheduleJob();
    // Under the lock: a small job no thread has begun, for the run to inflate while it would
    // otherwise wait; null when there is none or the budget is half used.
    std::shared_ptr<Job> JobForRun();
    void Inflate(Job& job);
    // Under the lock, on the inflating thread: waits until the job may take one more block;
    // false when the job was dropped or the pool stops.
    bool WaitForRoom(std::unique_lock<std::mutex>& hold, Job& job);
    // Under the lock: a block for the job, counted against the budget; and one given back.
    Block* NewBlock(Job& job);
    void GiveBack(Job& job, Block* block);
    // Under the lock: the run went past the job; its blocks not taken go back.
    void DropPieces(Job& job);
    bool Stopping() const;
    // Under the lock: a worker's wait (for a job or for room), and the two wake-ups, each only
    // when someone waits, so a package of many small items costs few system calls.
    void WaitAsWorker(std::unique_lock<std::mutex>& hold);
    void WakeRun();
    // urgent: a thread's wait may have ended (its item became the head, or the run took its
    // bytes); otherwise only once the queue has drained to half.
    void WakeWork(bool urgent);
    // Under the lock: the first item not taken is being inflated by a thread.
    bool HeadRunning() const;

    Next m_next;
    const std::atomic<bool>* m_stop;
    std::mutex m_lock;
    std::condition_variable m_runWake; // the run waits for its item's bytes
    std::condition_variable m_workWake; // threads wait for a job or for room
    bool m_runWaiting = false;
    int m_workWaiting = 0;
    std::deque<std::shared_ptr<Job>> m_jobs; // in script order, not yet taken
    const unsigned char* m_runAt = nullptr; // the item the run came to last
    std::vector<Block*> m_free; // blocks to reuse
    size_t m_queued = 0; // the budget held: blocks in use
    size_t m_peakQueued = 0;
    // What the item the run inflates itself may still queue: the threads leave that room.
    size_t m_runReserve = 0;
    bool m_noMore = false; // Next gave false
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};
