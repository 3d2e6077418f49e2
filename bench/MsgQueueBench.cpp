// Posts and dispatches per second through the main message queue and a worker queue, against a
// plain mutex + condition-variable queue of std::function, the yardstick a programmer would
// otherwise write. Each post carries an 8-byte payload; each iteration moves one batch and waits
// until it is delivered. Two loads: low (one message, then the queue runs empty) and bursts
// (1000 messages at once). Each runs five times; at the end the ratio of the medians of each
// queue and its peer is printed (above 1.0: the queue is faster).

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int64_t LOW_LOAD = 1;
constexpr int64_t BURST = 1000;
constexpr unsigned int MSG_WORK = MSG_APP_BASE + 1;

// Adds up the payloads it receives; the worker benchmarks wait on its count.
class Sink : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != MSG_WORK)
            return 0;
        uint64_t value;
        std::memcpy(&value, param, sizeof value);
        sum += value;
        count.fetch_add(1, std::memory_order_release);
        return 1;
    }
    uint64_t sum = 0;
    std::atomic<int64_t> count { 0 };
};

void WaitFor(const std::atomic<int64_t>& count, int64_t target)
{
    while (count.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

void PostBatch(IMObject* queue, Sink& sink, int64_t batch)
{
    for (uint64_t i = 0; i < static_cast<uint64_t>(batch); ++i) {
        MSGS_MsgQueuePost post { &sink, MSG_WORK, sizeof i, &i };
        queue->Msg(MSGQUEUE_POST, &post);
    }
}

void BM_MainQueue(benchmark::State& state)
{
    GetGPAdr();
    InitGPPtrs();
    IMsgQueue* queue = MakeMsgQueue2(MQTYPE_MAIN);
    Sink sink;
    for (auto _ : state) {
        PostBatch(queue, sink, state.range(0));
        queue->Msg(MSGQUEUE_DISPATCH, nullptr);
    }
    benchmark::DoNotOptimize(sink.sum);
    queue->Release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MainQueue)->Arg(LOW_LOAD)->Arg(BURST)->Repetitions(5)->ReportAggregatesOnly();

void BM_WorkerQueue(benchmark::State& state)
{
    GetGPAdr();
    InitGPPtrs();
    IMsgQueue* queue = MakeMsgQueue2(MQTYPE_WORKER);
    Sink sink;
    int64_t expected = 0;
    for (auto _ : state) {
        PostBatch(queue, sink, state.range(0));
        expected += state.range(0);
        WaitFor(sink.count, expected);
    }
    queue->Release();
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorkerQueue)->Arg(LOW_LOAD)->Arg(BURST)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();

// The yardstick: a deque of std::function under a mutex, drained by the caller or by a thread
// that waits on a condition variable.
class FunctionQueue {
public:
    void Post(std::function<void()> fn)
    {
        {
            std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(fn));
        }
        m_cond.notify_one();
    }
    // Runs what is queued; false once Stop was called and nothing is left.
    bool Drain(bool wait)
    {
        std::unique_lock lock(m_mutex);
        if (wait)
            m_cond.wait(lock, [this] { return m_stop || !m_items.empty(); });
        if (m_items.empty())
            return !m_stop;
        while (!m_items.empty()) {
            std::function<void()> fn = std::move(m_items.front());
            m_items.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
        return true;
    }
    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cond.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<std::function<void()>> m_items;
    bool m_stop = false;
};

void PostBatch(FunctionQueue& queue, Sink& sink, int64_t batch)
{
    for (uint64_t i = 0; i < static_cast<uint64_t>(batch); ++i)
        queue.Post([&sink, i] { sink.Msg(MSG_WORK, const_cast<uint64_t*>(&i)); });
}

void BM_FunctionQueue(benchmark::State& state)
{
    FunctionQueue queue;
    Sink sink;
    for (auto _ : state) {
        PostBatch(queue, sink, state.range(0));
        queue.Drain(false);
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FunctionQueue)->Arg(LOW_LOAD)->Arg(BURST)->Repetitions(5)->ReportAggregatesOnly();

void BM_FunctionQueueThread(benchmark::State& state)
{
    FunctionQueue queue;
    Sink sink;
    std::thread worker([&] {
        while (queue.Drain(true)) {
        }
    });
    int64_t expected = 0;
    for (auto _ : state) {
        PostBatch(queue, sink, state.range(0));
        expected += state.range(0);
        WaitFor(sink.count, expected);
    }
    queue.Stop();
    worker.join();
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FunctionQueueThread)->Arg(LOW_LOAD)->Arg(BURST)->Repetitions(5)->ReportAggregatesOnly()->UseRealTime();

// Keeps each run's rate so that the ratios can be printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the median stands for the run; otherwise the one run.
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end())
                continue;
            std::string name = run.run_name.str();
            // "BM_x/1/repeats:5/real_time" and "BM_x/1/real_time" name one benchmark.
            if (size_t at = name.find("/repeats:"); at != std::string::npos)
                name.erase(at, name.find('/', at + 1) - at);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                rates[name] = it->second.value;
                medians[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !medians[name]) {
                rates[name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        static const char* const pairs[][2] = {
            { "BM_MainQueue", "BM_FunctionQueue" },
            { "BM_WorkerQueue", "BM_FunctionQueueThread" },
        };
        for (const auto& pair : pairs) {
            for (int64_t load : { LOW_LOAD, BURST }) {
                std::string suffix = "/" + std::to_string(load);
                std::string real = pair[0] == std::string("BM_WorkerQueue") ? "/real_time" : "";
                auto ours = rates.find(pair[0] + suffix + real);
                auto peer = rates.find(pair[1] + suffix + real);
                if (ours == rates.end() || peer == rates.end() || peer->second <= 0)
                    continue;
                std::printf("%-15s %-7s vs %-23s %.2fx\n", pair[0] + 3, load == LOW_LOAD ? "low" : "bursts",
                    pair[1] + 3, ours->second / peer->second);
            }
        }
    }
    std::map<std::string, double> rates;
    std::map<std::string, bool> medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
