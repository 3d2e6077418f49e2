// What every window backend shares: delivery of events to handlers with mouse tracking in a
// nested run of the loop, and the choice and installation of the process's backend.

#include "platform/Window.h"

#include "platform/FileChooser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::unique_ptr<WindowBackend> g_backend;

bool IsMouseEvent(EventKind kind)
{
    return kind == EventKind::MouseMove || kind == EventKind::MouseUp;
}

bool IsInputEvent(EventKind kind)
{
    switch (kind) {
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
    case EventKind::Wheel:
    case EventKind::Key:
    case EventKind::Text:
    case EventKind::Close:
    case EventKind::Drop:
    case EventKind::DragEnter:
    case EventKind::DragMove:
        return true;
    default:
        return false;
    }
}

bool HasDisplay()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

void WindowBackend::Deliver(const Event& event)
{
    if (event.kind == EventKind::Key || event.kind == EventKind::MouseDown || event.kind == EventKind::MouseUp)
        m_modifiers = event.modifiers;
    if (m_tracker && IsMouseEvent(event.kind)) {
        // Copied: the tracker may end tracking, which drops the stored function.
        auto tracker = m_tracker;
        tracker(event);
        if (event.kind == EventKind::MouseUp)
            EndTracking();
        return;
    }
    // While the desktop's file chooser is open our windows draw but take no input.
    if (FileChooserOpen() && IsInputEvent(event.kind))
        return;
    EventHandler* handler = HandlerOf(event.window);
    if (!handler || !*handler)
        return;
    // A copy, so that a handler that destroys its own window finishes on live state.
    EventHandler call = *handler;
    call(event);
}

bool WindowBackend::TrackMouse(WindowId id, std::function<void(const Event&)> onMove)
{
    if (m_tracker || !onMove)
        return false;
    m_tracker = std::move(onMove);
    CaptureMouse(id, true);
    // The nested run waits through the backend's waiter, so the desktop's events keep coming.
    Loop().Run();
    if (m_tracker) {
        // The run was ended by a quit meant for the program: tracking ends, and the quit goes
        // on to the run that it was meant for.
        m_tracker = nullptr;
        Loop().Quit();
    }
    CaptureMouse(id, false);
    return true;
}

void WindowBackend::EndTracking()
{
    if (!m_tracker)
        return;
    m_tracker = nullptr;
    Loop().Quit();
}

WindowBackend* StartWindows(DisplayWait wait)
{
    const char* chosen = std::getenv("FWK_BACKEND");
    bool wantSdl = chosen && *chosen ? std::strcmp(chosen, "sdl") == 0 : HasDisplay();
    if (chosen && *chosen && !wantSdl && std::strcmp(chosen, "headless") != 0) {
        std::fprintf(stderr, "FWK_BACKEND: unknown backend \"%s\" (sdl or headless)\n", chosen);
        return nullptr;
    }
    std::unique_ptr<WindowBackend> backend = wantSdl ? MakeSdlBackend(wait) : MakeHeadlessBackend();
    if (!backend)
        return nullptr;
    InstallWindows(std::move(backend));
    return g_backend.get();
}

void InstallWindows(std::unique_ptr<WindowBackend> backend)
{
    SetMainRunLoop(backend ? &backend->Loop() : nullptr);
    g_backend = std::move(backend);
}

WindowBackend* Windows()
{
    return g_backend.get();
}

} // namespace platform
