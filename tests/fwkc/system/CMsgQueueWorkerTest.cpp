// Worker queues: their thread, its end and restart, stopping it (abort, wait), release while it
// runs or from its own handler, reports through the main queue while the main thread runs its
// loop, suspend and resume, and a stress run of many queues (also run under ThreadSanitizer).

#include "tests/fwkc/system/CMsgQueueFixture.h"

#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CMsgQueue.h"
#include "fwkc/system/RunLoopTimers.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <pthread.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr unsigned int MSG_WORK = MSG_APP_BASE + 1;
constexpr unsigned int MSG_DONE = MSG_APP_BASE + 2;

// Runs its function when the thread that set it ends: after a queue released on its own worker
// thread has handed that thread over to be joined.
struct ThreadEndReporter {
    std::function<void()> fn;
    ~ThreadEndReporter()
    {
        if (fn)
            fn();
    }
};
thread_local ThreadEndReporter tl_threadEnd;

// A real main queue in slot 11 and a main loop on the steady clock that its posts wake.
class CMsgQueueWorker : public RealLoopTest {
protected:
    void SetUp() override
    {
        RealLoopTest::SetUp();
        mainQueue = MakeMsgQueue2(MQTYPE_MAIN);
        ASSERT_NE(mainQueue, nullptr);
        SetSlot(GP_MAIN_QUEUE, mainQueue);
        AddRunLoopWakeup();
    }
    void TearDown() override
    {
        mainQueue->Release();
        CMsgQueue::JoinFinishedWorkers();
        RealLoopTest::TearDown();
    }

    // Runs the main loop until a handler quits it. False when the watchdog ended it instead.
    bool RunMainLoop(std::chrono::seconds watchdog = 30s)
    {
        bool timedOut = false;
        platform::TimerId id = loop.AddTimer(watchdog, [&] {
            timedOut = true;
            loop.Quit();
        });
        loop.Run();
        loop.RemoveTimer(id);
        return !timedOut;
    }

    // Posted from any thread: tells the main thread, which quits its loop.
    void ReportDone() { PostTo(mainQueue, &doneTarget, MSG_DONE); }

    // Polls until the worker queue's thread has ended its run. False after the watchdog.
    static bool WaitForIdle(IMsgQueue* worker)
    {
        auto limit = std::chrono::steady_clock::now() + 30s;
        while (worker->Msg(MSGQUEUE_GET_THREAD, nullptr) != 0) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    IMsgQueue* mainQueue = nullptr;
    std::thread::id doneOn;
    FnTarget doneTarget { [this](unsigned int, void*) {
        doneOn = std::this_thread::get_id();
        loop.Quit();
        return 1;
    } };
};

TEST_F(CMsgQueueWorker, PostsRunInOrderOnOneOtherThreadThatReportsThroughTheMainQueue)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    std::vector<uintptr_t> order;
    std::vector<std::thread::id> threads;
    bool ownHandle = true;
    std::atomic<bool> allPosted { false };
    FnTarget work([&](unsigned int, void* param) {
        while (!allPosted) // so that every post arrives while the thread runs
            std::this_thread::sleep_for(1ms);
        order.push_back(ParamValue(param));
        threads.push_back(std::this_thread::get_id());
        ownHandle = ownHandle
            && static_cast<pthread_t>(worker->Msg(MSGQUEUE_GET_THREAD, nullptr)) == pthread_self();
        if (order.size() == 5)
            ReportDone();
        return 1;
    });
    for (uintptr_t n = 1; n <= 5; ++n)
        EXPECT_EQ(PostTo(worker, &work, MSG_WORK, MsgParam(n)), 1);
    allPosted = true;

    ASSERT_TRUE(RunMainLoop());
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<uintptr_t> { 1, 2, 3, 4, 5 }));
    ASSERT_EQ(threads.size(), 5u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 5);
    EXPECT_TRUE(ownHandle);
    worker->Release();
}

// The installer's road: the worker runs its steps on the application object and reports each
// to the application on the main thread, so both threads hold that one object at once.
TEST_F(CMsgQueueWorker, OneTargetServedOnBothThreadsKeepsItsCount)
{
    constexpr unsigned int MSG_PROGRESS = MSG_APP_BASE + 3;
    constexpr uintptr_t kSteps = 2000;
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    uintptr_t lastSeen = 0;
    FnTarget app;
    app.onMsg = [&](unsigned int msg, void* param) -> MRESULT {
        if (msg == MSG_WORK) {
            while (PostTo(mainQueue, &app, MSG_PROGRESS, param) == 0)
                std::this_thread::yield(); // the main thread empties a full ring
        } else if (msg == MSG_PROGRESS) {
            lastSeen = ParamValue(param);
            if (lastSeen == kSteps)
                loop.Quit();
        }
        return 1;
    };
    for (uintptr_t n = 1; n <= kSteps; ++n)
        while (PostTo(worker, &app, MSG_WORK, MsgParam(n)) == 0)
            std::this_thread::yield();

    ASSERT_TRUE(RunMainLoop());
    EXPECT_EQ(lastSeen, kSteps);
    worker->Release();
    EXPECT_EQ(app.RefCount(), 1);
}

TEST_F(CMsgQueueWorker, APostAfterTheThreadEndedStartsANewOne)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    int delivered = 0;
    FnTarget work([&](unsigned int, void*) {
        ++delivered;
        ReportDone();
        return 1;
    });
    PostTo(worker, &work, MSG_WORK);
    ASSERT_TRUE(RunMainLoop());
    // The worker ends once it finds the queue empty.
    EXPECT_TRUE(WaitForIdle(worker));
    PostTo(worker, &work, MSG_WORK);
    ASSERT_TRUE(RunMainLoop());
    EXPECT_EQ(delivered, 2);
    worker->Release();
}

TEST_F(CMsgQueueWorker, ReleaseWaitsForTheRunningHandlerAndDiscardsTheRest)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    std::atomic<bool> started { false }, finished { false };
    std::atomic<int> later { 0 };
    FnTarget slow([&](unsigned int, void*) {
        started = true;
        std::this_thread::sleep_for(200ms);
        finished = true;
        return 1;
    });
    FnTarget quick([&](unsigned int, void*) { return ++later; });
    PostTo(worker, &slow, MSG_WORK);
    for (int i = 0; i < 3; ++i)
        PostTo(worker, &quick, MSG_WORK);
    while (!started)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(worker->Msg(MSGQUEUE_DETACH_THREAD, nullptr), 0); // the queue keeps its thread
    worker->Release();
    EXPECT_TRUE(finished);
    EXPECT_EQ(later, 0);
}

struct StopCase {
    const char* name;
    unsigned int msg;     // MSGQUEUE_ABORT or MSGQUEUE_WAIT
    MRESULT abortedAfter; // the abort flag once the worker has stopped
};

class CMsgQueueStop : public CMsgQueueWorker, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CMsgQueueStop, TheWorkerStopsAfterItsCurrentHandlerAndTheNextPostDeliversTheRest)
{
    const StopCase& c = GetParam();
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->Msg(MSGQUEUE_ABORT, nullptr), 0);
    EXPECT_EQ(worker->Msg(MSGQUEUE_IS_ABORTED, nullptr), 0); // no worker runs: nothing to stop

    std::atomic<int> delivered { 0 };
    std::atomic<bool> started { false };
    FnTarget work([&](unsigned int, void*) {
        started = true;
        // The first handler is still running when the worker is told to stop.
        auto limit = std::chrono::steady_clock::now() + 30s;
        while (delivered == 0 && worker->Msg(MSGQUEUE_IS_ABORTED, nullptr) == 0
            && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        if (++delivered == 4)
            ReportDone();
        return 1;
    });
    for (int i = 0; i < 3; ++i)
        PostTo(worker, &work, MSG_WORK);
    while (!started)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(worker->Msg(c.msg, nullptr), 0);
    ASSERT_TRUE(WaitForIdle(worker));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(worker->Msg(MSGQUEUE_IS_ABORTED, nullptr), c.abortedAfter);

    PostTo(worker, &work, MSG_WORK); // a new thread: the two left behind, then this one
    ASSERT_TRUE(RunMainLoop());
    EXPECT_EQ(delivered, 4);
    EXPECT_EQ(worker->Msg(MSGQUEUE_IS_ABORTED, nullptr), 0);
    worker->Release();
}

INSTANTIATE_TEST_SUITE_P(Requests, CMsgQueueStop,
    ::testing::Values(StopCase { "abort", MSGQUEUE_ABORT, 1 }, StopCase { "wait", MSGQUEUE_WAIT, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A stop mark ends the worker's run even though the worker would wait for posts: what follows
// the mark comes with the run that the next post starts.
TEST_F(CMsgQueueWorker, AStopMarkEndsTheWorkersRun)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    std::atomic<int> delivered { 0 };
    std::atomic<bool> allPosted { false };
    FnTarget work([&](unsigned int, void*) {
        while (!allPosted)
            std::this_thread::sleep_for(1ms);
        return ++delivered;
    });
    FnTarget marked;
    PostTo(worker, &work, MSG_WORK);
    PostTo(worker, &marked, MSGQUEUE_STOP_MARK);
    PostTo(worker, &work, MSG_WORK);
    allPosted = true;
    ASSERT_TRUE(WaitForIdle(worker));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(marked.RefCount(), 1); // the mark's reference went back
    PostTo(worker, &work, MSG_WORK);
    auto limit = std::chrono::steady_clock::now() + 30s;
    while (delivered < 3 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(delivered, 3);
    worker->Release();
}

TEST_F(CMsgQueueWorker, SuspendedThreadsWaitUntilTheyAreResumed)
{
    CMsgQueue* queue = CMsgQueue::Create(MQTYPE_WORKER);
    ASSERT_NE(queue, nullptr);
    std::atomic<int> resumed { 0 };
    std::thread byMessage([&] {
        queue->Msg(MSGQUEUE_SUSPEND, nullptr);
        ++resumed;
    });
    std::thread byCall([&] {
        queue->QWaitForPost();
        ++resumed;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(resumed, 0);
    // A resume reaches only the threads already waiting: repeat until both have come back.
    auto limit = std::chrono::steady_clock::now() + 30s;
    while (resumed < 2 && std::chrono::steady_clock::now() < limit) {
        CMsgQueue::SignalConWakeup();
        std::this_thread::sleep_for(1ms);
    }
    byMessage.join();
    byCall.join();
    EXPECT_EQ(resumed, 2);
    queue->Release();
}

TEST_F(CMsgQueueWorker, AHandlerThatReleasesItsOwnQueueEndsTheRunAfterItReturns)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    int delivered = 0;
    std::atomic<bool> allPosted { false };
    FnTarget work([&](unsigned int, void*) {
        while (!allPosted) // the test posts nothing once the queue may be gone
            std::this_thread::sleep_for(1ms);
        if (++delivered == 2) {
            tl_threadEnd.fn = [this] { ReportDone(); };
            worker->Release(); // the only reference: the queue goes once this call returns
        }
        return 1;
    });
    for (int i = 0; i < 4; ++i)
        PostTo(worker, &work, MSG_WORK);
    allPosted = true;
    ASSERT_TRUE(RunMainLoop());
    CMsgQueue::JoinFinishedWorkers(); // the worker thread has ended
    EXPECT_EQ(delivered, 2);
}

// The worker's handler lets go of the queue while the main thread is inside a dispatch of the
// same queue: exactly one of the two destroys it (twice was a double free).
TEST_F(CMsgQueueWorker, ReleasedInAWorkerHandlerWhileTheMainThreadDispatchesItIsDestroyedOnce)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    auto mainThread = std::this_thread::get_id();
    std::atomic<bool> mainInside { false }, released { false }, threadEnded { false };
    FnTarget work([&](unsigned int, void*) {
        if (std::this_thread::get_id() == mainThread) {
            mainInside = true;
            while (!released)
                std::this_thread::sleep_for(1ms);
        } else {
            while (!mainInside)
                std::this_thread::sleep_for(1ms);
            tl_threadEnd.fn = [&] { threadEnded = true; };
            worker->Release(); // the only reference
            released = true;
        }
        return 1;
    });
    PostTo(worker, &work, MSG_WORK);
    PostTo(worker, &work, MSG_WORK);
    // Whichever record the worker has not taken is delivered here, on the main thread.
    EXPECT_EQ(worker->Msg(MSGQUEUE_DISPATCH, nullptr), 1);
    auto limit = std::chrono::steady_clock::now() + 30s;
    while (!threadEnded && std::chrono::steady_clock::now() < limit) {
        CMsgQueue::JoinFinishedWorkers();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(threadEnded);
    EXPECT_EQ(work.RefCount(), 1);
}

// Posts that come a little apart run on one thread: a worker that ran empty waits a moment
// for the next post before it ends.
TEST_F(CMsgQueueWorker, PostsALittleApartReuseOneThread)
{
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    ASSERT_NE(worker, nullptr);
    std::vector<std::thread::id> threads;
    std::atomic<int> delivered { 0 };
    FnTarget work([&](unsigned int, void*) {
        threads.push_back(std::this_thread::get_id());
        return ++delivered;
    });
    for (int i = 1; i <= 3; ++i) {
        PostTo(worker, &work, MSG_WORK);
        while (delivered < i)
            std::this_thread::sleep_for(100us);
        std::this_thread::sleep_for(2ms); // the worker has run empty
    }
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 3);
    worker->Release(); // wakes the waiting worker and joins it
}

TEST_F(CMsgQueueWorker, AWorkersPostIsDispatchedOnTheMainThreadWithinOneTimerPeriod)
{
    // The loop's only timer fires one second after the start: a post that failed to wake the
    // loop would wait for it.
    int timerFires = 0;
    FnTarget counter([&](unsigned int, void*) { return ++timerFires; });
    MSGS_SysStartTimer req { &counter, MSG_WORK, 1.0, 0, nullptr };
    void* timer = SystemStartTimer(&req);
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_WORKER);
    FnTarget work([&](unsigned int, void*) {
        while (loop.Depth() == 0) // posts while the main thread runs its loop
            std::this_thread::sleep_for(1ms);
        ReportDone();
        return 1;
    });
    PostTo(worker, &work, MSG_WORK);
    ASSERT_TRUE(RunMainLoop());
    SystemStopTimer(timer);
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_EQ(timerFires, 0);
    worker->Release();
}

// --- Stress ---------------------------------------------------------------------------------

using CMsgQueueStress = CMsgQueueWorker;

TEST_F(CMsgQueueStress, AThousandQueuesWithRandomPostsAndReleasesFromHandlers)
{
    constexpr int QUEUES = 1000;
    enum class Ending { OwnerOnDone, SelfInHandler, OwnerAtOnce };
    struct Job {
        IMsgQueue* queue = nullptr;
        FnTarget target;
        Ending ending = Ending::OwnerOnDone;
        int posts = 0;
        int delivered = 0;
    };
    std::vector<Job> jobs(QUEUES);
    int done = 0, awaited = 0;
    FnTarget finisher([&](unsigned int, void* param) {
        // Main thread: a worker's last handler reported; its owner lets the queue go.
        auto* job = static_cast<Job*>(param);
        if (job->ending == Ending::OwnerOnDone)
            job->queue->Release();
        if (++done == awaited)
            loop.Quit();
        return 1;
    });

    std::mt19937 random(1234);
    for (Job& job : jobs) {
        job.queue = MakeMsgQueue2(MQTYPE_WORKER);
        ASSERT_NE(job.queue, nullptr);
        job.ending = static_cast<Ending>(random() % 3);
        job.posts = 1 + static_cast<int>(random() % 5);
        awaited += job.ending != Ending::OwnerAtOnce;
        Job* self = &job;
        job.target.onMsg = [self, this, &finisher](unsigned int msg, void*) {
            // Worker thread: the first handler posts once more to its own queue.
            if (++self->delivered == 1 && msg == MSG_WORK)
                PostTo(self->queue, &self->target, MSG_WORK + 100);
            if (self->delivered == self->posts + 1 && self->ending == Ending::OwnerOnDone)
                PostTo(mainQueue, &finisher, MSG_DONE, self);
            if (self->delivered == self->posts + 1 && self->ending == Ending::SelfInHandler) {
                // Reported once the thread has ended, when the queue no longer touches the job.
                tl_threadEnd.fn = [this, self, &finisher] { PostTo(mainQueue, &finisher, MSG_DONE, self); };
                self->queue->Release();
            }
            return 1;
        };
    }
    // Posts in random order over all queues; some owners let go at once.
    std::vector<Job*> order;
    for (Job& job : jobs)
        for (int i = 0; i < job.posts; ++i)
            order.push_back(&job);
    std::shuffle(order.begin(), order.end(), random);
    for (Job* job : order)
        EXPECT_EQ(PostTo(job->queue, &job->target, MSG_WORK), 1);
    for (Job& job : jobs)
        if (job.ending == Ending::OwnerAtOnce)
            job.queue->Release();

    ASSERT_TRUE(RunMainLoop(120s));
    CMsgQueue::JoinFinishedWorkers();
    for (const Job& job : jobs) {
        if (job.ending == Ending::OwnerAtOnce)
            EXPECT_LE(job.delivered, job.posts + 1);
        else
            EXPECT_EQ(job.delivered, job.posts + 1);
    }
}

} // namespace
