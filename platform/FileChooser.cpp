#include "platform/FileChooser.h"

#include "platform/ChildAnswer.h"

#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The open chooser; the main thread reads and changes it, the reader thread only hands back its
// result through the run loop's source.
struct Chooser {
    // A chooser still open when the program ends is closed with it: the child is stopped before
    // the rest goes.
    ~Chooser()
    {
        ending = true;
        child.Stop();
    }
    ChooserRequest request;
    std::atomic<bool> ending { false };
    ChooserDone done;
    bool desktop = false;   // zenity runs
    SourceId source = 0;
    RunLoop* loop = nullptr;
    std::mutex lock;
    std::optional<std::string> result;
    ChildAnswer child;      // last, so that it is stopped before the members its reader uses go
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
    c->child.Stop();
    if (c->source)
        c->loop->RemoveSource(c->source);
    if (c->done)
        c->done(std::move(result));
}

// Hands zenity's answer to the main loop. An answer longer than a chooser's is no answer.
void TakeAnswer(Chooser* c, ChildResult child)
{
    std::optional<std::string> result;
    if (child.exited && !child.overran)
        result = ZenityAnswer(child.output, child.status);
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
    Chooser* raw = &c;
    return c.child.Start(args, [raw](ChildResult child) { TakeAnswer(raw, std::move(child)); });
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
    c->child.Stop();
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
