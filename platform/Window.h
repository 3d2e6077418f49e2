#pragma once
// Windows of the desktop: one interface, one factory per backend. A backend owns the main run
// loop (its LoopWaiter gathers the desktop's events), keeps the windows, and hands each
// window's events to that window's handler on the loop's thread.
//
// Coordinates: window bounds are the content's rectangle on the screen; event x and y are in
// the window's content, screenX and screenY on the screen. Images given to Present are 32-bit
// pixels 0xAARRGGBB stored little-endian (bytes B, G, R, A), rows stored bottom-up.

#include "platform/RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using WindowId = uint32_t; // 0 is no window

struct Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

// How the desktop treats a window: a document window, a floating panel above documents, or a
// help balloon or popup above everything. A window without a frame is drawn entirely by the
// program (its title bar and edges included).
enum class WindowClass : uint8_t { Document, Floating, Help, Popup };

struct WindowDesc {
    WindowClass cls = WindowClass::Document;
    bool framed = true;
    bool shadow = true;
    std::string title;  // UTF-8
    Rect bounds;        // of the content, on the screen
};

enum class EventKind : uint8_t {
    MouseDown,      // button, clicks
    MouseUp,        // button
    MouseMove,      // button: the button held (0 none)
    Wheel,          // wheel: notches, positive away from the user
    MouseLeave,
    Key,            // key: a framework key code; modifiers
    Text,           // text: Unicode code points typed
    Close,          // the close box
    Activate,       // the window became the key window
    Deactivate,
    BoundsChanged,  // bounds: the new content bounds on the screen
    Draw,           // the window needs its image presented
    Posted,         // code: what PostEvent carried
    AppActivate,    // the program became the active one (sent to every window)
    AppDeactivate,
    Drop,           // drops: everything one drop at x, y carried, each file, text and HTML an item
    // Something another program drags came over the window, moved over it, or left it (also
    // just before it is dropped): x, y where it is.
    DragEnter,
    DragMove,
    DragLeave,
};

// What a Drop event carries.
enum : uint32_t { DROP_FILE = 1, DROP_TEXT = 2, DROP_HTML = 3 };

// One item of a drop: a file's path (DROP_FILE), text (DROP_TEXT) or HTML (DROP_HTML).
struct DropItem {
    uint32_t kind = DROP_TEXT;
    std::u32string text;
    bool operator==(const DropItem&) const = default;
};

// Modifier bits of key and mouse events. Control stands for the Command key of the framework.
enum : uint32_t { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_SUPER = 8 };

// Framework key codes of the keys that type no text.
enum : uint32_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_DELETE = 127,
    KEY_UP = 0xF001,
    KEY_DOWN = 0xF002,
    KEY_LEFT = 0xF003,
    KEY_RIGHT = 0xF004,
    KEY_HOME = 0xF005,
    KEY_END = 0xF006,
    KEY_PAGE_UP = 0xF007,
    KEY_PAGE_DOWN = 0xF008,
};

struct Event {
    EventKind kind = EventKind::Draw;
    WindowId window = 0;
    int32_t x = 0, y = 0;
    int32_t screenX = 0, screenY = 0;
    int32_t button = 0;  // 1 left, 2 right, 3 middle
    int32_t clicks = 0;
    int32_t wheel = 0;
    uint32_t key = 0;    // a plain letter with MOD_CTRL is given as its lower-case code
    uint32_t modifiers = 0;
    std::u32string text;
    Rect bounds;
    uint32_t code = 0;
    std::vector<DropItem> drops; // of a Drop, in the order the desktop gave them
    double time = 0;     // seconds on the loop's clock
};

inline Event MakeEvent(EventKind kind, WindowId window)
{
    Event e;
    e.kind = kind;
    e.window = window;
    return e;
}

// Answers true when the event was handled.
using EventHandler = std::function<bool(const Event&)>;

enum class Cursor : uint8_t { Arrow, IBeam, Wait, Hand, NotAllowed, ClosedHand, SizeNS, SizeWE, SizeAll };

struct Monitor {
    Rect bounds;
    Rect usable;  // without task bars and docks
};

// A view of an image to present: pixels as described at the top, width * height of them with
// stride bytes between rows.
struct ImageView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, stride = 0;

    // Row y counted from the top: rows are stored bottom-up, so it lies at stored row
    // height - 1 - y.
    const uint8_t* Row(int32_t y) const { return pixels + static_cast<size_t>(height - 1 - y) * stride; }
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual const char* Name() const = 0;
    // Whether the backend can show windows, waiting for its display when that is still being
    // opened (DisplayWait::Later). False when it could not be opened: no window is then made.
    virtual bool DisplayOpen() { return true; }
    // The loop that must be the main run loop while the backend runs.
    virtual RunLoop& Loop() = 0;

    virtual WindowId CreateWindow(const WindowDesc& desc) = 0;
    // The handler is dropped at once; no event reaches the window afterwards.
    virtual void DestroyWindow(WindowId id) = 0;
    virtual void SetHandler(WindowId id, EventHandler handler) = 0;

    virtual void Show(WindowId id, bool show) = 0;
    virtual bool IsVisible(WindowId id) const = 0;
    // Brings the window to the front and makes it the key window.
    virtual void Select(WindowId id) = 0;
    // Places the window right behind another one.
    virtual void PlaceBehind(WindowId id, WindowId behind) = 0;
    // Windows front first.
    virtual std::vector<WindowId> ZOrder() const = 0;
    virtual void SetBounds(WindowId id, const Rect& bounds) = 0;
    virtual Rect Bounds(WindowId id) const = 0;
    virtual void SetTitle(WindowId id, const std::string& utf8) = 0;
    // 0 (clear) to 1 (opaque); a backend that cannot blend shows the window opaque.
    virtual void SetOpacity(WindowId id, float alpha) = 0;
    // Whether the user may resize a framed window (new windows may). A window that may not
    // keeps its present size: the desktop is told its smallest and largest size are that size.
    virtual void SetResizable(WindowId id, bool resizable) = 0;

    // Asks for a Draw event, delivered once however often it is asked before the loop turns.
    virtual void Invalidate(WindowId id) = 0;
    // Copies region (image coordinates, top row 0) of the image into the window's content at the
    // same place. Parts outside the image or the window are left out.
    virtual void Present(WindowId id, const ImageView& image, const Rect& region) = 0;

    virtual void SetCursor(Cursor cursor) = 0;
    virtual std::vector<Monitor> Monitors() const = 0;
    virtual bool AppActive() const = 0;

    // Any thread: a Posted event carrying code, delivered to the window's handler on the loop's
    // thread. A window that is gone by then gets nothing.
    virtual void PostEvent(WindowId id, uint32_t code) = 0;

    // Runs a nested run of the loop in which every mouse move goes to onMove, until the mouse
    // button is released (that event goes to onMove too) or EndTracking. Other events reach
    // their windows as usual. False when tracking is already under way.
    bool TrackMouse(WindowId id, std::function<void(const Event&)> onMove);
    void EndTracking();
    bool Tracking() const { return static_cast<bool>(m_tracker); }
    // The modifier keys (MOD_*) held at the last key or button event.
    uint32_t Modifiers() const { return m_modifiers; }

protected:
    // Every backend delivers each event through here, on the loop's thread.
    void Deliver(const Event& event);
    // Backends keep handlers in their window records; Deliver asks for them here.
    virtual EventHandler* HandlerOf(WindowId id) = 0;
    // Lets the backend keep mouse events coming while the pointer leaves the window.
    virtual void CaptureMouse(WindowId, bool) {}

private:
    std::function<void(const Event&)> m_tracker;
    uint32_t m_modifiers = 0;
};

// The headless backend: windows are memory surfaces, one 1920x1080 monitor, the program is
// active from the start. Clock: the loop's clock (a test passes a FakeClock).
std::unique_ptr<WindowBackend> MakeHeadlessBackend(Clock& clock = SystemClock());
// When the SDL2 backend opens its display. Now: before it is made. Later: on a thread of its
// own while the program goes on starting (loading SDL2 and its forty libraries and the X
// server's answers take some 20 ms, which the program's own start need not wait for); the
// first call that needs the display waits for it, and DisplayOpen() says whether it opened.
enum class DisplayWait { Now, Later };

// The SDL2 backend; null when SDL2 cannot open the display (DisplayWait::Now).
std::unique_ptr<WindowBackend> MakeSdlBackend(DisplayWait wait = DisplayWait::Now);

// The backend of the process. StartWindows picks one (FWK_BACKEND "sdl" or "headless"; when
// unset, sdl with a display (DISPLAY or WAYLAND_DISPLAY), headless without), makes its loop the
// main run loop and answers it; null when the chosen backend cannot start (with
// DisplayWait::Later, a display that cannot be opened shows later, in DisplayOpen()). Installing a backend
// (a test's own) does the same with that one; null goes back to none and restores the
// process's own main loop.
WindowBackend* StartWindows(DisplayWait wait = DisplayWait::Now);
void InstallWindows(std::unique_ptr<WindowBackend> backend);
// The running backend, or null.
WindowBackend* Windows();

} // namespace platform
