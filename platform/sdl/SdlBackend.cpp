// The SDL2 backend: real windows under X11 or Wayland. The loop looks for SDL's events at least
// every few milliseconds and otherwise waits on a condition variable, which other threads
// signal; they post to windows through SDL's thread-safe event push. Windows show
// their image through SDL's window surface (software, so it works on any display, Xvfb
// included). Per-pixel translucency is not available this way: windows are shown opaque.
// The display may be opened on a thread of its own (DisplayWait::Later): whatever needs it
// waits in DisplayOpen(). A cursor asked for before the first window shows is set after that.

#include "platform/PagePrefault.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "platform/sdl/DropGather.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlLib.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlXdnd.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

class SdlBackend;

// Not SDL's own event wait: while a thread waits there, an event pushed from another thread
// makes SDL send the waiting window an X message from that thread, which kills the program
// with an X error when the window is destroyed meanwhile (seen at the close of the last
// page). Waiting here instead, SDL never sends one.
class SdlWaiter final : public LoopWaiter {
public:
    explicit SdlWaiter(SdlBackend& backend)
        : m_backend(backend)
    {
    }
    void Wait(Clock& clock, std::optional<TimePoint> deadline) override;
    void Wake() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
        m_cond.notify_one();
    }

private:
    SdlBackend& m_backend;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_woken = false;
};

// Framework key code of a key that types no text; 0 for the others.
uint32_t KeyCodeOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_BACKSPACE:
        return KEY_BACKSPACE;
    case SDLK_TAB:
        return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KEY_RETURN;
    case SDLK_ESCAPE:
        return KEY_ESCAPE;
    case SDLK_DELETE:
        return KEY_DELETE;
    case SDLK_UP:
        return KEY_UP;
    case SDLK_DOWN:
        return KEY_DOWN;
    case SDLK_LEFT:
        return KEY_LEFT;
    case SDLK_RIGHT:
        return KEY_RIGHT;
    case SDLK_HOME:
        return KEY_HOME;
    case SDLK_END:
        return KEY_END;
    case SDLK_PAGEUP:
        return KEY_PAGE_UP;
    case SDLK_PAGEDOWN:
        return KEY_PAGE_DOWN;
    default:
        return 0;
    }
}

uint32_t ModifiersOf(uint16_t mod)
{
    uint32_t m = 0;
    if (mod & KMOD_SHIFT)
        m |= MOD_SHIFT;
    if (mod & KMOD_CTRL)
        m |= MOD_CTRL;
    if (mod & KMOD_ALT)
        m |= MOD_ALT;
    if (mod & KMOD_GUI)
        m |= MOD_SUPER;
    return m;
}

int32_t ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

int32_t HeldButton(uint32_t state)
{
    if (state & SDL_BUTTON_LMASK)
        return 1;
    if (state & SDL_BUTTON_RMASK)
        return 2;
    if (state & SDL_BUTTON_MMASK)
        return 3;
    return 0;
}

class SdlBackend final : public WindowBackend {
public:
    explicit SdlBackend(std::shared_future<SdlDisplay> opening)
        : m_opening(std::move(opening))
        , m_waiter(*this)
        , m_loop(SystemClock(), &m_waiter)
    {
    }
    ~SdlBackend() override
    {
        if (!DisplayOpen())
            return;
        if (m_watching)
            m_sdl->SDL_DelEventWatch(&SdlBackend::WatchXEvent, this);
        for (auto& [id, w] : m_windows)
            m_sdl->SDL_DestroyWindow(w.sdl);
        for (SDL_Cursor* c : m_cursors) {
            if (c)
                m_sdl->SDL_FreeCursor(c);
        }
        SetClipboardMirror(nullptr);
        m_clipboard.reset();
        m_sdl->SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }
    bool DisplayOpen() override;
    RunLoop& Loop() override { return m_loop; }

    WindowId CreateWindow(const WindowDesc& desc) override
    {
        if (!DisplayOpen())
            return 0;
        uint32_t flags = SDL_WINDOW_HIDDEN;
        flags |= desc.framed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS;
        if (desc.cls == WindowClass::Floating)
            flags |= SDL_WINDOW_UTILITY;
        else if (desc.cls == WindowClass::Popup)
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        else if (desc.cls == WindowClass::Help)
            flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
        const Rect& b = desc.bounds;
        SDL_Window* sdl = m_sdl->SDL_CreateWindow(desc.title.c_str(), b.x, b.y, std::max(b.w, 1), std::max(b.h, 1), flags);
        if (!sdl) {
            std::fprintf(stderr, "SDL: cannot create a window: %s\n", m_sdl->SDL_GetError());
            return 0;
        }
        if (m_watching) {
            // Before SDL reads an event for the window: other programs may drag over it.
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (m_sdl->SDL_GetWindowWMInfo(sdl, &info))
                m_xdnd.Hold(info);
        }
        WindowId id = m_nextId++;
        m_windows[id].sdl = sdl;
        m_bySdl[m_sdl->SDL_GetWindowID(sdl)] = id;
        m_z.insert(m_z.begin(), id);
        return id;
    }

    void DestroyWindow(WindowId id) override
    {
        auto it = m_windows.find(id);
        if (it == m_windows.end())
            return;
        m_bySdl.erase(m_sdl->SDL_GetWindowID(it->second.sdl));
        m_sdl->SDL_DestroyWindow(it->second.sdl);
        m_windows.erase(it);
        std::erase(m_z, id);
    }

    void SetHandler(WindowId id, EventHandler handler) override
    {
        if (Win* w = Find(id))
            w->handler = std::move(handler);
    }

    void Show(WindowId id, bool show) override
    {
        Win* w = Find(id);
        if (!w)
            return;
        if (show)
            m_sdl->SDL_ShowWindow(w->sdl);
        else
            m_sdl->SDL_HideWindow(w->sdl);
        w->dirty = show;
    }

    bool IsVisible(WindowId id) const override
    {
        const Win* w = Find(id);
        return w && (m_sdl->SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN);
    }

    void Select(WindowId id) override
    {
        Win* w = Find(id);
        if (!w)
            return;
        m_sdl->SDL_RaiseWindow(w->sdl);
        std::erase(m_z, id);
        m_z.insert(m_z.begin(), id);
    }

    // SDL cannot stack a window behind another; the order is kept for the program's own use.
    void PlaceBehind(WindowId id, WindowId behind) override
    {
        if (!Find(id) || !Find(behind) || id == behind)
            return;
        std::erase(m_z, id);
        m_z.insert(std::find(m_z.begin(), m_z.end(), behind) + 1, id);
    }

    std::vector<WindowId> ZOrder() const override { return m_z; }

    void SetBounds(WindowId id, const Rect& r) override
    {
        Win* w = Find(id);
        if (!w)
            return;
        m_sdl->SDL_SetWindowPosition(w->sdl, r.x, r.y);
        m_sdl->SDL_SetWindowSize(w->sdl, std::max(r.w, 1), std::max(r.h, 1));
        w->dirty = true;
    }

    Rect Bounds(WindowId id) const override
    {
        const Win* w = Find(id);
        if (!w)
            return {};
        Rect r;
        m_sdl->SDL_GetWindowPosition(w->sdl, &r.x, &r.y);
        m_sdl->SDL_GetWindowSize(w->sdl, &r.w, &r.h);
        return r;
    }

    void SetTitle(WindowId id, const std::string& utf8) override
    {
        if (Win* w = Find(id))
            m_sdl->SDL_SetWindowTitle(w->sdl, utf8.c_str());
    }

    void SetOpacity(WindowId id, float alpha) override
    {
        // Refused where the desktop cannot blend windows; the window stays opaque then.
        if (Win* w = Find(id))
            m_sdl->SDL_SetWindowOpacity(w->sdl, std::clamp(alpha, 0.0f, 1.0f));
    }

    void SetResizable(WindowId id, bool resizable) override
    {
        // Under X11 SDL gives a fixed window equal smallest and largest size hints.
        if (Win* w = Find(id))
            m_sdl->SDL_SetWindowResizable(w->sdl, resizable ? SDL_TRUE : SDL_FALSE);
    }

    void Invalidate(WindowId id) override
    {
        if (Win* w = Find(id))
            w->dirty = true;
    }

    void Present(WindowId id, const ImageView& image, const Rect& region) override
    {
        Win* w = Find(id);
        if (!w || !image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width * 4)
            return;
        SDL_Surface* target = m_sdl->SDL_GetWindowSurface(w->sdl);
        if (!target)
            return;
        if (target != w->surface) {
            // A new surface (the first present, or one after a resize) is written whole: its
            // pages are mapped in one call rather than one fault at a time.
            w->surface = target;
            if (target->pixels)
                PrefaultPages(target->pixels, static_cast<size_t>(target->pitch) * target->h);
        }
        int32_t x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
        int32_t x1 = std::min({ region.x + region.w, image.width, target->w });
        int32_t y1 = std::min({ region.y + region.h, image.height, target->h });
        if (x0 >= x1 || y0 >= y1)
            return;
        int32_t width = x1 - x0, height = y1 - y0;
        SDL_Rect shown { x0, y0, width, height };
        const uint32_t format = target->format->format;
        if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
            // The window's own pixels are laid out as the image's (the X byte of RGB888 is not
            // shown): the rows go straight in, top row first, with no copy in between.
            if (SDL_MUSTLOCK(target) && m_sdl->SDL_LockSurface(target) != 0)
                return;
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* row = image.Row(y);
                auto* out = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch;
                std::memcpy(out + static_cast<size_t>(x0) * 4, row + static_cast<size_t>(x0) * 4,
                    static_cast<size_t>(width) * 4);
            }
            if (SDL_MUSTLOCK(target))
                m_sdl->SDL_UnlockSurface(target);
            m_sdl->SDL_UpdateWindowSurfaceRects(w->sdl, &shown, 1);
            Presented();
            return;
        }
        // The region top row first, as SDL's surfaces are stored.
        m_scratch.resize(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = image.Row(y0 + y);
            std::copy_n(reinterpret_cast<const uint32_t*>(row) + x0, width, &m_scratch[static_cast<size_t>(y) * width]);
        }
        SDL_Surface* src = m_sdl->SDL_CreateRGBSurfaceWithFormatFrom(
            m_scratch.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!src)
            return;
        m_sdl->SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_Rect dst { x0, y0, width, height };
        m_sdl->SDL_UpperBlit(src, nullptr, target, &dst);
        m_sdl->SDL_FreeSurface(src);
        m_sdl->SDL_UpdateWindowSurfaceRects(w->sdl, &shown, 1);
        Presented();
    }

    void SetCursor(Cursor cursor) override
    {
        // A cursor asked for before the first window shows is set once it has: the first one
        // is asked for as the program starts, and making it (SDL reads the cursor theme) would
        // hold up the first frame.
        m_cursor = cursor;
        m_cursorAsked = true;
        if (m_presented)
            ShowCursor();
    }

    std::vector<Monitor> Monitors() const override
    {
        std::vector<Monitor> out;
        // The display may still be opening: waiting for it changes nothing a caller sees.
        if (!const_cast<SdlBackend*>(this)->DisplayOpen())
            return out;
        int n = m_sdl->SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect b, u;
            if (m_sdl->SDL_GetDisplayBounds(i, &b) != 0)
                continue;
            if (m_sdl->SDL_GetDisplayUsableBounds(i, &u) != 0)
                u = b;
            out.push_back({ { b.x, b.y, b.w, b.h }, { u.x, u.y, u.w, u.h } });
        }
        return out;
    }

    bool AppActive() const override { return m_active; }

    void PostEvent(WindowId id, uint32_t code) override
    {
        // Any thread may post: the display as opened is read from the opening itself, which
        // all threads may wait for.
        const SdlDisplay& display = m_opening.get();
        if (!display.sdl)
            return;
        SDL_Event e {};
        e.type = display.postEvent;
        e.user.code = static_cast<int32_t>(code);
        e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        display.sdl->SDL_PushEvent(&e);
        m_waiter.Wake();
    }

    // Delivers every event SDL holds, then the draws asked for. True when anything was delivered.
    bool DeliverPending()
    {
        if (!DisplayOpen())
            return false;
        bool any = false;
        SDL_Event e;
        while (m_sdl->SDL_PollEvent(&e))
            any |= Handle(e);
        std::vector<XdndTracker::Notice> given;
        m_xdnd.Expire(given);
        any |= DeliverNotices(given);
        std::vector<DropGather::Drop> late;
        m_drops.Expire(Now(), late);
        any |= DeliverDrops(late);
        any |= FollowHeldPointer();
        return DeliverDraws() || any;
    }

    bool Handle(const SDL_Event& e);

protected:
    EventHandler* HandlerOf(WindowId id) override
    {
        Win* w = Find(id);
        return w ? &w->handler : nullptr;
    }
    void CaptureMouse(WindowId, bool on) override
    {
        if (m_sdl)
            m_sdl->SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }

private:
    struct Win {
        SDL_Window* sdl = nullptr;
        SDL_Surface* surface = nullptr; // the window surface last written
        EventHandler handler;
        bool dirty = false;
    };

    Win* Find(WindowId id)
    {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : &it->second;
    }
    const Win* Find(WindowId id) const
    {
        auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : &it->second;
    }
    WindowId IdOf(uint32_t sdlId) const
    {
        auto it = m_bySdl.find(sdlId);
        return it == m_bySdl.end() ? 0 : it->second;
    }
    double Now() const
    {
        return std::chrono::duration<double>(m_loop.GetClock().Now().time_since_epoch()).count();
    }
    Event Make(EventKind kind, WindowId id, int32_t x = 0, int32_t y = 0)
    {
        Event ev;
        ev.kind = kind;
        ev.window = id;
        ev.x = x;
        ev.y = y;
        Rect b = Bounds(id);
        ev.screenX = b.x + x;
        ev.screenY = b.y + y;
        ev.modifiers = ModifiersOf(static_cast<uint16_t>(m_sdl->SDL_GetModState()));
        ev.time = Now();
        return ev;
    }
    bool HandleWindowEvent(const SDL_WindowEvent& we);
    // Drags from other X clients (SdlXdnd.h); the point of a drop in the window's content.
    bool HandleWmEvent(const SDL_SysWMmsg& msg);
    // What the drag tracker says, to the windows it names; true when any was delivered.
    bool DeliverNotices(std::vector<XdndTracker::Notice>& notices);
    // SDL's event watch: every event as it is queued, window-manager events on the loop's
    // thread as SDL reads them; other threads push the posted ones.
    static int WatchXEvent(void* self, SDL_Event* e)
    {
        if (e->type == SDL_SYSWMEVENT && e->syswm.msg)
            static_cast<SdlBackend*>(self)->m_xdnd.Watch(*e->syswm.msg);
        return 0;
    }
    unsigned long X11WindowOf(WindowId id) const;
    WindowId IdOfX11Window(unsigned long xwindow) const;
    void DropPoint(WindowId id, int* x, int* y);
    // One Drop event for each drop gathered; true when any was delivered.
    bool DeliverDrops(std::vector<DropGather::Drop>& drops);
    bool HandleButton(const SDL_MouseButtonEvent& be, bool down);
    bool FollowHeldPointer();
    void EndHeld();
    bool DeliverDraws()
    {
        std::vector<WindowId> dirty;
        for (auto& [id, w] : m_windows) {
            if (w.dirty)
                dirty.push_back(id);
        }
        bool any = false;
        for (WindowId id : dirty) {
            Win* w = Find(id);
            if (!w || !w->dirty)
                continue;
            w->dirty = false;
            if (!IsVisible(id))
                continue;
            any = true;
            Deliver(Make(EventKind::Draw, id));
        }
        return any;
    }

    void ShowCursor();
    // After each present: the first one sets the cursor asked for meanwhile.
    void Presented()
    {
        if (!m_presented) {
            m_presented = true;
            if (m_cursorAsked)
                ShowCursor();
        }
    }

    std::shared_future<SdlDisplay> m_opening;
    bool m_waited = false;         // DisplayOpen has taken the opening's result
    const SdlLib* m_sdl = nullptr; // set once the display is open
    uint32_t m_postEvent = 0;
    Cursor m_cursor = Cursor::Arrow; // the last one asked for
    bool m_cursorAsked = false;
    bool m_presented = false; // a window has shown its image
    SdlWaiter m_waiter;
    RunLoop m_loop;
    std::map<WindowId, Win> m_windows;
    std::map<uint32_t, WindowId> m_bySdl;
    std::vector<WindowId> m_z;
    std::vector<uint32_t> m_scratch;
    SDL_Cursor* m_cursors[9] = {};
    std::unique_ptr<ClipboardMirror> m_clipboard; // the desktop's clipboard (SdlClipboard.h)
    XdndTracker m_xdnd { [this](unsigned long xwindow) { return IdOfX11Window(xwindow) != 0; } };
    DropGather m_drops; // the pieces of a drop, joined into one event
    bool m_watching = false; // WatchXEvent is installed
    // While a button is held: the window that took the press, the buttons (SDL masks) and the
    // pointer's screen point as last delivered.
    WindowId m_pressWindow = 0;
    uint32_t m_held = 0;
    int32_t m_heldX = 0, m_heldY = 0;
    WindowId m_nextId = 1;
    bool m_active = true;
};

// The first call waits for the thread that opens the display; the main thread alone calls it.
bool SdlBackend::DisplayOpen()
{
    if (!m_waited) {
        m_waited = true;
        const SdlDisplay& display = m_opening.get();
        m_sdl = display.sdl;
        m_postEvent = display.postEvent;
        if (m_sdl) {
            m_sdl->SDL_StartTextInput();
            m_clipboard = MakeDesktopClipboard(*m_sdl);
            SetClipboardMirror(m_clipboard.get());
            // Under X11 drags from other programs are followed in the X events SDL read.
            const char* driver = m_sdl->SDL_GetCurrentVideoDriver();
            if (driver && std::strcmp(driver, "x11") == 0) {
                m_sdl->SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
                m_sdl->SDL_AddEventWatch(&SdlBackend::WatchXEvent, this);
                m_watching = true;
            }
        }
    }
    return m_sdl != nullptr;
}

void SdlBackend::ShowCursor()
{
    static constexpr SDL_SystemCursor shapes[] = { SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM,
        SDL_SYSTEM_CURSOR_WAIT, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_NO, SDL_SYSTEM_CURSOR_HAND,
        SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZEALL };
    auto i = static_cast<size_t>(m_cursor);
    if (i >= std::size(shapes))
        return;
    if (!m_cursors[i])
        m_cursors[i] = m_sdl->SDL_CreateSystemCursor(shapes[i]);
    if (m_cursors[i])
        m_sdl->SDL_SetCursor(m_cursors[i]);
}

bool SdlBackend::HandleWindowEvent(const SDL_WindowEvent& we)
{
    WindowId id = IdOf(we.windowID);
    Win* w = Find(id);
    if (!w)
        return false;
    switch (we.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        w->dirty = true;
        return true;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        Event ev = Make(EventKind::BoundsChanged, id);
        ev.bounds = Bounds(id);
        w->dirty = true;
        Deliver(ev);
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        std::erase(m_z, id);
        m_z.insert(m_z.begin(), id);
        if (!m_active) {
            m_active = true;
            for (WindowId other : std::vector<WindowId>(m_z))
                Deliver(Make(EventKind::AppActivate, other));
        }
        Deliver(Make(EventKind::Activate, id));
        return true;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Deliver(Make(EventKind::Deactivate, id));
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        Deliver(Make(EventKind::MouseLeave, id));
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        Deliver(Make(EventKind::Close, id));
        return true;
    default:
        return false;
    }
}

bool SdlBackend::Handle(const SDL_Event& e)
{
    if (e.type == m_postEvent) {
        Event ev;
        ev.kind = EventKind::Posted;
        ev.window = static_cast<WindowId>(reinterpret_cast<uintptr_t>(e.user.data1));
        ev.code = static_cast<uint32_t>(e.user.code);
        ev.time = Now();
        Deliver(ev);
        return true;
    }
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(e.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return HandleButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEMOTION: {
        WindowId id = IdOf(e.motion.windowID);
        if (!id)
            return false;
        Event ev = Make(EventKind::MouseMove, id, e.motion.x, e.motion.y);
        ev.button = HeldButton(e.motion.state);
        if (e.motion.state) {
            // A drag may be moving this very window: the event's point is relative to where
            // the window was when the server sent it, so the screen point is asked for now.
            if (const Win* w = Find(id))
                PointerOnScreen(*m_sdl, w->sdl, &ev.screenX, &ev.screenY);
            if (m_held) {
                m_heldX = ev.screenX;
                m_heldY = ev.screenY;
            }
        } else if (m_held) {
            // No button is held any more: the release went where this backend did not see it.
            EndHeld();
        }
        Deliver(ev);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        WindowId id = IdOf(e.wheel.windowID);
        if (!id)
            return false;
        int x = 0, y = 0;
        m_sdl->SDL_GetMouseState(&x, &y);
        Event ev = Make(EventKind::Wheel, id, x, y);
        ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        Deliver(ev);
        return true;
    }
    case SDL_KEYDOWN: {
        WindowId id = IdOf(e.key.windowID);
        uint32_t mods = ModifiersOf(e.key.keysym.mod);
        uint32_t code = KeyCodeOf(e.key.keysym.sym);
        // Letters with Control (the framework's Command) type no text: they come as keys.
        if (!code && (mods & (MOD_CTRL | MOD_SUPER)) && e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
            code = static_cast<uint32_t>(e.key.keysym.sym);
        if (!id || !code)
            return false;
        Event ev = Make(EventKind::Key, id);
        ev.key = code;
        ev.modifiers = mods;
        Deliver(ev);
        return true;
    }
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: {
        WindowId id = IdOf(e.drop.windowID);
        std::vector<DropGather::Drop> done;
        if (e.type == SDL_DROPBEGIN) {
            m_drops.Begin(id, done);
        } else if (e.type == SDL_DROPCOMPLETE) {
            m_drops.Complete(id, done);
        } else {
            uint32_t kind = e.type == SDL_DROPFILE ? DROP_FILE : DROP_TEXT;
            m_drops.Item(id, { kind, DecodeUtf8(e.drop.file ? e.drop.file : "") }, done);
        }
        m_sdl->SDL_free(e.drop.file);
        return DeliverDrops(done);
    }
    case SDL_SYSWMEVENT:
        return e.syswm.msg && HandleWmEvent(*e.syswm.msg);
    case SDL_TEXTINPUT: {
        WindowId id = IdOf(e.text.windowID);
        if (!id)
            return false;
        Event ev = Make(EventKind::Text, id);
        ev.text = DecodeUtf8(e.text.text);
        Deliver(ev);
        return true;
    }
    default:
        return false;
    }
}

bool SdlBackend::HandleWmEvent(const SDL_SysWMmsg& msg)
{
    std::vector<XdndTracker::Notice> notices;
    m_xdnd.Take(msg, notices);
    return DeliverNotices(notices);
}

bool SdlBackend::DeliverNotices(std::vector<XdndTracker::Notice>& notices)
{
    bool any = false;
    for (XdndTracker::Notice& n : notices) {
        WindowId id = IdOfX11Window(n.xwindow);
        if (!id)
            continue;
        if (n.kind == EventKind::Drop && n.data) {
            // The drop's own data, which SDL reports as a drop begun, its items and its end.
            std::vector<DropGather::Drop> done;
            m_drops.Begin(id, done);
            for (DropItem& item : n.items)
                m_drops.Item(id, std::move(item), done);
            m_drops.Complete(id, done);
            any = DeliverDrops(done) || any;
            continue;
        }
        if (n.kind == EventKind::Drop) {
            // Joins the drop's own data, which comes after it (DropGather.h).
            m_drops.Html(id, DecodeUtf8(n.html), Now());
            continue;
        }
        const Rect b = Bounds(id);
        Deliver(Make(n.kind, id, n.rootX - b.x, n.rootY - b.y));
        any = true;
    }
    return any;
}

bool SdlBackend::DeliverDrops(std::vector<DropGather::Drop>& drops)
{
    bool any = false;
    for (DropGather::Drop& d : drops) {
        if (!d.window || !Find(d.window))
            continue; // the window went meanwhile
        int x = 0, y = 0;
        DropPoint(d.window, &x, &y);
        Event ev = Make(EventKind::Drop, d.window, x, y);
        ev.drops = std::move(d.items);
        Deliver(ev);
        any = true;
    }
    return any;
}

unsigned long SdlBackend::X11WindowOf(WindowId id) const
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const Win* w = Find(id);
    if (w && m_sdl->SDL_GetWindowWMInfo(w->sdl, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
#endif
    (void)id;
    return 0;
}

WindowId SdlBackend::IdOfX11Window(unsigned long xwindow) const
{
    for (const auto& [id, w] : m_windows) {
        if (xwindow && X11WindowOf(id) == xwindow)
            return id;
    }
    return 0;
}

void SdlBackend::DropPoint(WindowId id, int* x, int* y)
{
    // SDL gives no drop point. The drag's last position says where it was let go; without
    // one (Wayland) the pointer's place in the window stands for it. That place is stale
    // under X11, where the program dragging holds the pointer and we hear no moves.
    int32_t rootX = 0, rootY = 0;
    if (m_xdnd.DropPoint(X11WindowOf(id), rootX, rootY)) {
        const Rect b = Bounds(id);
        *x = rootX - b.x;
        *y = rootY - b.y;
        return;
    }
    m_sdl->SDL_GetMouseState(x, y);
}

bool SdlBackend::HandleButton(const SDL_MouseButtonEvent& be, bool down)
{
    WindowId id = IdOf(be.windowID);
    if (!id)
        return false;
    const uint32_t mask = SDL_BUTTON(be.button);
    if (!down && m_held)
        FollowHeldPointer(); // a last step that SDL dropped comes before the release
    Event ev = Make(down ? EventKind::MouseDown : EventKind::MouseUp, id, be.x, be.y);
    ev.button = ButtonOf(be.button);
    ev.clicks = be.clicks;
    if (!down && m_held) {
        // Where the pointer is now: the window may have moved under it since the server sent
        // the event (a window drag), which the event's point does not know. A press is where
        // the event says: the window has not moved yet, and the pointer may have since.
        if (const Win* w = Find(id))
            PointerOnScreen(*m_sdl, w->sdl, &ev.screenX, &ev.screenY);
    }
    if (down) {
        if (!m_held) {
            m_pressWindow = id;
            // Moves outside the window keep coming to it until the release.
            CaptureMouse(id, true);
        }
        m_held |= mask;
        m_heldX = ev.screenX;
        m_heldY = ev.screenY;
    } else {
        m_held &= ~mask;
        if (!m_held)
            EndHeld();
    }
    Deliver(ev);
    return true;
}

void SdlBackend::EndHeld()
{
    m_held = 0;
    m_pressWindow = 0;
    CaptureMouse(0, false);
}

// SDL reports a motion only when the pointer's place inside the window changes, and only
// inside the window unless it holds the capture. A window that follows the pointer (a drag by
// its title) keeps that place the same at every equal step, and a capture may be refused (no
// window has the keyboard focus). So while a button is held the pointer's screen point is asked
// for at every turn of the loop, and a move that SDL did not report is delivered to the window
// that took the press. True when one was.
bool SdlBackend::FollowHeldPointer()
{
    if (!m_held)
        return false;
    const Win* w = Find(m_pressWindow);
    if (!w) {
        EndHeld();
        return false;
    }
    int32_t x = 0, y = 0;
    if (!PointerOnScreen(*m_sdl, w->sdl, &x, &y) || (x == m_heldX && y == m_heldY))
        return false;
    m_heldX = x;
    m_heldY = y;
    Rect b = Bounds(m_pressWindow);
    Event ev = Make(EventKind::MouseMove, m_pressWindow, x - b.x, y - b.y);
    ev.screenX = x;
    ev.screenY = y;
    ev.button = HeldButton(m_held);
    Deliver(ev);
    return true;
}

void SdlWaiter::Wait(Clock& clock, std::optional<TimePoint> deadline)
{
    if (m_backend.DeliverPending())
        return;
    // The desktop's events are looked for again after this long at most.
    auto wait = std::chrono::duration_cast<Duration>(std::chrono::milliseconds(5));
    if (deadline) {
        auto left = *deadline - clock.Now();
        if (left <= Duration::zero())
            return;
        wait = std::min(wait, std::chrono::duration_cast<Duration>(left));
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait_for(lock, wait, [this] { return m_woken; });
    m_woken = false;
}

} // namespace

std::unique_ptr<WindowBackend> MakeSdlBackend(DisplayWait wait)
{
    // SDL2 is loaded only now: a headless run never maps it and the libraries it brings. It is
    // loaded here, not on the thread below: mapping forty libraries beside a start that maps
    // its own memory slows both.
    const SdlLib* sdl = LoadSdl();
    if (!sdl)
        return nullptr; // LoadSdl has said why on standard error
    auto backend = std::make_unique<SdlBackend>(std::async(std::launch::async, OpenSdlDisplay, std::cref(*sdl)).share());
    if (wait == DisplayWait::Now && !backend->DisplayOpen())
        return nullptr;
    return backend;
}

} // namespace platform
