// Platform windows: the platform's mouse and key events become the framework's mouse packets and
// key codes, the first draw lays out, paints and presents the image, the frame hit test, the
// dialog-description factory and closing.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/IDocFile.h"
#include "fwkw/win/CWinMgr.h"
#include "tests/support/RecordingObject.h"

namespace {

using platform::EventKind;

// Fills in a mouse event whose button defaults to 0, which the cases use for a move with nothing
// held: the same move at (20, 30) is expected as packet kind 7 with button 1 and as 6 with button
// 0. Tests that bypass the Inject helper set the window field themselves.
platform::Event Mouse(EventKind kind, int32_t x, int32_t y, int32_t button = 0, int32_t clicks = 1)
{
    platform::Event e = platform::MakeEvent(kind, 0);
    e.x = x;
    e.y = y;
    e.button = button;
    e.clicks = clicks;
    return e;
}

// One run of the suite: the events go in order to one window, and kinds lists the packet kinds
// expected in the same order. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct PacketCase {
    const char* name;
    std::vector<platform::Event> events;
    std::vector<uint32_t> kinds;
};

class Packets : public WinAppTest, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(Packets, PlatformMouseEventsBecomeThePacketKindsOfTheirButton)
{
    CWindowMac* w = Open();
    auto* target = new FakeControl(w, 5, { 10, 10, 150, 90 });
    // Advancing the clock before the first event ties the 42 checked below to this clock, counted
    // in seconds.
    clock.Advance(std::chrono::seconds(42));
    for (const platform::Event& e : GetParam().events)
        Inject(w, e);
    std::vector<uint32_t> kinds;
    for (const MOUSEPKT& p : target->packets) {
        kinds.push_back(p.event);
        EXPECT_EQ(p.x, 20);
        EXPECT_EQ(p.y, 30);
        EXPECT_EQ(p.screenX, 120); // the window's content lies at (100, 50)
        EXPECT_EQ(p.screenY, 80);
        EXPECT_EQ(p.window, static_cast<IMObject*>(w));
        EXPECT_EQ(p.target, static_cast<IMObject*>(target));
        EXPECT_EQ(p.time, 42u);
    }
    // The loop above passes when no packet arrives at all; comparing the whole list also catches
    // missing, extra or reordered packets.
    EXPECT_EQ(kinds, GetParam().kinds);
}

// Press, release and drag are 2, 3, 7 for button 1, then 4, 5, 8 for button 2 and 10, 11, 12 for
// button 3. A move without a button is 6, the wheel 13, and a left press with a click count of 2
// is 14, while its release stays 3.
INSTANTIATE_TEST_SUITE_P(Kinds, Packets,
    ::testing::Values(
        PacketCase { "LeftDragUp",
            { Mouse(EventKind::MouseDown, 20, 30, 1), Mouse(EventKind::MouseMove, 20, 30, 1),
                Mouse(EventKind::MouseUp, 20, 30, 1), Mouse(EventKind::MouseMove, 20, 30) },
            { 2, 7, 3, 6 } },
        PacketCase { "RightDragUp",
            { Mouse(EventKind::MouseDown, 20, 30, 2), Mouse(EventKind::MouseMove, 20, 30, 2),
                Mouse(EventKind::MouseUp, 20, 30, 2) },
            { 4, 8, 5 } },
        PacketCase { "MiddleDragUp",
            { Mouse(EventKind::MouseDown, 20, 30, 3), Mouse(EventKind::MouseMove, 20, 30, 3),
                Mouse(EventKind::MouseUp, 20, 30, 3), Mouse(EventKind::MouseMove, 20, 30) },
            { 10, 12, 11, 6 } },
        PacketCase { "DoubleClick",
            { Mouse(EventKind::MouseDown, 20, 30, 1), Mouse(EventKind::MouseUp, 20, 30, 1),
                Mouse(EventKind::MouseDown, 20, 30, 1, 2), Mouse(EventKind::MouseUp, 20, 30, 1) },
            { 2, 3, 14, 3 } },
        // The wheel goes where the pointer went last.
        PacketCase { "Wheel", { Mouse(EventKind::MouseMove, 20, 30), Mouse(EventKind::Wheel, 20, 30) }, { 6, 13 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinAppTest, TheWheelCarriesNotchesTimes120AndAnInactiveProgramSendsNoPacket)
{
    CWindowMac* w = Open();
    auto* target = new FakeControl(w, 5, { 0, 0, 200, 100 });
    platform::Event wheel = Mouse(EventKind::Wheel, 5, 5);
    wheel.wheel = -2;
    // The move comes first because the wheel packet goes to the control the pointer was last over;
    // it is also packet 0, which makes the wheel packet 1.
    Inject(w, Mouse(EventKind::MouseMove, 5, 5));
    Inject(w, wheel);
    ASSERT_EQ(target->packets.size(), 2u);
    // Two notches backwards: -2 * 120 = -240, with the sign kept.
    EXPECT_EQ(target->packets[1].wheel, -240);
    // With the program inactive, the press that follows must leave the count at 2.
    backend->SetAppActive(false);
    Inject(w, Mouse(EventKind::MouseDown, 5, 5, 1));
    EXPECT_EQ(target->packets.size(), 2u);
}

TEST_F(WinAppTest, AWindowClosedBetweenPressAndReleaseLeavesNoDragForTheNextWindow)
{
    CWindowMac* first = Open();
    new FakeControl(first, 5, { 0, 0, 200, 100 });
    CWindowMac* second = Open();
    // The first window's content spans x from 100 to 300, so moving the second to 400 keeps the
    // two apart and leaves no doubt about which one an event belongs to.
    MSGS_WinPoint beside { 400, 50 };
    second->Msg(WIN_MOVE, &beside);
    auto* target = new FakeControl(second, 6, { 0, 0, 200, 100 });
    // The id is read while the window still exists, since the pointer must not be used once
    // WIN_CLOSE has been handled.
    const platform::WindowId gone = first->PlatformId();
    Inject(first, Mouse(EventKind::MouseDown, 20, 30, 1));
    first->Msg(WIN_CLOSE, nullptr);
    platform::Event up = Mouse(EventKind::MouseUp, 20, 30, 1);
    up.window = gone; // the release goes to a window that no longer exists
    // Goes straight to the backend because the Inject helper takes a window, and this event's
    // window is closed. The pump then has to get through an event for an unknown id.
    backend->Inject(up);
    backend->PumpUntilIdle();
    Inject(second, Mouse(EventKind::MouseMove, 20, 30));
    ASSERT_EQ(target->packets.size(), 1u);
    // Were the press on the closed window still remembered, this move could arrive as a drag (7)
    // or not reach the target; one plain move shows that the state went with the window.
    EXPECT_EQ(target->packets[0].event, uint32_t(MOUSE_MOVE));
}

// A platform key with its modifiers, and the single code the focused control must receive for it.
struct KeyCase {
    uint32_t key;
    uint32_t modifiers;
    uint32_t code;
};

class Keys : public WinAppTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, KeysReachTheFocusWithTheFrameworksCodes)
{
    CWindowMac* w = Open();
    auto* focus = new FakeControl(w, 5, { 0, 0, 10, 10 });
    // Keys go to the control with the focus, not to the one under the pointer, so the control must
    // be given the focus before the event is injected.
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, focus);
    platform::Event key = platform::MakeEvent(EventKind::Key, 0);
    key.key = GetParam().key;
    key.modifiers = GetParam().modifiers;
    Inject(w, key);
    EXPECT_EQ(focus->keys, (std::vector { GetParam().code }));
}

using namespace platform;
// The navigation keys map to 0xF001 to 0xF008, while Return, Backspace, Tab, Escape and Delete
// give their ASCII codes. Ctrl with a letter gives the letter's place in the alphabet: c is 3, v
// is 22, x is 24. Shift makes no difference there, so 'C' with Ctrl and Shift is 3 as well.
INSTANTIATE_TEST_SUITE_P(Codes, Keys,
    ::testing::Values(KeyCase { KEY_UP, 0, 0xF001 }, KeyCase { KEY_DOWN, 0, 0xF002 },
        KeyCase { KEY_LEFT, 0, 0xF003 }, KeyCase { KEY_RIGHT, 0, 0xF004 }, KeyCase { KEY_HOME, 0, 0xF005 },
        KeyCase { KEY_END, 0, 0xF006 }, KeyCase { KEY_PAGE_UP, 0, 0xF007 }, KeyCase { KEY_PAGE_DOWN, 0, 0xF008 },
        KeyCase { KEY_RETURN, 0, 13 }, KeyCase { KEY_BACKSPACE, 0, 8 }, KeyCase { KEY_TAB, 0, 9 },
        KeyCase { KEY_ESCAPE, 0, 27 }, KeyCase { KEY_DELETE, 0, 127 }, KeyCase { 'c', MOD_CTRL, 3 },
        KeyCase { 'v', MOD_CTRL, 22 }, KeyCase { 'x', MOD_CTRL, 24 }, KeyCase { 'C', MOD_CTRL | MOD_SHIFT, 3 }),
    [](const auto& info) {
        // GoogleTest needs unique names without punctuation, so the name is built from numbers.
        // The key's own value is part of it, which keeps 'c' (99) and 'C' (67) apart although both
        // give 3.
        return "Key" + std::to_string(info.param.key) + "Mod" + std::to_string(info.param.modifiers) + "Gives"
            + std::to_string(info.param.code);
    });

TEST_F(WinAppTest, TypedTextArrivesAsUnicodeCodePoints)
{
    CWindowMac* w = Open();
    auto* focus = new FakeControl(w, 5, { 0, 0, 10, 10 });
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, focus);
    platform::Event text = platform::MakeEvent(EventKind::Text, 0);
    // One event carries four characters of one to four UTF-8 bytes. Each must arrive as one key
    // code, so U+1F600 is a single 0x1F600 and not a pair of surrogates.
    text.text = U"a\u00e9\u20ac\U0001F600";
    Inject(w, text);
    EXPECT_EQ(focus->keys, (std::vector<uint32_t> { 'a', 0xE9, 0x20AC, 0x1F600 }));
}

TEST_F(WinAppTest, TheFirstDrawLaysOutPaintsAndPresentsTheImageTopRowAtTheTop)
{
    IWindow* made = MakeWindow(WINTYPE_DIALOG, nullptr, 100, 50, 8, 6, false, false);
    auto* w = reinterpret_cast<CWindowMac*>(static_cast<IMObject*>(made));
    auto* top = new FakeControl(w, 1, { 0, 0, 8, 2 }, 0xFFFF0000);
    auto* bottom = new FakeControl(w, 2, { 0, 2, 8, 6 }, 0xFF0000FF);
    // The controls are added before the window is shown, so the first draw already has both to lay
    // out and paint.
    w->Msg(WIN_SHOW, nullptr);
    backend->PumpUntilIdle();
    EXPECT_GE(top->draws, 1);
    EXPECT_GE(bottom->draws, 1);
    std::vector<uint32_t> px;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 6);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    // Index 8 * 5 + 7 = 47 is the last pixel of the 8 x 6 image, row 5 and column 7, inside the
    // bottom control. An image presented upside down would swap the two colours checked here.
    EXPECT_EQ(px[8 * 5 + 7], 0xFF0000FFu);
}

TEST_F(WinAppTest, TheFrameHitTestOfACustomWindowFindsEdgesAndCorners)
{
    CWindowMac* w = Open(200, 100, WINTYPE_FLOATING);
    EXPECT_EQ(w->Msg(WIN_IS_CUSTOM, nullptr), 1);
    MSGS_WinFrameHit far { 0, 3, 3, 0 };
    // The point (3, 3) gives 0 here and 9 in the loop below, so the difference comes from
    // WIN_SET_CUSTOM_FLAGS alone.
    EXPECT_EQ(w->Msg(WIN_HIT_TEST, &far), 0); // hit testing is off until asked for
    w->Msg(WIN_SET_CUSTOM_FLAGS, nullptr);
    struct Case {
        int32_t x, y;
        MRESULT code;
    };
    // In the 200 x 100 window (3, 3) is the top left corner, (100, 2) the top edge, (196, 97) the
    // bottom right corner and (2, 50) the left edge. (5, 5) already counts as inside and gives 0
    // like the middle, so it marks how thin the band is.
    for (Case c : { Case { 5, 5, 0 }, Case { 3, 3, 9 }, Case { 100, 2, 15 }, Case { 196, 97, 6 }, Case { 2, 50, 8 },
             Case { 100, 50, 0 } }) {
        MSGS_WinFrameHit hit { 0, c.x, c.y, 0 };
        EXPECT_EQ(w->Msg(WIN_HIT_TEST, &hit), c.code) << c.x << "," << c.y;
    }
    CWindowMac* plain = Open();
    EXPECT_EQ(plain->Msg(WIN_IS_CUSTOM, nullptr), 0);
    EXPECT_EQ(plain->Msg(WIN_IS_STANDARD, nullptr), 1);
}

TEST_F(WinAppTest, AControlHoldingTheCaptureGetsMovesOverTheFrameAndOutsideTheWindow)
{
    CWindowMac* w = Open(200, 100, WINTYPE_FLOATING);
    w->Msg(WIN_SET_CUSTOM_FLAGS, nullptr);
    auto* slider = new FakeControl(w, 5, { 10, 10, 190, 90 });
    // The control takes the capture on the press and gives it up, by passing null, on the release.
    // It still holds the capture when the release is delivered, which is why a release outside the
    // window can reach it.
    slider->onPacket = [slider](const MOUSEPKT& p) {
        if (p.event == MOUSE_LEFT_DOWN)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, slider);
        else if (p.event == MOUSE_LEFT_UP)
            GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    };
    // Kept for the comparison at the end: a press followed by moves through the frame band must
    // not turn into a move or resize of the window.
    const platform::Rect before = backend->Bounds(w->PlatformId());
    Inject(w, Mouse(EventKind::MouseDown, 100, 50, 1));
    // In the bottom frame band, past the bottom edge, past the right edge; the release outside.
    const std::vector<std::pair<int32_t, int32_t>> moves { { 100, 98 }, { 100, 140 }, { 250, 50 } };
    // Each move carries button 1, as during a real drag, so the packets are expected as left
    // drags.
    for (auto [x, y] : moves)
        Inject(w, Mouse(EventKind::MouseMove, x, y, 1));
    Inject(w, Mouse(EventKind::MouseUp, 100, 140, 1));
    std::vector<uint32_t> kinds;
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const MOUSEPKT& p : slider->packets) {
        kinds.push_back(p.event);
        if (p.event == MOUSE_LEFT_DRAG)
            points.emplace_back(p.x, p.y);
    }
    EXPECT_EQ(kinds, (std::vector<uint32_t> { 2, 7, 7, 7, 3 }));
    // The points arrive unclamped in window coordinates: (250, 50) stays as it is although the
    // window is 200 wide.
    EXPECT_EQ(points, moves);
    // The frame neither moved nor resized the window meanwhile.
    const platform::Rect after = backend->Bounds(w->PlatformId());
    EXPECT_EQ(std::vector<int32_t>({ after.x, after.y, after.w, after.h }),
        std::vector<int32_t>({ before.x, before.y, before.w, before.h }));
    // With nothing holding the capture the frame band is the frame's again.
    Inject(w, Mouse(EventKind::MouseMove, 100, 98));
    // y = 98 lies in the bottom band of a window 100 high. The count stays at the five packets of
    // the drag, so the control was not told of this move.
    EXPECT_EQ(slider->packets.size(), 5u);
}

TEST_F(WinAppTest, DraggingTheTopEdgeMovesTheWindowInANestedRun)
{
    CWindowMac* w = Open(200, 100, WINTYPE_FLOATING);
    w->Msg(WIN_SET_CUSTOM_FLAGS, nullptr);
    // The move and the release wait in the queue: the press starts the tracking run, which
    // takes them.
    for (platform::Event e : { Mouse(EventKind::MouseDown, 100, 2, 1), Mouse(EventKind::MouseMove, 130, 22, 1),
             Mouse(EventKind::MouseUp, 130, 22, 1) }) {
        // The Inject helper is passed over here so that all three events are queued before the
        // pump starts; the window must therefore be filled in by hand.
        e.window = w->PlatformId();
        backend->Inject(e);
    }
    backend->PumpUntilIdle();
    // The pointer went from (100, 2) to (130, 22), so the window moves by 30 and 20 from (100, 50)
    // to (130, 70) and keeps its size.
    EXPECT_EQ(backend->Bounds(w->PlatformId()), (platform::Rect { 130, 70, 200, 100 }));
    EXPECT_FALSE(backend->Tracking());
    // The run must restore what it may change for its own duration: tracking is over and the
    // window is fully opaque.
    EXPECT_EQ(backend->Opacity(w->PlatformId()), 1.0f);
}

TEST_F(WinAppTest, TheDescriptionLineMakesAWindowOrLeavesTheCursorWhereItWas)
{
    std::wstring good = L"7, 10, 20, 300, 200, 0 rest";
    std::wstring bad = L"7, 10, 20, 300";
    wchar_t* cursor = bad.data();
    EXPECT_EQ(MakeWindow(&cursor, nullptr), nullptr);
    // After a failed read the cursor must still stand at the start of the line, so that the caller
    // can try the text as something else.
    EXPECT_EQ(cursor, bad.data());
    cursor = good.data();
    IWindow* w = MakeWindow(&cursor, nullptr);
    ASSERT_NE(w, nullptr);
    // A successful read takes the six numbers and the blank after them, leaving the cursor on the
    // next word.
    EXPECT_EQ(std::wstring(cursor), L"rest");
    EXPECT_EQ(w->Msg(WIN_GET_TYPE, nullptr), WINTYPE_DIALOG);
    // A window whose image cannot be made is not made at all.
    EXPECT_EQ(MakeWindow(WINTYPE_DIALOG, nullptr, 0, 0, 0, 10, true, false), nullptr);
    // The one window is that of the good line; neither the bad line nor the image of width 0 left
    // another behind.
    EXPECT_EQ(backend->ZOrder().size(), 1u);
    // One wider than the monitor is made as wide as the monitor.
    IWindow* wide = MakeWindow(WINTYPE_DIALOG, nullptr, 0, 0, 100000, 10, true, false);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(backend->Bounds(reinterpret_cast<CWindowMac*>(static_cast<IMObject*>(wide))->PlatformId()).w, 1919);
}

// A document that refuses to be closed.
class Refusing : public IMObject {
public:
    // A nonzero answer to DOC_ASK_CLOSING refuses the close; every other message gets 0.
    MRESULT Msg(unsigned int msg, void*) override { return msg == DOC_ASK_CLOSING ? 1 : 0; }
};

TEST_F(WinAppTest, TheCloseBoxClosesUnlessTheDocumentRefusesAndQuitOnCloseQuits)
{
    RecordingObject app;
    SetSlot(GP_APP, &app);
    Refusing doc;
    CWindowMac* kept = Open();
    kept->Msg(CTL_SET_DOC_CONTEXT, &doc);
    Inject(kept, platform::MakeEvent(EventKind::Close, 0));
    EXPECT_EQ(backend->ZOrder().size(), 1u);
    // A refused close must not be announced to the application either.
    EXPECT_EQ(app.CountOf(WIN_CLOSE), 0u);
    // Without the refusing document, the same close event now goes through.
    kept->Msg(CTL_SET_DOC_CONTEXT, nullptr);

    kept->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    Inject(kept, platform::MakeEvent(EventKind::Close, 0));
    EXPECT_TRUE(backend->ZOrder().empty());
    EXPECT_EQ(app.CountOf(WIN_CLOSE), 1u);
    EXPECT_TRUE(CWinMgr::QuitRequested());
    // The application object is a local, so its slot must be emptied before it goes out of scope.
    ClearSlot(GP_APP);
}

TEST_F(WinAppTest, AWindowTellsItsDeleteTargetWhenItIsDestroyedAndOnlyThen)
{
    RecordingObject target;
    IWindow* made = MakeWindow(WINTYPE_DIALOG, nullptr, 10, 10, 80, 60, true, false);
    ASSERT_NE(made, nullptr);
    IMObject* window = static_cast<IMObject*>(made);
    window->Msg(CTL_SET_DEL_NOTIFY, &target);
    // An ordinary message to the window must not set off the notice.
    window->Msg(WIN_REDRAW, nullptr);
    EXPECT_EQ(target.CountOf(CTL_DELETED), 0u);
    // Gives up the test's reference, which destroys the window. From here on its pointer may be
    // compared but not called.
    window->Release();
    ASSERT_EQ(target.CountOf(CTL_DELETED), 1u);
    EXPECT_EQ(target.calls.back().param, window);
}

} // namespace
