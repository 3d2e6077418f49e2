#include "platform/sdl/X11ErrorTrap.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::atomic<Display*> g_ignored { nullptr };
std::once_flag g_installed;
// Errors reach the handler on the thread whose call read them, so a trap is the thread's own.
thread_local X11ErrorTrap* t_trap = nullptr;
// The thread's X11ErrorsIgnored still open: the errors of their requests may come before they end.
thread_local X11ErrorsIgnored* t_ignoring = nullptr;

// The requests whose errors are ignored (X11ErrorsIgnored), by display and number; a range is
// dropped once the server has answered past its end, so only those in flight are kept.
struct IgnoredRequests {
    Display* display;
    unsigned long first, last;
};
std::mutex g_ignoredMutex;
std::vector<IgnoredRequests> g_ignoredRequests;
// The most ranges kept: a connection that is never read would make them pile up.
constexpr size_t IGNORED_RANGE_LIMIT = 4096;

bool IsIgnoredRequest(Display* display, unsigned long serial)
{
    std::lock_guard lock(g_ignoredMutex);
    return std::any_of(g_ignoredRequests.begin(), g_ignoredRequests.end(), [&](const IgnoredRequests& r) {
        return r.display == display && serial >= r.first && serial <= r.last;
    });
}

// The core protocol's names for its error codes.
const char* ErrorName(int code)
{
    static const char* const names[] = { "Success", "BadRequest", "BadValue", "BadWindow", "BadPixmap",
        "BadAtom", "BadCursor", "BadFont", "BadMatch", "BadDrawable", "BadAccess", "BadAlloc", "BadColor",
        "BadGC", "BadIDChoice", "BadName", "BadLength", "BadImplementation" };
    return code >= 0 && code < static_cast<int>(std::size(names)) ? names[code] : "an extension's error";
}

// One line for the error, unless one was written less than a second ago: a program that sends
// a stream of bad messages must not fill the log. The next line counts those left out.
void Report(const XErrorEvent& error)
{
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point last;
    static bool any = false;
    static unsigned long untold = 0;
    std::lock_guard lock(mutex);
    auto now = std::chrono::steady_clock::now();
    if (any && now - last < std::chrono::seconds(1)) {
        ++untold;
        return;
    }
    std::fprintf(stderr,
        "X11: the server refused a request (%s, request %d.%d, resource 0x%lx); going on without it",
        ErrorName(error.error_code), error.request_code, error.minor_code,
        static_cast<unsigned long>(error.resourceid));
    if (untold)
        std::fprintf(stderr, " (%lu more refused since the last such line)", untold);
    std::fputc('\n', stderr);
    any = true;
    last = now;
    untold = 0;
}

// Xlib cannot go on after this; it ends the process once the handler returns anyway.
int OnXIOError(Display*)
{
    static const char line[] = "X11: the connection to the X server was lost\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(1);
}

} // namespace

int OnXError(Display* display, XErrorEvent* error)
{
    if (display == g_ignored.load() || IsIgnoredRequest(display, error->serial))
        return 0;
    for (X11ErrorsIgnored* open = t_ignoring; open; open = open->m_outer) {
        if (open->m_display == display && error->serial >= open->m_first)
            return 0;
    }
    for (X11ErrorTrap* trap = t_trap; trap; trap = trap->m_outer) {
        if (trap->m_display == display) {
            trap->m_failed = true;
            return 0;
        }
    }
    Report(*error);
    return 0;
}

void InstallX11ErrorHandler(const X11Lib& x)
{
    std::call_once(g_installed, [&] {
        x.XSetErrorHandler(OnXError);
        x.XSetIOErrorHandler(OnXIOError);
    });
}

void IgnoreX11Errors(Display* display)
{
    g_ignored = display;
}

X11ErrorTrap::X11ErrorTrap(const X11Lib& x, Display* display)
    : m_x(x)
    , m_display(display)
    , m_outer(t_trap)
{
    InstallX11ErrorHandler(x);
    // Errors of requests made before the trap are not its own.
    m_x.XSync(m_display, False);
    m_failed = false;
    t_trap = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    m_x.XSync(m_display, False);
    t_trap = m_outer;
}

bool X11ErrorTrap::Failed()
{
    m_x.XSync(m_display, False);
    return m_failed;
}

X11ErrorsIgnored::X11ErrorsIgnored(const X11Lib& x, Display* display)
    : m_x(x)
    , m_display(display)
    , m_first(x.XNextRequest(display))
    , m_outer(t_ignoring)
{
    InstallX11ErrorHandler(x);
    t_ignoring = this;
}

X11ErrorsIgnored::~X11ErrorsIgnored()
{
    t_ignoring = m_outer;
    unsigned long last = m_x.XNextRequest(m_display) - 1;
    // Every error of a request up to this one has been handled already.
    unsigned long answered = m_x.XLastKnownRequestProcessed(m_display);
    std::lock_guard lock(g_ignoredMutex);
    std::erase_if(g_ignoredRequests,
        [&](const IgnoredRequests& r) { return r.display == m_display && r.last <= answered; });
    if (last < m_first || last <= answered)
        return;
    if (!g_ignoredRequests.empty() && g_ignoredRequests.back().display == m_display
        && g_ignoredRequests.back().last + 1 == m_first) {
        g_ignoredRequests.back().last = last; // follows the last range: one range
        return;
    }
    if (g_ignoredRequests.size() >= IGNORED_RANGE_LIMIT)
        g_ignoredRequests.erase(g_ignoredRequests.begin());
    g_ignoredRequests.push_back({ m_display, m_first, last });
}

} // namespace platform
