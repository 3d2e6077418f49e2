#include "platform/ChildAnswer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

using StopClock = std::chrono::steady_clock;

// How often the reader looks whether the child has ended while its output stays quiet.
constexpr int POLL_MS = 50;
// How long a child asked to end may take before it is killed.
constexpr auto STOP_GRACE = std::chrono::seconds(1);

} // namespace

bool ChildAnswer::Start(const std::vector<std::string>& argv, Done done)
{
    if (argv.empty() || m_reader.joinable())
        return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The toolkit's warnings (no session bus, no settings store) are not the program's log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int rc = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_child = child;
        m_stopping = false;
    }
    m_reader = std::thread(&ChildAnswer::Read, this, fds[0], std::move(done));
    return true;
}

bool ChildAnswer::Stop()
{
    bool signalled = false;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    signalled = Signal(SIGTERM);
    if (m_reader.joinable())
        m_reader.join();
    return signalled;
}

bool ChildAnswer::Signal(int signal)
{
    std::lock_guard lock(m_lock);
    return m_child > 0 && kill(m_child, signal) == 0;
}

bool ChildAnswer::Reap(ChildResult& result)
{
    std::lock_guard lock(m_lock);
    if (m_child <= 0)
        return true;
    int status = 0;
    pid_t got = waitpid(m_child, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR))
        return false;
    // Reaped (or, should waitpid fail otherwise, gone beyond our reach): never signal it again.
    m_child = 0;
    if (got > 0 && WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return true;
}

void ChildAnswer::Read(int fd, Done done)
{
    ChildResult result;
    bool open = true;
    bool reaped = false;
    bool killed = false;
    StopClock::time_point stopAt {};
    char buf[4096];
    while (true) {
        if (open) {
            // Once the child has ended, only what is already in the pipe is still its answer.
            pollfd p { fd, POLLIN, 0 };
            int ready = poll(&p, 1, reaped ? 0 : POLL_MS);
            if (ready > 0) {
                ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0 && result.output.size() + size_t(n) > ANSWER_LIMIT)
                    result.overran = true;
                else if (n > 0)
                    result.output.append(buf, size_t(n));
                else if (n == 0 || errno != EINTR)
                    open = false;
            } else if (ready < 0 && errno != EINTR) {
                open = false;
            } else if (ready == 0 && reaped) {
                break;
            }
        } else if (reaped) {
            break;
        } else {
            usleep(POLL_MS * 1000);
        }
        // A process of the child's own may keep writing after it has gone: past the limit, the
        // rest is not waited for.
        if (reaped && result.overran)
            break;
        if (!reaped)
            reaped = Reap(result);
        bool stopping;
        {
            std::lock_guard lock(m_lock);
            stopping = m_stopping;
        }
        if (stopping && !reaped && !killed) {
            if (stopAt == StopClock::time_point {}) {
                stopAt = StopClock::now();
            } else if (StopClock::now() - stopAt >= STOP_GRACE) {
                Signal(SIGKILL);
                killed = true;
            }
        }
    }
    close(fd);
    if (result.overran)
        result.output.clear();
    done(std::move(result));
}

} // namespace platform
