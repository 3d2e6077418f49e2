#pragma once
// The headless backend: windows are memory surfaces on one 1920x1080 monitor, and the program
// is active from the start. Its driver lets tests and the event-script player act as the user:
// inject events, turn the loop until nothing is left to do, read a window's pixels and save
// them as PNG. Injected events and posted events wait in one queue and are delivered on the
// loop's thread, in order, when the loop is about to wait or when the driver pumps.

#include "platform/PixelBlock.h"
#include "platform/Window.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class HeadlessBackend final : public WindowBackend {
public:
    static constexpr int32_t SCREEN_W = 1920;
    static constexpr int32_t SCREEN_H = 1080;

    explicit HeadlessBackend(Clock& clock);
    ~HeadlessBackend() override;

    const char* Name() const override { return "headless"; }
    RunLoop& Loop() override { return m_loop; }

    WindowId CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(WindowId id) override;
    void SetHandler(WindowId id, EventHandler handler) override;
    void Show(WindowId id, bool show) override;
    bool IsVisible(WindowId id) const override;
    void Select(WindowId id) override;
    void PlaceBehind(WindowId id, WindowId behind) override;
    std::vector<WindowId> ZOrder() const override;
    void SetBounds(WindowId id, const Rect& bounds) override;
    Rect Bounds(WindowId id) const override;
    void SetTitle(WindowId id, const std::string& utf8) override;
    void SetOpacity(WindowId id, float alpha) override;
    void SetResizable(WindowId id, bool resizable) override;
    void Invalidate(WindowId id) override;
    void Present(WindowId id, const ImageView& image, const Rect& region) override;
    void SetCursor(Cursor cursor) override;
    std::vector<Monitor> Monitors() const override;
    bool AppActive() const override;
    void PostEvent(WindowId id, uint32_t code) override;

    // Driver. Inject queues an event as the desktop would send it: screen coordinates from the
    // window's place, the time from the loop's clock. Loop thread only.
    void Inject(Event event);
    // The button held since the last injected press, 0 after its release: what a move the
    // driver injects now carries, as the desktop's moves do.
    int32_t HeldButton() const { return m_held; }
    // Delivers what is queued and the draws asked for, then fires due timers and signalled
    // sources once. True when anything ran.
    bool Pump();
    // Pumps until a pump finds nothing to do (at most maxRounds pumps).
    void PumpUntilIdle(int maxRounds = 1000);
    // The frontmost visible window, or 0.
    WindowId FrontWindow() const;
    // The window's content as last presented: width * height pixels 0xAARRGGBB, top row first.
    bool Surface(WindowId id, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) const;
    bool SavePng(WindowId id, const std::string& path) const;
    Cursor CurrentCursor() const { return m_cursor; }
    std::string Title(WindowId id) const;
    float Opacity(WindowId id) const;
    bool Resizable(WindowId id) const;
    // Tells every window that the program became active or inactive.
    void SetAppActive(bool active);

protected:
    EventHandler* HandlerOf(WindowId id) override;

private:
    class Waiter;
    struct Win {
        WindowDesc desc;
        bool visible = false;
        bool dirty = false;
        float alpha = 1.0f;
        bool resizable = true;
        EventHandler handler;
        // Top row first. Made (cleared) at the first present after the window is made or
        // resized, and read as cleared until then: a window that is made and closed without
        // being drawn writes no surface.
        PixelBlock surface;
    };

    Win* Find(WindowId id);
    const Win* Find(WindowId id) const;
    // Delivers queued events, then the pending draws. True when anything was delivered.
    bool DeliverPending();
    void RaiseToFront(WindowId id);

    std::unique_ptr<Waiter> m_waiter;
    RunLoop m_loop;
    std::map<WindowId, Win> m_windows;
    std::vector<WindowId> m_z;  // front first
    int32_t m_held = 0;
    WindowId m_nextId = 1;
    WindowId m_key = 0;
    bool m_active = true;
    Cursor m_cursor = Cursor::Arrow;

    std::mutex m_queueLock;  // guards m_queue: PostEvent comes from any thread
    std::deque<Event> m_queue;
};

// The running backend when it is the headless one, else null.
HeadlessBackend* Headless();

// Writes pixels 0xAARRGGBB (top row first) as an 8-bit RGBA PNG file, whole or not at all, by
// the rules of AtomicFileWriter. False when the file cannot be written, with the reason in
// words that follow the name in *why when it is given.
bool WritePngFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
    std::string* why = nullptr);

} // namespace platform
