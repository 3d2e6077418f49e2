#include "platform/sdl/X11ErrorTrap.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<Display*> g_ignored { nullptr };
std::once_flag g_installed;
// Errors reach the handler on the thread whose call read them, so a trap is the thread's own.
thread_local X11ErrorTrap* t_trap = nullptr;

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
    if (display == g_ignored.load())
        return 0;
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

} // namespace platform
