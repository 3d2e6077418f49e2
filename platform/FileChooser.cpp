#include "platform/FileChooser.h"

#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// The open chooser; the main thread reads and changes it, the reader thread only hands back its
// result through the run loop's source.
struct Chooser {
    // A chooser still open when the program ends is closed with it.
    ~Chooser()
    {
        ending = true;
        if (child > 0 && reader.joinable())
            kill(child, SIGTERM);
        if (reader.joinable())
            reader.join();
    }
    ChooserRequest request;
    pid_t child = 0;
    std::atomic<bool> ending { false };
    ChooserDone done;
    bool desktop = false;   // zenity runs
    std::thread reader;
    SourceId source = 0;
    RunLoop* loop = nullptr;
    std::mutex lock;
    std::optional<std::string> result;
};

std::unique_ptr<Chooser> g_chooser;

bool FindInPath(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t at = 0;
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(at, end - at) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

bool HaveDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void Finish(std::optional<std::string> result)
{
    std::unique_ptr<Chooser> c = std::move(g_chooser);
    if (!c)
        return;
    if (c->reader.joinable())
        c->reader.join();
    if (c->source)
        c->loop->RemoveSource(c->source);
    if (c->done)
        c->done(std::move(result));
}

// Reads zenity's answer until it exits.
void ReadAnswer(Chooser* c, pid_t child, int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            // A path is short; a child that talks on is not a chooser's answer.
            if (out.size() < 65536)
                out.append(buf, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    close(fd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    std::optional<std::string> result;
    if (WIFEXITED(status))
        result = ZenityAnswer(out, WEXITSTATUS(status));
    {
        std::lock_guard lock(c->lock);
        c->result = std::move(result);
    }
    if (!c->ending)
        c->loop->Signal(c->source);
}

bool SpawnZenity(Chooser& c)
{
    std::vector<std::string> args = { ZenityProgram(), "--file-selection", "--title=" + c.request.title };
    if (c.request.save) {
        args.push_back("--save");
        if (c.request.confirmOverwrite)
            args.push_back("--confirm-overwrite");
    }
    if (!c.request.start.empty())
        args.push_back("--filename=" + c.request.start);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The toolkit's warnings (no session bus, no settings store) are not the program's log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    std::atomic<bool> ending { false };
    int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    c.child = child;
    c.reader = std::thread(ReadAnswer, &c, child, fds[0]);
    return true;
}

} // namespace

std::optional<std::string> ZenityAnswer(const std::string& output, int exitStatus)
{
    // A name may hold a line feed of its own: only the one zenity ends its answer with goes.
    std::string path = output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (exitStatus != 0 || path.empty())
        return std::nullopt;
    return path;
}

std::string ZenityProgram()
{
    const char* own = std::getenv("FWK_ZENITY");
    return own && *own ? own : "zenity";
}

ChooserStart RunFileChooser(const ChooserRequest& request, ChooserDone done)
{
    if (g_chooser)
        return ChooserStart::Busy;
    WindowBackend* backend = Windows();
    bool desktop = backend && std::strcmp(backend->Name(), "sdl") == 0;
    if (!backend || (desktop && (!HaveDisplay() || !FindInPath(ZenityProgram()))))
        return ChooserStart::Unavailable;
    auto c = std::make_unique<Chooser>();
    c->request = request;
    c->done = std::move(done);
    c->desktop = desktop;
    if (desktop) {
        c->loop = &MainRunLoop();
        Chooser* raw = c.get();
        c->source = c->loop->AddSource([raw] {
            std::optional<std::string> result;
            {
                std::lock_guard lock(raw->lock);
                result = raw->result;
            }
            if (g_chooser.get() == raw)
                Finish(std::move(result));
        });
        if (!SpawnZenity(*c)) {
            c->loop->RemoveSource(c->source);
            return ChooserStart::Unavailable;
        }
    }
    g_chooser = std::move(c);
    return ChooserStart::Started;
}

void CloseFileChooser()
{
    std::unique_ptr<Chooser> c = std::move(g_chooser);
    if (!c)
        return;
    c->ending = true;
    if (c->child > 0 && c->reader.joinable())
        kill(c->child, SIGTERM);
    if (c->reader.joinable())
        c->reader.join();
    if (c->source)
        c->loop->RemoveSource(c->source);
}

bool FileChooserOpen()
{
    return g_chooser != nullptr;
}

std::optional<ChooserRequest> OpenChooserRequest()
{
    if (!g_chooser)
        return std::nullopt;
    return g_chooser->request;
}

bool AnswerFileChooser(std::optional<std::string> path)
{
    if (!g_chooser || g_chooser->desktop)
        return false;
    Finish(std::move(path));
    return true;
}

} // namespace platform
