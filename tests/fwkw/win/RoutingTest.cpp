// Mouse and key routing through the headless driver with small fake controls: the leave packet
// on a move from one control to another, an ignored click, the capture, the escape stack and the
// focus, hot keys, the wait cursor, frame icons, monitors, the top window, pop-ups and the
// screen capture.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IAppNotice.h"
#include "fwkw/sdk/IControl.h"
#include "tests/support/RecordingObject.h"

#include <sys/stat.h>

namespace {

using platform::EventKind;

// Builds one pointer event at a client point. The click count is fixed at 1, and the button stays
// 0 for moves and the wheel, so only presses and releases pass one.
platform::Event RoutedMouse(EventKind kind, int32_t x, int32_t y, int32_t button = 0)
{
    platform::Event e = platform::MakeEvent(kind, 0);
    e.x = x;
    e.y = y;
    e.button = button;
    e.clicks = 1;
    return e;
}

// Reduces the recorded packets to their event codes in order of arrival, so a test can compare the
// whole sequence at once. Extra packets then fail a test as surely as missing ones.
std::vector<uint32_t> Kinds(const FakeControl* c)
{
    std::vector<uint32_t> kinds;
    for (const MOUSEPKT& p : c->packets)
        kinds.push_back(p.event);
    return kinds;
}

// Each test starts with one 200 by 100 window holding two controls side by side: a covers x 10 to
// 90 and b covers 110 to 190. A point at x 20 is therefore over a, and 120 or 150 is over b.
// Changing these rectangles breaks the coordinates used throughout the tests.
class RoutingTest : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        w = Open(200, 100);
        a = new FakeControl(w, 1, { 10, 10, 90, 90 });
        b = new FakeControl(w, 2, { 110, 10, 190, 90 });
    }
    // The key enters through the window's event path, not as a window manager message, so hooks,
    // the Escape stack and the focus all get their turn before a control sees it.
    void Key(uint32_t code, uint32_t modifiers = 0)
    {
        platform::Event e = platform::MakeEvent(EventKind::Key, 0);
        e.key = code;
        e.modifiers = modifiers;
        Inject(w, e);
    }
    MRESULT WinMgr(unsigned int msg, const void* param = nullptr) { return GPSend(GP_WINMGR, msg, const_cast<void*>(param)); }

    CWindowMac* w = nullptr;
    FakeControl* a = nullptr;
    FakeControl* b = nullptr;
};

// A change of hover costs one move. The move to x 120 gives a its leave packet and b nothing, and
// only the next move, to 121, reaches b.
TEST_F(RoutingTest, AMoveFromOneControlToAnotherSendsTheFirstItsLeavePacketOnly)
{
    Inject(w, RoutedMouse(EventKind::MouseMove, 20, 20));
    Inject(w, RoutedMouse(EventKind::MouseMove, 120, 20));
    EXPECT_EQ(Kinds(a), (std::vector<uint32_t> { MOUSE_MOVE, MOUSE_LEAVE }));
    // The leave packet is addressed to the control being left, although the pointer is already
    // over the other one.
    EXPECT_EQ(a->packets[1].target, static_cast<IMObject*>(a));
    EXPECT_TRUE(b->packets.empty());  // the first move only tells A
    Inject(w, RoutedMouse(EventKind::MouseMove, 121, 21));
    EXPECT_EQ(Kinds(b), (std::vector<uint32_t> { MOUSE_MOVE }));
    // A click into a new control is not swallowed by the change of hover.
    Inject(w, RoutedMouse(EventKind::MouseDown, 20, 20, 1));
    // One press does two things here: b gets its leave packet and a gets the button down. A move
    // would have been used up by the leave.
    EXPECT_EQ(Kinds(b), (std::vector<uint32_t> { MOUSE_MOVE, MOUSE_LEAVE }));
    EXPECT_EQ(Kinds(a).back(), uint32_t(MOUSE_LEFT_DOWN));
    Inject(w, RoutedMouse(EventKind::MouseUp, 20, 20, 1));
}

// The ignored click covers the press together with its release, so a has seen nothing after the
// first pair. The second press is then the first packet a gets.
TEST_F(RoutingTest, AnIgnoredClickSwallowsExactlyOnePress)
{
    WinMgr(WINMGR_IGNORE_NEXT_CLICK);
    Inject(w, RoutedMouse(EventKind::MouseDown, 20, 20, 1));
    Inject(w, RoutedMouse(EventKind::MouseUp, 20, 20, 1));
    EXPECT_TRUE(a->packets.empty());
    Inject(w, RoutedMouse(EventKind::MouseDown, 20, 20, 1));
    EXPECT_EQ(Kinds(a), (std::vector<uint32_t> { MOUSE_LEFT_DOWN }));
    Inject(w, RoutedMouse(EventKind::MouseUp, 20, 20, 1));
}

// These packets go straight to the window manager, so a lone middle-button release or drag can be
// sent without the press that would normally come before it. All three are dropped, and the ignore
// state is still on afterwards.
TEST_F(RoutingTest, AMiddleButtonUpOrALeftDragDoesNotEndTheIgnoredClick)
{
    WinMgr(WINMGR_IGNORE_NEXT_CLICK);
    for (uint32_t kind : { MOUSE_MIDDLE_UP, MOUSE_LEFT_DRAG, MOUSE_LEFT_DOWN }) {
        MOUSEPKT pkt { kind, 20, 20, 0, nullptr, w, 0, 0, 0 };
        WinMgr(WINMGR_MOUSE_EVENT, &pkt);
    }
    EXPECT_TRUE(a->packets.empty());
    MOUSEPKT move { MOUSE_MOVE, 20, 20, 0, nullptr, w, 0, 0, 0 };
    WinMgr(WINMGR_MOUSE_EVENT, &move);  // ends it, and is itself dropped
    EXPECT_TRUE(a->packets.empty());
    // Sending the same packet again shows that only the manager's state has changed: the first
    // move ended the ignore state, and this one is delivered.
    WinMgr(WINMGR_MOUSE_EVENT, &move);
    EXPECT_EQ(a->packets.size(), 1u);
}

// The point 150, 50 lies over b, yet the capture gives the move to a, with x still 150 and not
// limited to a's rectangle. Once the capture ends, the same point counts as leaving a, so a gets a
// leave packet.
TEST_F(RoutingTest, ACapturedControlGetsMovesOutsideItself)
{
    WinMgr(WINMGR_MOUSE_GRAB, a);
    Inject(w, RoutedMouse(EventKind::MouseMove, 150, 50));
    ASSERT_EQ(Kinds(a), (std::vector<uint32_t> { MOUSE_MOVE }));
    EXPECT_EQ(a->packets[0].x, 150);
    EXPECT_EQ(a->packets[0].target, static_cast<IMObject*>(a));
    EXPECT_TRUE(b->packets.empty());
    WinMgr(WINMGR_MOUSE_GRAB, nullptr);
    Inject(w, RoutedMouse(EventKind::MouseMove, 150, 50));
    EXPECT_EQ(Kinds(a), (std::vector<uint32_t> { MOUSE_MOVE, MOUSE_LEAVE }));
}

// The wheel event happens over b, but a had the last move and so gets the packet. No leave packet
// follows, so a stays the hovered control.
TEST_F(RoutingTest, WheelPacketsGoToTheLastTargetAndChangeNoHover)
{
    Inject(w, RoutedMouse(EventKind::MouseMove, 20, 20));
    platform::Event wheel = RoutedMouse(EventKind::Wheel, 150, 50);
    wheel.wheel = 1;
    Inject(w, wheel);
    EXPECT_EQ(Kinds(a), (std::vector<uint32_t> { MOUSE_MOVE, MOUSE_WHEEL }));
    EXPECT_TRUE(b->packets.empty());
}

// Code 27 is Escape. It goes to b, the top of the Escape stack, while a has the focus and gets the
// letter. A null parameter pops one entry, after which Escape goes to the focus like other keys.
TEST_F(RoutingTest, EscapeGoesToTheEscapeStacksTopAndOtherKeysToTheFocus)
{
    WinMgr(WINMGR_SET_FOCUS, a);
    WinMgr(WINMGR_GRAB_ESC, b);
    Key(27);
    Key('q');
    EXPECT_EQ(b->keys, (std::vector<uint32_t> { 27 }));
    EXPECT_EQ(a->keys, (std::vector<uint32_t> { 'q' }));
    WinMgr(WINMGR_GRAB_ESC, nullptr);
    Key(27);  // an empty stack: the normal way
    EXPECT_EQ(a->keys, (std::vector<uint32_t> { 'q', 27 }));
}

// Fills the stack with fifteen separate objects. The vector owns them and keeps them alive while
// the manager may still send them a key.
TEST_F(RoutingTest, TheEscapeStackRefusesPushesPastItsFifteenSlots)
{
    std::vector<std::unique_ptr<RecordingObject>> held;
    for (int i = 0; i < 15; ++i) {
        held.push_back(std::make_unique<RecordingObject>());
        WinMgr(WINMGR_GRAB_ESC, held.back().get());
    }
    WinMgr(WINMGR_GRAB_ESC, b);  // the sixteenth is refused
    Key(27);
    EXPECT_TRUE(b->keys.empty());
    // The fifteenth object still gets the key, so the refused push neither replaced the top nor
    // disturbed the stack.
    EXPECT_EQ(held.back()->CountOf(CTL_KEY), 1u);
    // Twenty pops against fifteen entries make five too many. If they took the depth below zero,
    // the Escape sent afterwards would not reach the focus.
    for (int i = 0; i < 20; ++i)
        WinMgr(WINMGR_GRAB_ESC, nullptr);  // pops past the bottom do nothing
    WinMgr(WINMGR_SET_FOCUS, a);
    Key(27);
    EXPECT_EQ(a->keys, (std::vector<uint32_t> { 27 }));
}

// A top-level object of the "Controls" list that says whether it waits for Escape.
class EscapeWindow : public FakeControl {
public:
    using FakeControl::FakeControl;
    // Passes itself off as a window and answers the Escape question with the value the test has
    // set. Other messages keep the behaviour of the base control.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == OBJ_TYPE_CODE)
            return WINDOW_TYPE_CODE;
        if (msg == WIN_ASK_ESCAPE_KEY)
            return waiting;
        return FakeControl::Msg(msg, param);
    }
    // Any non-zero value means the window is waiting.
    MRESULT waiting = 0;
};

// The window is created under the list of top-level controls, where the manager finds it when
// asked. Both messages go to the window manager, the application's one included, and must agree.
TEST_F(RoutingTest, BothEscapeQuestionsAnswerWhetherAnyWindowWaitsForEscape)
{
    auto* waiter = new EscapeWindow(GPObj(GP_LIST_CONTROLS), 9, { 0, 0, 1, 1 });
    // The value 5 shows that the window's own answer is not passed through: the manager turns it
    // into 1.
    for (MRESULT waiting : { 0, 5 }) {
        waiter->waiting = waiting;
        for (unsigned int msg : { WINMGR_ASK_ESCAPE_KEY_PRESSED, APP_ASK_ESCAPE_KEY_PRESSED })
            EXPECT_EQ(WinMgr(msg), waiting ? 1 : 0) << std::hex << msg << " waiting " << waiting;
    }
    waiter->Release();
}

// Two recorders show where a packet ends up: the framed window counts frame questions, and the
// object in the application slot counts packets that got past the frame. The counts add up over
// the three moves, going from 1 and 0 to 1 and 1, then 2 and 1.
TEST_F(RoutingTest, WithoutFrameHitTestingPacketsPassAFrameThatWouldTakeThem)
{
    RecordingObject app;
    // The slot now points at a local object, so it has to be cleared before the test returns.
    SetSlot(GP_APP, &app);
    RecordingObject framed; // a window whose frame takes every packet it is shown
    framed.answers[OBJ_TYPE_CODE] = WINDOW_TYPE_CODE;
    framed.answers[CTL_WINDOW] = 1;
    framed.answers[WIN_FRAME_MOUSE] = 1;
    auto move = [&] {
        MOUSEPKT pkt { MOUSE_MOVE, 5, 5, 0, nullptr, &framed, 0, 0, 0 };
        WinMgr(WINMGR_MOUSE_EVENT, &pkt);
    };
    move();
    EXPECT_EQ(framed.CountOf(WIN_FRAME_MOUSE), 1u);
    EXPECT_EQ(app.CountOf(CTL_MOUSE_EVENT), 0u);
    WinMgr(WINMGR_SET_NO_FRAME_HIT, MsgParam(1));
    move();
    EXPECT_EQ(framed.CountOf(WIN_FRAME_MOUSE), 1u);
    EXPECT_EQ(app.CountOf(CTL_MOUSE_EVENT), 1u);
    WinMgr(WINMGR_SET_NO_FRAME_HIT, nullptr);
    move();
    EXPECT_EQ(framed.CountOf(WIN_FRAME_MOUSE), 2u);
    EXPECT_EQ(app.CountOf(CTL_MOUSE_EVENT), 1u);
    ClearSlot(GP_APP);
}

// Setting the focus answers with the control that held it before the call: 0 at first, then a.
TEST_F(RoutingTest, ALockedFocusDoesNotMove)
{
    EXPECT_EQ(WinMgr(WINMGR_SET_FOCUS, a), 0);
    WinMgr(WINMGR_LOCK_FOCUS);
    // Under the lock the answer is a, just as after a successful change, so the return value does
    // not show that the request was refused. The focus slot does.
    EXPECT_EQ(WinMgr(WINMGR_SET_FOCUS, b), reinterpret_cast<MRESULT>(a));
    EXPECT_EQ(GPObj(GP_FOCUS_CTL), static_cast<IMObject*>(a));
    Key('k');
    EXPECT_EQ(a->keys, (std::vector<uint32_t> { 'k' }));
    WinMgr(WINMGR_UNLOCK_FOCUS);
    EXPECT_EQ(WinMgr(WINMGR_SET_FOCUS, nullptr), reinterpret_cast<MRESULT>(a));
    EXPECT_EQ(GPObj(GP_FOCUS_CTL), GPObj(GP_APP));  // the application holds the focus
}

// The hook has first claim on a key. Since b takes it, the focused control never sees it.
TEST_F(RoutingTest, AKeyHookTakesKeysBeforeTheFocus)
{
    WinMgr(WINMGR_SET_FOCUS, a);
    EXPECT_EQ(WinMgr(WINMGR_SET_KEY_HOOK, b), 0);
    Key('h');
    EXPECT_EQ(b->keys, (std::vector<uint32_t> { 'h' }));
    EXPECT_TRUE(a->keys.empty());
}

// The Super modifier answers the Control question. Shift and Alt answer with their own bits, 0x200
// and 0x800, not with 1, so callers should test for non-zero. Each key replaces the state left by
// the one before.
TEST_F(RoutingTest, ModifierQueriesAnswerForTheLastKey)
{
    Key('x', platform::MOD_SUPER);
    EXPECT_EQ(WinMgr(WINMGR_IS_CONTROL), 1);
    EXPECT_EQ(WinMgr(WINMGR_IS_SHIFT), 0);
    Key('x', platform::MOD_SHIFT | platform::MOD_ALT);
    EXPECT_EQ(WinMgr(WINMGR_IS_CONTROL), 0);
    EXPECT_EQ(WinMgr(WINMGR_IS_SHIFT), 0x200);
    EXPECT_EQ(WinMgr(WINMGR_IS_ALT), 0x800);
}

// Lower and upper case share one record, so registering 'C' replaces the handler of 'c' and only
// the second object is told. The message number in each record is what its target receives.
TEST_F(RoutingTest, HotKeysKeepOneRecordPerKeyAndCanBeRegisteredAgainAfterTheirRemoval)
{
    RecordingObject first, second;
    MSGS_WinMgrHotKey lower { 'c', {}, &first, 0x40000010 };
    MSGS_WinMgrHotKey upper { 'C', {}, &second, 0x40000011 };
    WinMgr(WINMGR_REG_HOT_KEY, &lower);
    WinMgr(WINMGR_REG_HOT_KEY, &upper);
    WinMgr(WINMGR_DISPATCH_HOT_KEY, MsgParam('C'));
    EXPECT_EQ(first.CountOf(0x40000010), 0u);
    EXPECT_EQ(second.CountOf(0x40000011), 1u);
    WinMgr(WINMGR_UN_REG_HOT_KEYS);
    WinMgr(WINMGR_DISPATCH_HOT_KEY, MsgParam('C'));
    EXPECT_EQ(second.CountOf(0x40000011), 1u);
    // Only the lower-case form is registered now, yet 'C' still finds it, so the letter's case is
    // folded on registration or on look-up.
    WinMgr(WINMGR_REG_HOT_KEY, &lower);
    WinMgr(WINMGR_DISPATCH_HOT_KEY, MsgParam('C'));
    EXPECT_EQ(first.CountOf(0x40000010), 1u);
}

// The wait state is not counted: two entries are undone by one exit. The second entry must not
// save the wait cursor as the one to restore, or the text cursor would be lost.
TEST_F(RoutingTest, LeavingTheWaitCursorRestoresTheCursorFromBeforeTheWait)
{
    WinMgr(WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_IBEAM));
    WinMgr(WINMGR_SET_WAIT, MsgParam(1));
    WinMgr(WINMGR_SET_WAIT, MsgParam(1));
    EXPECT_EQ(backend->CurrentCursor(), platform::Cursor::Wait);
    WinMgr(WINMGR_SET_WAIT, nullptr);
    EXPECT_EQ(backend->CurrentCursor(), platform::Cursor::IBeam);
    WinMgr(WINMGR_SET_CURSOR, MsgParam(31));
    EXPECT_EQ(backend->CurrentCursor(), platform::Cursor::Arrow);
}

// Icons are numbered from the right: x 193 is in the first, 170 in the second and 150 in the
// third. The points 130 and 196 lie just outside the strip and give 0.
TEST_F(RoutingTest, TheFrameIconHitTestReportsOnlyItsThreeIcons)
{
    RECT frame { 0, 0, 199, 99 };
    struct { int32_t x; MRESULT icon; } cases[] = {
        // The strip runs from x 131 to 195; its left edge would compute as a fourth icon.
        { 193, 1 }, { 170, 2 }, { 150, 3 }, { 131, 3 }, { 130, 0 }, { 196, 0 },
    };
    for (auto& c : cases) {
        MSGS_WinMgrRectPt at { &frame, c.x, 10 };
        EXPECT_EQ(WinMgr(WINMGR_OVER_WIN_ICON, &at), c.icon) << c.x;
    }
}

// The right edge is inclusive, so 1919 means a monitor 1920 pixels wide. A window at x 1800 with
// width 200 would end at 2000, so it moves to 1919 - 200 = 1719. Downwards the limit is 1053:
// height 100 gives y 953, and height 50 gives 1003.
TEST_F(RoutingTest, WindowsAreKeptOnAMonitor)
{
    RECT* table = nullptr;
    ASSERT_EQ(WinMgr(WINMGR_GET_MONITORS, &table), 1);
    EXPECT_EQ(table[0].right, 1919);
    struct { int32_t x, y, w, h, ex, ey, ew, eh; } cases[] = {
        { 100, 100, 300, 200, 100, 100, 300, 200 },     // fits: unchanged
        { -50, 10, 3000, 200, 0, 10, 1919, 200 },       // wider: the monitor's left and width
        { 5000, 5000, 100, 100, 1819, 953, 100, 100 },  // centre on no monitor: the first one
        { 1800, 1000, 200, 50, 1719, 1000, 200, 50 },   // moved in from the right
        { 10, 1060, 200, 50, 10, 1003, 200, 50 },       // moved up, leaving room for a title bar
    };
    for (auto& c : cases) {
        int32_t x = c.x, y = c.y, wd = c.w, h = c.h;
        // The record holds addresses, and the manager corrects the values in place. Copies are
        // passed so that the table row stays as written.
        MSGS_WinMgrLoc loc { &x, &y, &wd, &h };
        WinMgr(WINMGR_VALIDATE_LOC, &loc);
        EXPECT_EQ((std::vector<int32_t> { x, y, wd, h }), (std::vector<int32_t> { c.ex, c.ey, c.ew, c.eh }));
    }
}

// Each newly opened window goes in front. The top window must be both visible and not floating, so
// hiding the second window brings the answer back to w. The search for a document window ignores
// visibility and still finds the hidden one.
TEST_F(RoutingTest, TheTopWindowIsTheFrontmostVisibleDocumentWindow)
{
    auto top = [&] { return reinterpret_cast<IMObject*>(WinMgr(WINMGR_GET_TOP_WIN)); };
    CWindowMac* floating = Open(100, 50, WINTYPE_FLOATING);
    EXPECT_EQ(top(), static_cast<IMObject*>(w));  // a floating window in front is passed over
    CWindowMac* second = Open(100, 50, WINTYPE_MAIN);
    EXPECT_EQ(top(), static_cast<IMObject*>(second));
    second->Msg(WIN_HIDE, nullptr);
    EXPECT_EQ(top(), static_cast<IMObject*>(w));
    // The newest window heads the list: the hidden main window, not the floating one.
    EXPECT_EQ(reinterpret_cast<IMObject*>(WinMgr(WINMGR_FIND_A_DOC_WINDOW)), static_cast<IMObject*>(second));
    floating->Msg(WIN_CLOSE, nullptr);
}

// Announcing the same pop-up twice must not end it. A different one ends the first exactly once
// and takes its place. The final close also drops the pointer to a local object before that object
// goes away.
TEST_F(RoutingTest, OpeningAPopupClosesTheOtherButNotItself)
{
    RecordingObject one, two;
    WinMgr(WINMGR_POPUP_OPEN, &one);
    WinMgr(WINMGR_POPUP_OPEN, &one);
    EXPECT_EQ(one.CountOf(CTL_END_POPUP), 0u);
    WinMgr(WINMGR_POPUP_OPEN, &two);
    EXPECT_EQ(one.CountOf(CTL_END_POPUP), 1u);
    EXPECT_EQ(WinMgr(WINMGR_GET_POPUP), reinterpret_cast<MRESULT>(&two));
    WinMgr(WINMGR_POPUP_CLOSE);
    EXPECT_EQ(WinMgr(WINMGR_GET_POPUP), 0);
}

TEST_F(RoutingTest, ShiftControlWSavesTheCurrentWindowAsScreenPng)
{
    Inject(w, RoutedMouse(EventKind::MouseMove, 20, 20));  // makes it the current window
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { full, L"%Documents/screen.png" };
    GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand);
    std::string file = NarrowName(full);
    // Creates only the last folder of the path. The result is ignored because the folder may exist
    // already, and a real failure shows when the picture is read back.
    mkdir(file.substr(0, file.rfind('/')).c_str(), 0700);
    Key('w', platform::MOD_CTRL | platform::MOD_SHIFT);
    bool ok = false;
    std::string png = ReadFileBytes(file, &ok);
    // Stops here if the file is missing, because substr(1, 3) throws on an empty string.
    ASSERT_TRUE(ok);
    // The first byte of a PNG file is not a letter, so the comparison starts at the second.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_TRUE(a->keys.empty());
}

} // namespace

namespace {

// Mouse packets go straight to the window manager and time comes from the test clock, so the
// delays are exact and need no real waiting.
class RolloverTest : public WinAppTest {
protected:
    // The packet names its window, so a test can put the pointer over a window that lies behind
    // another at the same point.
    void Move(CWindowMac* win, int32_t x, int32_t y)
    {
        MOUSEPKT pkt { MOUSE_MOVE, x, y, 0, nullptr, win, 0, 0, 0 };
        GPSend(GP_WINMGR, WINMGR_MOUSE_EVENT, &pkt);
    }
    // The timer manager counts its 10 ms ticks: the clock moves one tick at a time.
    void Wait(int ms)
    {
        // Pumping after each step lets every tick be handled. One large jump would not count as
        // many ticks. A time that is no multiple of 10 is rounded up: 15 gives two steps, or 20
        // ms.
        for (int t = 0; t < ms; t += 10) {
            clock.Advance(std::chrono::milliseconds(10));
            backend->PumpUntilIdle();
        }
    }
};

// Both windows hold a control at the same place, and the one opened last starts in front. Nothing
// has happened after 300 ms, and the back window is raised by 900 ms in total.
TEST_F(RolloverTest, TheWindowUnderThePointerComesToTheFrontAfterTheDelay)
{
    CWindowMac* back = Open();
    new FakeControl(back, 1, { 10, 10, 90, 90 });
    CWindowMac* front = Open();
    new FakeControl(front, 2, { 10, 10, 90, 90 });
    ASSERT_EQ(backend->ZOrder().front(), front->PlatformId());
    Move(back, 20, 20);
    Wait(300);
    EXPECT_EQ(backend->ZOrder().front(), front->PlatformId());  // not yet
    Wait(600);
    EXPECT_EQ(GPObj(GP_ROLLOVER_CTL), static_cast<IMObject*>(back));
    EXPECT_EQ(backend->ZOrder().front(), back->PlatformId());
}

// The second move is used up by the leave packet, so a third is needed to reach the control in the
// front window. The wait of 1000 ms is longer than the 900 ms that raise a window in the test
// above.
TEST_F(RolloverTest, ARolloverTimerThatFiresAfterThePointerMovedOnDoesNothing)
{
    CWindowMac* back = Open();
    new FakeControl(back, 1, { 10, 10, 90, 90 });
    CWindowMac* front = Open();
    new FakeControl(front, 2, { 10, 10, 90, 90 });
    Move(back, 20, 20);
    Move(front, 20, 20);  // only the leave packet for the control in the back window
    Move(front, 21, 21);
    Wait(1000);
    EXPECT_EQ(GPObj(GP_ROLLOVER_CTL), nullptr);
    EXPECT_EQ(backend->ZOrder().front(), front->PlatformId());
}

} // namespace

namespace {

// A control that keeps the tooltip requests it gets.
class TipControl : public FakeControl {
public:
    using FakeControl::FakeControl;
    // Notes the point of each request, then passes the message on so that the base control still
    // decides the answer. The point is copied, so the list does not depend on the caller's record.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == CTL_TOOLTIP) {
            auto* tip = static_cast<const MSGS_CtlTooltip*>(param);
            tips.push_back({ tip->x, tip->y });
        }
        return FakeControl::Msg(msg, param);
    }
    std::vector<POINT> tips;
};

// The second move comes after 100 ms, and 150 ms later there is still no request, although 250 ms
// have passed since the first move. The request comes within 250 ms of the second move and carries
// that move's point, 31, 41.
TEST_F(RolloverTest, AControlIsAskedForItsTooltipOnceThePointerRestedOnIt)
{
    CWindowMac* w = Open();
    auto* c = new TipControl(w, 1, { 10, 10, 90, 90 });
    Move(w, 30, 40);
    Wait(100);
    EXPECT_TRUE(c->tips.empty());
    Move(w, 31, 41);  // the delay starts again
    Wait(150);
    EXPECT_TRUE(c->tips.empty());
    Wait(100);
    ASSERT_EQ(c->tips.size(), 1u);
    EXPECT_EQ(c->tips[0].x, 31);
    EXPECT_EQ(c->tips[0].y, 41);
    Wait(500);
    EXPECT_EQ(c->tips.size(), 1u);  // once
}

// The wait of 1000 ms is far past the delay in the test above, so silence means the switch is off
// and not that time ran short. Switching it on again brings the request back after a fresh move.
TEST_F(RolloverTest, WithHoverTipsOffNoControlIsAskedForItsTooltip)
{
    CWindowMac* w = Open();
    auto* c = new TipControl(w, 1, { 10, 10, 90, 90 });
    GPSend(GP_WINMGR, WINMGR_SET_HOVER_TIPS, nullptr);
    Move(w, 30, 40);
    Wait(1000);
    EXPECT_TRUE(c->tips.empty());
    GPSend(GP_WINMGR, WINMGR_SET_HOVER_TIPS, MsgParam(1));
    Move(w, 31, 41);
    Wait(1000);
    EXPECT_EQ(c->tips.size(), 1u);
}

} // namespace
