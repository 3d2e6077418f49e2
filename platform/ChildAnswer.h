#pragma once
// A child process whose standard output is its answer (the desktop's file chooser): started with
// its output on a pipe, read to the end on a thread of its own, then reaped there.
//
// The child is signalled only while it has not been reaped, under the same lock as the reaping,
// so a process id the system has since handed to another program is never signalled. A child
// that ignores the polite signal is killed a second later, and one that leaves its output open
// to a process of its own does not hold the reader once it has exited.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform {

struct ChildResult {
    bool exited = false;    // ended by exit(), not by a signal
    int status = 0;         // its exit status when exited
    bool overran = false;   // it wrote more than an answer may hold: its output is no answer
    std::string output;     // empty when overran
};

class ChildAnswer {
public:
    // The most an answer may hold; a chooser answers with one path.
    static constexpr size_t ANSWER_LIMIT = 65536;
    using Done = std::function<void(ChildResult)>;

    ChildAnswer() = default;
    ChildAnswer(const ChildAnswer&) = delete;
    ChildAnswer& operator=(const ChildAnswer&) = delete;
    ~ChildAnswer() { Stop(); }

    // Runs argv[0] (searched in PATH) with its standard error on /dev/null. done is called once,
    // on the reader thread, when the child has ended and been reaped. False when it cannot start.
    bool Start(const std::vector<std::string>& argv, Done done);
    // Asks a child still running to end and waits for the reader. True when it signalled the
    // child, false when there was none or it had already been reaped.
    bool Stop();

private:
    void Read(int fd, Done done);
    // Signals the child unless it has been reaped; true when it signalled.
    bool Signal(int signal);
    bool Reap(ChildResult& result);

    std::mutex m_lock;          // guards m_child against reaping while it is signalled
    pid_t m_child = 0;          // 0 once reaped
    bool m_stopping = false;    // guarded by m_lock
    std::thread m_reader;
};

} // namespace platform
