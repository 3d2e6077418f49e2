#include "setup/engine/InflateAhead.h"

#include "fwkc/data/DStreamStage.h"
#include "fwkc/object/Ref.h"
#include "fwkc/system/MappedFile.h"
#include "setup/engine/FeedPipe.h"

#include <algorithm>
#include <chrono>
#include <sched.h>

namespace {

// Mapped input is let go in spans of this size: each call costs a flush of the page tables.
constexpr ptrdiff_t kReleaseSpan = ptrdiff_t { 4 } << 20;
// The item the run is at may queue this much beyond the budget, so it never waits for items
// behind it to be taken.
constexpr size_t kHeadQueue = size_t { 8 } << 20;
// How often a waiting thread looks at the run's stop request.
constexpr auto kLook = std::chrono::milliseconds(20);

} // namespace

struct InflateAhead::Job {
    Item item;
    enum class State { Waiting, Running, Done } state = State::Waiting;
    bool whole = false; // set when Done: the stream inflated whole and checked out
    bool dropped = false; // the run went past it
    bool byRun = false; // inflated by the run while it waited for the item before it
    std::deque<std::vector<unsigned char>> pieces;
    size_t queued = 0; // bytes in pieces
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

private:
    MRESULT OnReset() override { return 0; }
    MRESULT OnFlush() override
    {
        flushed = m_link.error == PIPE_ERR_NONE;
        return 0;
    }
    MRESULT OnSend(void* param) override
    {
        const auto* rec = static_cast<const MSGS_PipeSend*>(param);
        if (!rec || !rec->data || rec->n == 0 || m_link.error != PIPE_ERR_NONE)
            return 0;
        auto* p = static_cast<const unsigned char*>(rec->data);
        std::unique_lock<std::mutex> hold(m_pool.m_lock);
        if (!m_pool.WaitForRoom(hold, m_job, rec->n)) {
            m_link.error = PIPE_ERR_SINK_FULL; // ends the job: nobody will take it
            return 0;
        }
        m_job.pieces.emplace_back(p, p + rec->n);
        m_job.queued += rec->n;
        m_pool.m_queued += rec->n;
        if (m_pool.m_jobs.front().get() == &m_job)
            m_pool.WakeRun();
        return rec->n;
    }

    InflateAhead& m_pool;
    Job& m_job;
};

InflateAhead::InflateAhead(
    Next next, unsigned threads, const std::atomic<bool>* stop, bool releasePages)
    : m_next(std::move(next))
    , m_stop(stop)
    , m_releasePages(releasePages)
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
}

unsigned InflateAhead::ThreadsForMachine()
{
    cpu_set_t set;
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return static_cast<unsigned>(std::clamp(cpus - 1, 1, 4));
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
    while (!m_noMore && m_jobs.size() < kMaxAhead && m_queued < kBudget) {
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
    if (Stopping() || m_queued > kBudget / 2)
        return nullptr;
    // The first small item no thread has begun; larger ones scheduled on the way are left
    // Waiting, for the pool (Take woke its threads just before).
    if (std::shared_ptr<Job> job = FirstWaiting(kRunHelpBytes))
        return job;
    while (std::shared_ptr<Job> job = ScheduleJob()) {
        if (job->item.unpackedSize <= kRunHelpBytes)
            return job;
    }
    return nullptr;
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

bool InflateAhead::WaitForRoom(std::unique_lock<std::mutex>& hold, Job& job, size_t n)
{
    for (;;) {
        if (Stopping() || job.dropped)
            return false;
        // The run itself cannot wait for room: only it makes room. Its items are small
        // (kRunHelpBytes), so they pass the budget by little.
        if (job.byRun)
            return true;
        bool head = !m_jobs.empty() && m_jobs.front().get() == &job;
        if (head ? job.queued + n <= kHeadQueue || job.queued == 0 : m_queued + n <= kBudget)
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
    if (urgent || (m_jobs.size() <= kMaxAhead / 2 && m_queued <= kBudget / 2))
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
    const unsigned char* unreleased = job.item.data;
    auto fed = [&](const unsigned char* upTo) {
        // Only spans inside the item: the pages around it may be another thread's.
        if (m_releasePages && upTo - unreleased >= kReleaseSpan) {
            ReleaseMappedPages(unreleased, static_cast<size_t>(upTo - unreleased));
            unreleased = upTo;
        }
    };
    bool fedWhole = FeedPipe(inflate.get(), job.item.data, job.item.storedSize, fed);
    std::lock_guard<std::mutex> hold(m_lock);
    job.whole = fedWhole && sink->flushed && inflate->Msg(PIPE_ERROR, nullptr) == PIPE_ERR_NONE;
}

InflateAhead::Result InflateAhead::Take(
    const unsigned char* data, const std::function<bool(const unsigned char*, size_t)>& out)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_runAt = data;
    while (!m_jobs.empty() && m_jobs.front()->item.data < data) {
        std::shared_ptr<Job> gone = m_jobs.front();
        gone->dropped = true;
        m_queued -= gone->queued;
        gone->pieces.clear();
        gone->queued = 0;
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
            std::vector<unsigned char> piece = std::move(job->pieces.front());
            job->pieces.pop_front();
            job->queued -= piece.size();
            m_queued -= piece.size();
            // The item's own thread may wait for the run to take its queued bytes.
            WakeWork(job->state == Job::State::Running);
            hold.unlock();
            bool taken = out(piece.data(), piece.size());
            hold.lock();
            if (!taken) {
                result = Result::Stopped;
                break;
            }
            continue;
        }
        if (job->state == Job::State::Done) {
            result = job->whole ? Result::Whole : Result::Damaged;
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
            continue;
        }
        m_runWaiting = true;
        m_runWake.wait_for(hold, kLook);
        m_runWaiting = false;
    }
    job->dropped = true;
    m_queued -= job->queued;
    job->pieces.clear();
    job->queued = 0;
    if (!m_jobs.empty() && m_jobs.front() == job)
        m_jobs.pop_front();
    WakeWork(HeadRunning()); // the next item's thread may wait for room as the head
    return result;
}
