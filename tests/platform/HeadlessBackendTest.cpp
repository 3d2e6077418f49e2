// The headless window backend: presenting bottom-up images, delivering injected and posted
// events to the right handler on the loop's thread, draws, z-order, mouse tracking in a nested
// run and quitting from a handler.

#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using namespace std::chrono_literals;

class Headless : public ::testing::Test {
protected:
    WindowId Open(Rect bounds = { 100, 50, 4, 3 })
    {
        WindowDesc desc;
        desc.bounds = bounds;
        WindowId id = backend.CreateWindow(desc);
        backend.SetHandler(id, [this](const Event& e) {
            events.push_back(e);
            threads.push_back(std::this_thread::get_id());
            return true;
        });
        return id;
    }
    std::vector<EventKind> Kinds() const
    {
        std::vector<EventKind> k;
        for (const Event& e : events)
            k.push_back(e.kind);
        return k;
    }

    FakeClock clock;
    HeadlessBackend backend { clock };
    std::vector<Event> events;
    std::vector<std::thread::id> threads;
};

// A 4x3 image whose pixel (x, y) holds 0xFF0000yx, stored bottom-up.
std::vector<uint32_t> BottomUpImage(int w, int h)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(h - 1 - y) * w + x] = 0xFF000000u | (y << 4) | x;
    return px;
}

TEST_F(Headless, PresentShowsTheImageTopRowAtTheTopAndClipsTheRegion)
{
    WindowId id = Open();
    std::vector<uint32_t> img = BottomUpImage(4, 3);
    ImageView view { reinterpret_cast<const uint8_t*>(img.data()), 4, 3, 16 };
    // A region reaching past the image and the window copies only what lies inside both.
    backend.Present(id, view, { 1, 0, 100, 2 });
    std::vector<uint32_t> s;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(backend.Surface(id, s, w, h));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 3);
    EXPECT_EQ(s[0], 0u);            // left of the region
    EXPECT_EQ(s[1], 0xFF000001u);   // top row, x 1
    EXPECT_EQ(s[4 + 3], 0xFF000013u);
    EXPECT_EQ(s[8 + 1], 0u);        // below the region
    backend.Present(id, view, { -5, -5, 100, 100 });
    ASSERT_TRUE(backend.Surface(id, s, w, h));
    EXPECT_EQ(s[8 + 2], 0xFF000022u);
}

// The surface is made at the first present: before it, and again after a resize, the window
// reads as cleared at its own size.
TEST_F(Headless, AWindowNotYetPresentedReadsClearedAtItsSize)
{
    WindowId id = Open();
    std::vector<uint32_t> s { 7 };
    int32_t w = 0, h = 0;
    ASSERT_TRUE(backend.Surface(id, s, w, h));
    EXPECT_EQ(s, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0u));
    std::vector<uint32_t> img = BottomUpImage(w, h);
    backend.Present(id, { reinterpret_cast<const uint8_t*>(img.data()), w, h, w * 4 }, { 0, 0, w, h });
    backend.SetBounds(id, { 0, 0, 3, 2 });
    ASSERT_TRUE(backend.Surface(id, s, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(s, std::vector<uint32_t>(6, 0u));
}

TEST_F(Headless, InjectedEventsReachTheirWindowWithScreenPointAndClockTime)
{
    WindowId a = Open({ 100, 50, 40, 30 });
    WindowId b = Open({ 0, 0, 10, 10 });
    clock.Advance(2500ms);
    Event down = MakeEvent(EventKind::MouseDown, a);
    down.x = 5;
    down.y = 7;
    down.button = 1;
    down.clicks = 2;
    backend.Inject(down);
    backend.Inject(MakeEvent(EventKind::Close, b));
    EXPECT_TRUE(events.empty()); // nothing before the loop turns
    backend.PumpUntilIdle();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].window, a);
    EXPECT_EQ(events[0].screenX, 105);
    EXPECT_EQ(events[0].screenY, 57);
    EXPECT_EQ(events[0].clicks, 2);
    EXPECT_DOUBLE_EQ(events[0].time, 2.5);
    EXPECT_EQ(events[1].kind, EventKind::Close);
    EXPECT_EQ(events[1].window, b);
}

TEST_F(Headless, DrawsAreAskedOnceAndOnlyOfVisibleWindows)
{
    WindowId shown = Open();
    WindowId hidden = Open();
    backend.Show(shown, true);
    backend.Invalidate(shown);
    backend.Invalidate(shown);
    backend.Invalidate(hidden);
    backend.PumpUntilIdle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Draw);
    EXPECT_EQ(events[0].window, shown);
    events.clear();
    // A resize asks for a draw after telling the window its new bounds.
    backend.SetBounds(shown, { 0, 0, 8, 8 });
    backend.PumpUntilIdle();
    EXPECT_EQ(Kinds(), (std::vector { EventKind::BoundsChanged, EventKind::Draw }));
    EXPECT_EQ(events[0].bounds, (Rect { 0, 0, 8, 8 }));
}

TEST_F(Headless, PostsFromOtherThreadsAreDeliveredOnceOnTheLoopThread)
{
    WindowId id = Open();
    std::vector<std::thread> posters;
    for (uint32_t t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            for (uint32_t i = 0; i < 25; ++i)
                backend.PostEvent(id, t * 100 + i);
        });
    for (std::thread& t : posters)
        t.join();
    backend.PumpUntilIdle();
    ASSERT_EQ(events.size(), 100u);
    std::vector<int> seen(400, 0);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, EventKind::Posted);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
        ++seen[events[i].code];
    }
    for (uint32_t t = 0; t < 4; ++t)
        for (uint32_t i = 0; i < 25; ++i)
            EXPECT_EQ(seen[t * 100 + i], 1);
}

TEST_F(Headless, APostWakesAWaitingLoopAndAHandlerCanQuitIt)
{
    WindowId id = Open();
    backend.SetHandler(id, [this](const Event& e) {
        events.push_back(e);
        backend.Loop().Quit();
        return true;
    });
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        backend.PostEvent(id, 7);
    });
    // No timers: the loop sleeps until the post arrives; the handler's quit ends the run.
    backend.Loop().Run();
    poster.join();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 7u);
    EXPECT_EQ(backend.Loop().Depth(), 0);
}

TEST_F(Headless, SelectRaisesAndActivatesPlaceBehindReorders)
{
    WindowId a = Open(), b = Open(), c = Open();
    EXPECT_EQ(backend.ZOrder(), (std::vector { c, b, a }));
    backend.Select(a);
    backend.PlaceBehind(c, b);
    EXPECT_EQ(backend.ZOrder(), (std::vector { a, b, c }));
    backend.Show(b, true);
    backend.Show(c, true);
    EXPECT_EQ(backend.FrontWindow(), b); // a is hidden
    backend.Select(c);
    backend.PumpUntilIdle();
    std::vector<std::pair<EventKind, WindowId>> got;
    for (const Event& e : events)
        if (e.kind == EventKind::Activate || e.kind == EventKind::Deactivate)
            got.emplace_back(e.kind, e.window);
    EXPECT_EQ(got, (std::vector<std::pair<EventKind, WindowId>> {
                       { EventKind::Activate, a }, { EventKind::Deactivate, a }, { EventKind::Activate, c } }));
    EXPECT_TRUE(backend.AppActive());
    EXPECT_EQ(backend.Monitors().size(), 1u);
    EXPECT_EQ(backend.Monitors()[0].bounds, (Rect { 0, 0, 1920, 1080 }));
}

TEST_F(Headless, TrackingRunsANestedLoopThatTakesTheMovesUntilTheButtonIsUp)
{
    WindowId id = Open();
    std::vector<EventKind> tracked;
    int depthInside = 0;
    backend.SetHandler(id, [&](const Event& e) {
        events.push_back(e);
        if (e.kind != EventKind::MouseDown)
            return true;
        for (EventKind k : { EventKind::MouseMove, EventKind::MouseMove, EventKind::MouseUp })
            backend.Inject(MakeEvent(k, id));
        backend.TrackMouse(id, [&](const Event& m) {
            tracked.push_back(m.kind);
            depthInside = backend.Loop().Depth();
        });
        return true;
    });
    backend.Inject(MakeEvent(EventKind::MouseDown, id));
    backend.PumpUntilIdle();
    backend.Inject(MakeEvent(EventKind::MouseMove, id)); // after tracking: the window's again
    backend.PumpUntilIdle();
    EXPECT_EQ(tracked, (std::vector { EventKind::MouseMove, EventKind::MouseMove, EventKind::MouseUp }));
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(Kinds(), (std::vector { EventKind::MouseDown, EventKind::MouseMove }));
    EXPECT_FALSE(backend.Tracking());
}

TEST_F(Headless, AQuitDuringTrackingEndsTrackingAndTheRunItWasMeantFor)
{
    WindowId id = Open();
    backend.SetHandler(id, [&](const Event& e) {
        if (e.kind == EventKind::MouseDown) {
            backend.PostEvent(id, 1);
            backend.TrackMouse(id, [](const Event&) {});
        } else if (e.kind == EventKind::Posted) {
            backend.Loop().Quit(); // the program quits while the mouse is being tracked
        }
        return true;
    });
    backend.Inject(MakeEvent(EventKind::MouseDown, id));
    EXPECT_TRUE(backend.Loop().RunFor(10s));
    EXPECT_FALSE(backend.Tracking());
}

TEST_F(Headless, ADestroyedWindowGetsNothingMore)
{
    WindowId id = Open();
    backend.PostEvent(id, 1);
    backend.DestroyWindow(id);
    backend.PumpUntilIdle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(backend.ZOrder().empty());
}

TEST(WindowsChoice, TheEnvironmentPicksTheBackendAndItsLoopBecomesTheMainLoop)
{
    const char* old = std::getenv("FWK_BACKEND");
    std::string saved = old ? old : "";
    setenv("FWK_BACKEND", "nonsense", 1);
    EXPECT_EQ(StartWindows(), nullptr);
    setenv("FWK_BACKEND", "headless", 1);
    WindowBackend* b = StartWindows();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->Name(), "headless");
    EXPECT_EQ(&MainRunLoop(), &b->Loop());
    EXPECT_EQ(platform::Headless(), b);
    InstallWindows(nullptr);
    EXPECT_EQ(Windows(), nullptr);
    EXPECT_NE(&MainRunLoop(), nullptr);
    if (old)
        setenv("FWK_BACKEND", saved.c_str(), 1);
    else
        unsetenv("FWK_BACKEND");
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The SDL2 backend chosen, with displays that do not answer.
void SetUnreachableDisplay(ScopedEnv& env)
{
    env.Set("FWK_BACKEND", "sdl");
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", ":65001");
    env.Set("WAYLAND_DISPLAY", "/nonexistent/wayland-socket");
}

TEST(WindowsChoice, SdlWithNoReachableDisplayFailsInsteadOfRunningInvisible)
{
    // SDL would fall back on its offscreen driver: a program nobody could see or close.
    ScopedEnv env;
    SetUnreachableDisplay(env);
    EXPECT_EQ(StartWindows(), nullptr);
    EXPECT_EQ(Windows(), nullptr);
}

TEST(WindowsChoice, ADisplayOpenedMeanwhileThatCannotOpenMakesNoWindows)
{
    // The program goes on starting while the display opens; what needs the display waits for
    // it, and finds none.
    ScopedEnv env;
    SetUnreachableDisplay(env);
    WindowBackend* backend = StartWindows(DisplayWait::Later);
    ASSERT_NE(backend, nullptr);
    backend->SetCursor(Cursor::Hand); // kept for the display, which never comes
    WindowDesc desc;
    desc.bounds = { 10, 10, 120, 80 };
    EXPECT_EQ(backend->CreateWindow(desc), 0u);
    EXPECT_FALSE(backend->DisplayOpen());
    EXPECT_TRUE(backend->Monitors().empty());
    backend->PostEvent(1, 7); // nowhere to go: nothing happens
    InstallWindows(nullptr);
    EXPECT_EQ(Windows(), nullptr);
}

} // namespace
