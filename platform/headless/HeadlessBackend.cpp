/*
 * Keeps windows as map entries plus a front-first list of ids, and plays the desktop by queueing
 * the events its own calls cause. Select, SetBounds and SetAppActive queue through Inject,
 * PostEvent queues directly, and DeliverPending empties the queue before it turns dirty flags into
 * Draw events. Present copies an image into the window's pixel block, which Surface and SavePng
 * read back. Only the queue is under a lock, so whatever touches the windows, their order or the
 * flags belongs on the loop's thread.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/PixelBlock.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

namespace platform {

// Delivers the backend's events when the loop is about to sleep; otherwise sleeps as the run
// loop's own waiter does.
class HeadlessBackend::Waiter final : public CondWaiter {
public:
    explicit Waiter(HeadlessBackend& backend)
        : m_backend(backend)
    {
    }
    void Wait(Clock& clock, std::optional<TimePoint> deadline) override
    {
        // After a delivery there is no sleep: a handler may have changed what the loop should wait
        // for, so the deadline passed in may be out of date.
        if (!m_backend.DeliverPending())
            CondWaiter::Wait(clock, deadline);
    }

private:
    HeadlessBackend& m_backend;
};

std::unique_ptr<WindowBackend> MakeHeadlessBackend(Clock& clock)
{
    return std::make_unique<HeadlessBackend>(clock);
}

HeadlessBackend* Headless()
{
    // The cast gives null both for another kind of backend and when there is none.
    return dynamic_cast<HeadlessBackend*>(Windows());
}

// The loop is given the waiter's pointer, so m_waiter must stay declared before m_loop: it is then
// built first and destroyed last.
HeadlessBackend::HeadlessBackend(Clock& clock)
    : m_waiter(std::make_unique<Waiter>(*this))
    , m_loop(clock, m_waiter.get())
{
}

HeadlessBackend::~HeadlessBackend() = default;

// The pointer stays good while other windows come and go, as map entries do not move; it ends when
// this window is destroyed.
HeadlessBackend::Win* HeadlessBackend::Find(WindowId id)
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

const HeadlessBackend::Win* HeadlessBackend::Find(WindowId id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : &it->second;
}

EventHandler* HeadlessBackend::HandlerOf(WindowId id)
{
    Win* w = Find(id);
    return w ? &w->handler : nullptr;
}

WindowId HeadlessBackend::CreateWindow(const WindowDesc& desc)
{
    // Ids count up from 1 and are not handed out again, so an event still queued for a destroyed
    // window cannot reach a newer one, and 0 can mean no window.
    WindowId id = m_nextId++;
    Win& w = m_windows[id];
    w.desc = desc;
    // Negative sizes become 0, here and in SetBounds, because width times height is computed as a
    // size_t and a negative side would turn into a huge count.
    w.desc.bounds.w = std::max(desc.bounds.w, 0);
    w.desc.bounds.h = std::max(desc.bounds.h, 0);
    m_z.insert(m_z.begin(), id);
    return id;
}

void HeadlessBackend::DestroyWindow(WindowId id)
{
    m_windows.erase(id);
    std::erase(m_z, id);
    // No Deactivate is queued and no other window is selected. With m_key at 0 the next Select
    // sends only its Activate.
    if (m_key == id)
        m_key = 0;
}

void HeadlessBackend::SetHandler(WindowId id, EventHandler handler)
{
    if (Win* w = Find(id))
        w->handler = std::move(handler);
}

void HeadlessBackend::Show(WindowId id, bool show)
{
    Win* w = Find(id);
    if (!w || w->visible == show)
        return;
    // Hiding also drops a draw still asked for, and showing asks for one, which is why Invalidate
    // may ignore hidden windows.
    w->visible = show;
    w->dirty = show;
}

bool HeadlessBackend::IsVisible(WindowId id) const
{
    const Win* w = Find(id);
    return w && w->visible;
}

void HeadlessBackend::RaiseToFront(WindowId id)
{
    // Inserts the id whether or not such a window exists; the caller checks that first, as Select
    // does.
    std::erase(m_z, id);
    m_z.insert(m_z.begin(), id);
}

void HeadlessBackend::Select(WindowId id)
{
    if (!Find(id))
        return;
    RaiseToFront(id);
    if (m_key == id)
        return;
    // m_key changes at once, while both events only wait in the queue, the old window's Deactivate
    // ahead of the Activate.
    WindowId old = m_key;
    m_key = id;
    if (old)
        Inject(MakeEvent(EventKind::Deactivate, old));
    Inject(MakeEvent(EventKind::Activate, id));
}

void HeadlessBackend::PlaceBehind(WindowId id, WindowId behind)
{
    if (!Find(id) || !Find(behind) || id == behind)
        return;
    // Erased before the search, since erasing shifts positions. Both ids are known to be in the
    // list, so the search cannot fail: with order 3, 2, 1, placing 3 behind 1 gives 2, 1, 3.
    std::erase(m_z, id);
    auto it = std::find(m_z.begin(), m_z.end(), behind);
    m_z.insert(it + 1, id);
}

std::vector<WindowId> HeadlessBackend::ZOrder() const
{
    return m_z;
}

void HeadlessBackend::SetBounds(WindowId id, const Rect& bounds)
{
    Win* w = Find(id);
    if (!w)
        return;
    Rect b { bounds.x, bounds.y, std::max(bounds.w, 0), std::max(bounds.h, 0) };
    if (b == w->desc.bounds)
        return;
    // A plain move keeps the pixels. A resize drops them, because rows are packed at the window's
    // width and the old block no longer fits.
    bool resized = b.w != w->desc.bounds.w || b.h != w->desc.bounds.h;
    w->desc.bounds = b;
    if (resized) {
        w->surface.Reset();
        w->dirty = w->visible;
    }
    // Queued after the new bounds are stored, as Inject works out the screen point from them.
    Event changed = MakeEvent(EventKind::BoundsChanged, id);
    changed.bounds = b;
    Inject(changed);
}

Rect HeadlessBackend::Bounds(WindowId id) const
{
    const Win* w = Find(id);
    return w ? w->desc.bounds : Rect {};
}

void HeadlessBackend::SetTitle(WindowId id, const std::string& utf8)
{
    if (Win* w = Find(id))
        w->desc.title = utf8;
}

std::string HeadlessBackend::Title(WindowId id) const
{
    const Win* w = Find(id);
    return w ? w->desc.title : std::string();
}

void HeadlessBackend::SetOpacity(WindowId id, float alpha)
{
    if (Win* w = Find(id))
        w->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float HeadlessBackend::Opacity(WindowId id) const
{
    const Win* w = Find(id);
    return w ? w->alpha : 0.0f;
}

void HeadlessBackend::SetResizable(WindowId id, bool resizable)
{
    if (Win* w = Find(id))
        w->resizable = resizable;
}

bool HeadlessBackend::Resizable(WindowId id) const
{
    const Win* w = Find(id);
    return w && w->resizable;
}

void HeadlessBackend::Invalidate(WindowId id)
{
    if (Win* w = Find(id))
        w->dirty = w->visible;
}

void HeadlessBackend::Present(WindowId id, const ImageView& image, const Rect& region)
{
    Win* w = Find(id);
    if (!w || !image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width * 4)
        return;
    const Rect& b = w->desc.bounds;
    // The surface is made at the first present, all black and transparent.
    if (w->surface.Empty() && !w->surface.Allocate(static_cast<size_t>(b.w) * b.h * sizeof(uint32_t)))
        return;
    // The region has the same coordinates in image and window, and is cut to both. A region at x
    // -10 and 50 wide gives columns 0 to 39, or 0 to 29 if the image is 30 wide. With no overlap
    // an end falls at or below its start and nothing is copied.
    int32_t x0 = std::max(region.x, 0);
    int32_t y0 = std::max(region.y, 0);
    int32_t x1 = std::min({ region.x + region.w, image.width, b.w });
    int32_t y1 = std::min({ region.y + region.h, image.height, b.h });
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = image.Row(y);
        uint32_t* out = reinterpret_cast<uint32_t*>(w->surface.Data()) + static_cast<size_t>(y) * b.w;
        if constexpr (std::endian::native == std::endian::little) {
            // Bytes B, G, R, A are the pixel 0xAARRGGBB as this machine stores it.
            if (x1 > x0)
                std::memcpy(out + x0, row + static_cast<size_t>(x0) * 4, static_cast<size_t>(x1 - x0) * 4);
        } else {
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t* p = row + static_cast<size_t>(x) * 4;
                // The top byte is widened to unsigned before the shift, since 24 places would push
                // a set high bit into an int's sign.
                out[x] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
            }
        }
    }
}

void HeadlessBackend::SetCursor(Cursor cursor)
{
    m_cursor = cursor;
}

std::vector<Monitor> HeadlessBackend::Monitors() const
{
    Rect screen { 0, 0, SCREEN_W, SCREEN_H };
    return { { screen, screen } };
}

bool HeadlessBackend::AppActive() const
{
    return m_active;
}

void HeadlessBackend::SetAppActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Inject only queues, so no handler runs during this walk and m_z cannot change under it.
    for (WindowId id : m_z)
        Inject(MakeEvent(active ? EventKind::AppActivate : EventKind::AppDeactivate, id));
}

void HeadlessBackend::PostEvent(WindowId id, uint32_t code)
{
    // Does not go through Inject, which reads the window map and writes m_held without a lock.
    Event posted = MakeEvent(EventKind::Posted, id);
    posted.code = code;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(posted));
    }
    // Woken after the push, so that the loop finds the event when it looks.
    m_waiter->Wake();
}

void HeadlessBackend::Inject(Event event)
{
    // Replaces any screen point the caller set, using the window's place now, not at delivery:
    // point 7, 9 in a window at 100, 50 becomes 107, 59.
    Rect b = Bounds(event.window);
    event.screenX = b.x + event.x;
    event.screenY = b.y + event.y;
    event.time = std::chrono::duration<double>(m_loop.GetClock().Now().time_since_epoch()).count();
    // Tracked at injection rather than delivery, so that HeldButton is right for the next event
    // the driver builds. A release of any button sets it to 0.
    if (event.kind == EventKind::MouseDown)
        m_held = event.button;
    else if (event.kind == EventKind::MouseUp)
        m_held = 0;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(std::move(event));
    }
    m_waiter->Wake();
}

bool HeadlessBackend::DeliverPending()
{
    bool any = false;
    for (;;) {
        Event e;
        {
            // The lock ends before Deliver: a handler may post or inject, which takes the same
            // mutex and would deadlock. What it queues is delivered in this same loop.
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty())
                break;
            e = std::move(m_queue.front());
            m_queue.pop_front();
        }
        any = true;
        Deliver(e);
    }
    // Draws last, so that a draw shows what the events changed. Ids are gathered first: a
    // handler may create or destroy windows.
    std::vector<WindowId> dirty;
    for (auto& [id, w] : m_windows) {
        if (w.dirty && w.visible)
            dirty.push_back(id);
    }
    for (WindowId id : dirty) {
        // Looked up again, since an earlier draw's handler may have destroyed this window, or
        // hidden it and so cleared its flag.
        Win* w = Find(id);
        if (!w || !w->dirty)
            continue;
        // Cleared before the delivery, so that an Invalidate made while drawing survives and is
        // served by the next pass.
        w->dirty = false;
        any = true;
        Deliver(MakeEvent(EventKind::Draw, id));
    }
    return any;
}

bool HeadlessBackend::Pump()
{
    // Both steps are run before their results are joined; putting the calls themselves in the ||
    // would skip the timers whenever an event was delivered.
    bool delivered = DeliverPending();
    bool ran = m_loop.RunOnce();
    return delivered || ran;
}

void HeadlessBackend::PumpUntilIdle(int maxRounds)
{
    // The limit matters when a handler invalidates its own window at each draw, as Pump then keeps
    // returning true.
    for (int i = 0; i < maxRounds && Pump(); ++i) {
    }
}

WindowId HeadlessBackend::FrontWindow() const
{
    for (WindowId id : m_z) {
        if (IsVisible(id))
            return id;
    }
    return 0;
}

bool HeadlessBackend::Surface(WindowId id, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) const
{
    const Win* w = Find(id);
    if (!w)
        return false;
    const size_t count = static_cast<size_t>(w->desc.bounds.w) * w->desc.bounds.h;
    // A window with no surface yet reads as zeros of its full size. For an unknown id the outputs
    // are left untouched.
    if (w->surface.Empty()) {
        pixels.assign(count, 0);
    } else {
        const auto* first = reinterpret_cast<const uint32_t*>(w->surface.Data());
        pixels.assign(first, first + count);
    }
    width = w->desc.bounds.w;
    height = w->desc.bounds.h;
    return true;
}

bool HeadlessBackend::SavePng(WindowId id, const std::string& path) const
{
    // The picture as Surface reads it, cleared before the first present.
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    // Surface must come first, as it fills the pixels and size passed on; a window with a zero
    // side then yields no file and false.
    return Surface(id, pixels, width, height) && WritePngFile(path, pixels.data(), width, height);
}

} // namespace platform
