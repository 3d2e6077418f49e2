#include "setup/engine/InflateAhead.h"

#include "fwkc/data/DStreamStage.h"
#include "fwkc/object/Ref.h"
#include "setup/engine/FeedPipe.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sched.h>

namespace {

// Of the budget, this much is kept for the item the run is at: the items behind it may fill
// only the rest, so it never waits for them to be taken.
constexpr size_t kHeadRoom = size_t { 1 } << 20;
constexpr size_t kBehindHead = InflateAhead::kBudget - kHeadRoom;
constexpr size_t kBlock = InflateAhead::kBlock;

// The budget an item of n bytes takes: whole blocks.
size_t Blocks(size_t n)
{
    return (n + kBlock - 1) / kBlock * kBlock;
}
// How often a waiting thread looks at the run's stop request.
constexpr auto kLook = std::chrono::milliseconds(20);

} // namespace

struct InflateAhead::Block {
    size_t used = 0;
    unsigned char bytes[kBlock];
};

struct InflateAhead::Job {
    Item item;
    enum class State { Waiting, Running, Done } state = State::Waiting;
    bool whole = false; // set when Done: the stream inflated whole and checked out
    std::string unreadable; // set when Done: why its stored bytes could not be read
    bool dropped = false; // the run went past it
    bool byRun = false; // inflated by the run while it waited for the item before it
    std::deque<Block*> pieces; // full blocks, and the last one, for the run to take
    size_t queued = 0; // budget held: its blocks, the one being filled included
};

// The last stage of a job's pipe: queues each piece the inflate stage hands on.
class InflateAhead::QueueSink : public DStreamStage {
public:
    QueueSink(InflateAhead& pool, Job& job)
        : m_pool(pool)
        , m_job(job)
    {
    }

    bool flushed = false;

    // Under the lock, once the pipe is done: a block still being filled goes back unread.
    void Finish()
    {
        if (m_fill)
            m_pool.GiveBack(m_job, m_fill);
        m_fill = nullptr;
    }

private:
    MRESULT OnReset() override { return 0; }
    MRESULT OnFlush() override
    {
        flushed = m_link.error == PIPE_ERR_NONE;
        if (flushed && m_fill && m_fill->used)
            Hand();
        return 0;
    }
    MRESULT OnSend(void* param) override
    {
        const auto* rec = static_cast<const MSGS_PipeSend*>(param);
        if (!rec || !rec->data || rec->n == 0 || m_link.error != PIPE_ERR_NONE)
            return 0;
        auto* p = static_cast<const unsigned char*>(rec->data);
        for (size_t left = rec->n; left > 0;) {
            if (!m_fill) {
                std::unique_lock<std::mutex> hold(m_pool.m_lock);
                if (!m_pool.WaitForRoom(hold, m_job)) {
                    m_link.error = PIPE_ERR_SINK_FULL; // ends the job: nobody will take it
                    return 0;
                }
                m_fill = m_pool.NewBlock(m_job);
            }
            // Copied outside the lock: the run sees a block only once it is handed over.
            size_t n = std::min(left, kBlock - m_fill->used);
            std::memcpy(m_fill->bytes + m_fill->used, p, n);
            m_fill->used += n;
            p += n;
            left -= n;
            if (m_fill->used == kBlock)
                Hand();
        }
        return rec->n;
    }

    void Hand()
    {
        std::lock_guard<std::mutex> hold(m_pool.m_lock);
        if (m_job.dropped) {
            m_pool.GiveBack(m_job, m_fill);
        } else {
            m_job.pieces.push_back(m_fill);
            if (m_pool.m_jobs.front().get() == &m_job)
                m_pool.WakeRun();
        }
        m_fill = nullptr;
    }

    InflateAhead& m_pool;
    Job& m_job;
    Block* m_fill = nullptr; // the block this thread fills, not yet handed over
};

InflateAhead::InflateAhead(Next next, unsigned threads, const std::atomic<bool>* stop)
    : m_next(std::move(next))
    , m_stop(stop)
{
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        m_threads.emplace_back([this] { Work(); });
}

InflateAhead::~InflateAhead()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_workWake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    // Items the run did not come to (it stopped or failed) still hold their blocks.
    for (const std::shared_ptr<Job>& job : m_jobs)
        DropPieces(*job);
    for (Block* b : m_free)
        delete b;
}

InflateAhead::Block* InflateAhead::NewBlock(Job& job)
{
    Block* b = nullptr;
    if (m_free.empty()) {
        b = new Block;
    } else {
        b = m_free.back();
        m_free.pop_back();
    }
    b->used = 0;
    job.queued += kBlock;
    m_queued += kBlock;
    m_peakQueued = std::max(m_peakQueued, m_queued);
    return b;
}

void InflateAhead::GiveBack(Job& job, Block* b)
{
    job.queued -= kBlock;
    m_queued -= kBlock;
    m_free.push_back(b);
}

void InflateAhead::DropPieces(Job& job)
{
    job.dropped = true;
    for (Block* b : job.pieces)
        GiveBack(job, b);
    job.pieces.clear();
}

unsigned InflateAhead::ThreadsForMachine()
{
    cpu_set_t set;
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return static_cast<unsigned>(std::clamp(cpus - 1, 1, 4));
}

size_t InflateAhead::PeakQueued()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_peakQueued;
}

bool InflateAhead::Stopping() const
{
    return m_quit || (m_stop && m_stop->load());
}

std::shared_ptr<InflateAhead::Job> InflateAhead::NextJob()
{
    if (std::shared_ptr<Job> job = FirstWaiting(UINT32_MAX))
        return job;
    return ScheduleJob();
}

std::shared_ptr<InflateAhead::Job> InflateAhead::FirstWaiting(uint32_t largest) const
{
    for (const auto& job : m_jobs) {
        if (job->state == Job::State::Waiting && job->item.unpackedSize <= largest)
            return job;
    }
    return nullptr;
}

std::shared_ptr<InflateAhead::Job> InflateAhead::ScheduleJob()
{
    while (!m_noMore && m_jobs.size() < kMaxAhead && m_queued + m_runReserve < kBehindHead) {
        Item item {};
        if (!m_next(item)) {
            m_noMore = true;
            break;
        }
        // An item the run has already come to is the run's own.
        if (m_runAt && item.data <= m_runAt)
            continue;
        auto job = std::make_shared<Job>();
        job->item = item;
        m_jobs.push_back(job);
        return job;
    }
    return nullptr;
}

std::shared_ptr<InflateAhead::Job> InflateAhead::JobForRun()
{
    if (Stopping() || m_queued > kBehindHead / 2)
        return nullptr;
    // The run cannot wait for room (only it makes room), so its item must fit in what is left
    // of the budget; that is reserved, and the threads queue only in what remains.
    const auto largest = static_cast<uint32_t>(
        std::min<size_t>(kRunHelpBytes, (kBehindHead - m_queued) / kBlock * kBlock));
    // The first small item no thread has begun; larger ones scheduled on the way are left
    // Waiting, for the pool (Take woke its threads just before).
    std::shared_ptr<Job> job = FirstWaiting(largest);
    while (!job) {
        job = ScheduleJob();
        if (!job)
            return nullptr;
        if (job->item.unpackedSize > largest)
            job = nullptr;
    }
    m_runReserve = Blocks(job->item.unpackedSize);
    return job;
}

void InflateAhead::Work()
{
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_quit) {
        std::shared_ptr<Job> job = Stopping() ? nullptr : NextJob();
        if (!job) {
            WaitAsWorker(hold);
            continue;
        }
        job->state = Job::State::Running;
        hold.unlock();
        Inflate(*job);
        hold.lock();
        job->state = Job::State::Done;
        WakeRun();
    }
}

bool InflateAhead::WaitForRoom(std::unique_lock<std::mutex>& hold, Job& job)
{
    for (;;) {
        if (Stopping() || job.dropped)
            return false;
        // The run itself cannot wait for room: only it makes room. Its item's room was
        // reserved when it took the item (JobForRun).
        if (job.byRun) {
            m_runReserve -= std::min(m_runReserve, kBlock);
            return true;
        }
        // Every block held counts against the one budget; the head may use the room kept for
        // it, which the items behind it leave free.
        bool head = !m_jobs.empty() && m_jobs.front().get() == &job;
        if (m_queued + m_runReserve + kBlock <= (head ? kBudget : kBehindHead))
            return true;
        WaitAsWorker(hold);
    }
}

void InflateAhead::WaitAsWorker(std::unique_lock<std::mutex>& hold)
{
    ++m_workWaiting;
    m_workWake.wait_for(hold, kLook);
    --m_workWaiting;
}

void InflateAhead::WakeRun()
{
    if (m_runWaiting)
        m_runWake.notify_one();
}

void InflateAhead::WakeWork(bool urgent)
{
    // A thread that waits for a job or for room in the budget is woken only once the queue has
    // drained to half: it then inflates a run of items at once, rather than one item per item
    // taken, which would cost the run a wake-up and a contended lock per file.
    if (!m_workWaiting)
        return;
    if (urgent || (m_jobs.size() <= kMaxAhead / 2 && m_queued <= kBehindHead / 2))
        m_workWake.notify_all();
}

bool InflateAhead::HeadRunning() const
{
    return !m_jobs.empty() && m_jobs.front()->state == Job::State::Running;
}

void InflateAhead::Inflate(Job& job)
{
    Ref<IDStream> inflate(MakeUncompressZLib(job.item.unpackedSize));
    Ref<QueueSink> sink(new QueueSink(*this, job));
    if (!inflate)
        return;
    sink->Msg(PIPE_SOURCE, inflate.get());
    std::string unreadable;
    FeedResult fed = FeedPipe(inflate.get(), job.item.data, job.item.storedSize, &unreadable);
    std::lock_guard<std::mutex> hold(m_lock);
    sink->Finish();
    job.unreadable = std::move(unreadable);
    job.whole = fed == FeedResult::Whole && sink->flushed
        && inflate->Msg(PIPE_ERROR, nullptr) == PIPE_ERR_NONE;
}

InflateAhead::Result InflateAhead::Take(const unsigned char* data,
    const std::function<bool(const unsigned char*, size_t)>& out, std::string* unreadable)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_runAt = data;
    while (!m_jobs.empty() && m_jobs.front()->item.data < data) {
        DropPieces(*m_jobs.front());
        m_jobs.pop_front();
    }
    WakeWork(HeadRunning());
    if (m_jobs.empty() || m_jobs.front()->item.data != data)
        return Result::NotAhead;
    std::shared_ptr<Job> job = m_jobs.front();
    if (job->state == Job::State::Waiting) {
        // No thread has begun it: inflating it here is as fast, and needs no queue.
        job->dropped = true;
        m_jobs.pop_front();
        return Result::NotAhead;
    }
    Result result = Result::Whole;
    for (;;) {
        if (m_stop && m_stop->load()) {
            result = Result::Stopped;
            break;
        }
        if (!job->pieces.empty()) {
            Block* piece = job->pieces.front();
            job->pieces.pop_front();
            hold.unlock();
            bool taken = out(piece->bytes, piece->used);
            hold.lock();
            GiveBack(*job, piece);
            // The item's own thread may wait for the run to take its queued bytes.
            WakeWork(job->state == Job::State::Running);
            if (!taken) {
                result = Result::Stopped;
                break;
            }
            continue;
        }
        if (job->state == Job::State::Done) {
            result = job->whole ? Result::Whole : Result::Damaged;
            if (!job->unreadable.empty()) {
                result = Result::Unreadable;
                if (unreadable)
                    *unreadable = job->unreadable;
            }
            break;
        }
        // Its thread may still wait to be told it is now the head, and the pool gets the jobs
        // JobForRun leaves Waiting: the threads woken here take the lock only once the run
        // lets it go, after it has scheduled them.
        WakeWork(true);
        if (std::shared_ptr<Job> help = JobForRun()) {
            // Rather than wait, the run inflates a small item further on: a package of large
            // items then has one more processor inflating, and one of small items, where
            // the run seldom waits, no more threads to share the processors with.
            help->state = Job::State::Running;
            help->byRun = true;
            hold.unlock();
            Inflate(*help);
            hold.lock();
            help->state = Job::State::Done;
            m_runReserve = 0;
            continue;
        }
        m_runWaiting = true;
        m_runWake.wait_for(hold, kLook);
        m_runWaiting = false;
    }
    DropPieces(*job);
    if (!m_jobs.empty() && m_jobs.front() == job)
        m_jobs.pop_front();
    WakeWork(HeadRunning()); // the next item's thread may wait for room as the head
    return result;
}
