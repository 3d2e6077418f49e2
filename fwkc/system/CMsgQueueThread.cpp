// The worker thread of a worker queue, the threads left to be joined, and the suspend and resume
// pair shared by all queues.

#include "fwkc/system/CMsgQueue.h"

#include <system_error>
#include <vector>

namespace {

// Worker threads whose queue was released on the worker itself; another thread joins them.
struct FinishedWorkers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~FinishedWorkers()
    {
        for (std::thread& t : threads) {
            if (t.joinable())
                t.join();
        }
    }
};

FinishedWorkers& Finished()
{
    static FinishedWorkers finished;
    return finished;
}

std::mutex m_SuspendMutex;
std::condition_variable m_ResumeCond;
bool suspended = false;

} // namespace

void CMsgQueue::RunThread2(void* queue)
{
    // Delivers until the queue is empty or stopped; the queue, possibly destroyed by one of the
    // handlers, is not touched afterwards.
    static_cast<CMsgQueue*>(queue)->DispatchRun(true);
}

bool CMsgQueue::StartWorkerLocked(std::thread& finished)
{
    // The previous worker has ended its run; whoever started the new one joins it.
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            AdoptFinishedWorker(std::move(m_thread));
        else
            finished = std::move(m_thread);
    }
    try {
        m_thread = std::thread(RunThread2, static_cast<void*>(this));
    } catch (const std::system_error&) {
        return false;
    }
    m_workerActive = true;
    m_abort = false;
    return true;
}

void CMsgQueue::AdoptFinishedWorker(std::thread&& thread)
{
    FinishedWorkers& f = Finished();
    std::lock_guard lock(f.mutex);
    f.threads.push_back(std::move(thread));
}

void CMsgQueue::JoinFinishedWorkers()
{
    std::vector<std::thread> ready;
    {
        FinishedWorkers& f = Finished();
        std::lock_guard lock(f.mutex);
        auto self = std::this_thread::get_id();
        for (auto it = f.threads.begin(); it != f.threads.end();) {
            if (it->get_id() == self) {
                ++it;
                continue;
            }
            ready.push_back(std::move(*it));
            it = f.threads.erase(it);
        }
    }
    for (std::thread& t : ready)
        t.join();
}

void CMsgQueue::QWaitForPost()
{
    OnSuspend(nullptr);
}

void CMsgQueue::suspendPosix()
{
    std::unique_lock lock(m_SuspendMutex);
    suspended = true;
    m_ResumeCond.wait(lock, [] { return !suspended; });
}

void CMsgQueue::resumePosix()
{
    {
        std::lock_guard lock(m_SuspendMutex);
        suspended = false;
    }
    m_ResumeCond.notify_all();
}

void CMsgQueue::SignalConWakeup()
{
    resumePosix();
}
