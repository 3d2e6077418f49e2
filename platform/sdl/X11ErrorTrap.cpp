#include "platform/sdl/X11ErrorTrap.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::atomic<Display*> g_ignored { nullptr };
std::atomic<XErrorHandler> g_previous { nullptr };
std::once_flag g_installed;
// Errors reach the handler on the thread whose call read them, so a trap is the thread's own.
thread_local X11ErrorTrap* t_trap = nullptr;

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
    if (error->error_code == BadWindow) {
        std::fprintf(stderr, "X11: a request named window 0x%lx, which does not exist (ignored)\n",
            static_cast<unsigned long>(error->resourceid));
        return 0;
    }
    XErrorHandler previous = g_previous.load();
    return previous ? previous(display, error) : 0;
}

void InstallX11ErrorHandler(const X11Lib& x)
{
    std::call_once(g_installed, [&] { g_previous = x.XSetErrorHandler(OnXError); });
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
