#include "platform/Shell.h"

#include "platform/Window.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_lock;
std::vector<std::string> g_opened;

// Starts xdg-open in a grandchild, so that nothing is left to reap and the program never waits
// for the opened application.
void SpawnXdgOpen(const std::string& url)
{
    const char* argv[] = { "xdg-open", url.c_str(), nullptr };
    pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace

void OpenUrl(const std::string& url)
{
    WindowBackend* backend = Windows();
    if (backend && std::strcmp(backend->Name(), "sdl") == 0) {
        SpawnXdgOpen(url);
        return;
    }
    std::lock_guard lock(g_lock);
    g_opened.push_back(url);
}

std::vector<std::string> OpenedUrls()
{
    std::lock_guard lock(g_lock);
    return g_opened;
}

void ClearOpenedUrls()
{
    std::lock_guard lock(g_lock);
    g_opened.clear();
}

} // namespace platform
