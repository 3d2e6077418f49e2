// The scroll bar through the headless driver on the fake clock: a page click, an arrow's
// auto-repeat (250 ms, then every 16 ms) that ends at the release, a thumb drag, the repeat
// timer taken away with the bar, a range of 0, the capture ended by any release, and the parts
// of a 100 x 16 bar.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Entry = NotifyLog::Entry;
using Log = std::vector<Entry>;

class CScrollBarTest : public CtlTest {
protected:
    // A horizontal bar 200 x 16 at 10,10 (arrows 16 wide at each end), range 100.
    IMObject* Bar()
    {
        window = Build(L"WINDOW,7,100,100,300,100,0\n{\nCONTAINER,1\n{\n"
                       L"SCROLLBAR,40,PARENT,10,10,200,16,0\n}\n}\nEND\n");
        return window ? Find(window, 40) : nullptr;
    }
    double Pos(IMObject* bar)
    {
        double pos = -1;
        bar->Msg(SB_GET_POS, &pos);
        return pos;
    }
    // Lets the program run for d on the fake clock.
    void Run(std::chrono::milliseconds d)
    {
        for (auto step = 0ms; step < d; step += 2ms) {
            clock.Advance(2ms);
            backend->PumpUntilIdle();
        }
    }
    CWindowMac* window = nullptr;
};

TEST_F(CScrollBarTest, APageClickMovesByTheEighthOfTheRangeWithStepZero)
{
    IMObject* bar = Bar();
    ASSERT_NE(bar, nullptr);
    double zero = 0;
    bar->Msg(SB_SET_PDELTA, &zero);
    Play("click 150 18\n");  // after the thumb
    EXPECT_DOUBLE_EQ(Pos(bar), 12.5);
    Play("click 150 18\n");
    EXPECT_DOUBLE_EQ(Pos(bar), 25.0);
    EXPECT_EQ(log.entries, (Log { { 40, SB_CHANGE, 125 }, { 40, SB_CHANGE, 250 } }));
}

TEST_F(CScrollBarTest, AnArrowRepeatsAfter250MsThenEvery16MsUntilTheRelease)
{
    IMObject* bar = Bar();
    ASSERT_NE(bar, nullptr);
    Play("down 203 18\n");  // the right arrow
    EXPECT_DOUBLE_EQ(Pos(bar), 1.0);
    Run(240ms);
    EXPECT_DOUBLE_EQ(Pos(bar), 1.0);
    Run(20ms);
    EXPECT_DOUBLE_EQ(Pos(bar), 2.0);
    Run(160ms);
    const double held = Pos(bar);
    EXPECT_GE(held, 10.0);
    EXPECT_LE(held, 12.0);
    // Led off the arrow and released elsewhere: the repeat ends.
    Play("move 250 80\nup 250 80\n");
    Run(200ms);
    EXPECT_DOUBLE_EQ(Pos(bar), held);
    EXPECT_EQ(log.entries.size(), size_t(held));
}

TEST_F(CScrollBarTest, DraggingTheThumbMovesThePositionAndNotifies)
{
    IMObject* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // The thumb starts right after the left arrow: 10 + 16 + 2 .. + 12.
    Play("down 33 18\nmove 120 18\n");
    const double mid = Pos(bar);
    EXPECT_GT(mid, 40.0);
    EXPECT_LT(mid, 60.0);
    Play("move 400 18\nup 400 18\n");
    EXPECT_DOUBLE_EQ(Pos(bar), 100.0);
    ASSERT_GE(log.entries.size(), 2u);
    EXPECT_EQ(log.entries.back(), (Entry { 40, SB_CHANGE, 1000 }));
    // The release ended the drag: moving now changes nothing.
    Play("move 60 18\n");
    EXPECT_DOUBLE_EQ(Pos(bar), 100.0);
}

TEST_F(CScrollBarTest, ABarReleasedWhileAnArrowIsHeldTakesItsTimerAlong)
{
    IMObject* bar = Bar();
    ASSERT_NE(bar, nullptr);
    Play("down 203 18\n");
    window->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    // A timer left behind would now call the freed bar (caught by the address sanitizer) and
    // the timer manager would still list timer 1.
    Run(300ms);
    struct Lister : IMObject {
        MRESULT Msg(unsigned int msg, void* param) override
        {
            if (msg == TIMEMGR_ENUM_ITEM && static_cast<MSGS_TimeMgrEnumItem*>(param)->id == SB_REPEAT_TIMER)
                found = true;
            return 0;
        }
        bool found = false;
    } lister;
    GPSend(GP_TIME_MGR, TIMEMGR_ENUM_TIMERS, &lister);
    EXPECT_FALSE(lister.found);
}

TEST_F(CScrollBarTest, ARangeOfZeroKeepsThePositionAtZero)
{
    IMObject* bar = Bar();
    ASSERT_NE(bar, nullptr);
    double zero = 0;
    bar->Msg(SB_SET_RANGE, &zero);
    Play("click 203 18\nclick 150 18\ndown 33 18\nmove 120 18\nup 120 18\n");
    EXPECT_DOUBLE_EQ(Pos(bar), 0.0);
}

TEST_F(CScrollBarTest, AnyLeftReleaseEndsTheCapture)
{
    struct { const char* press; } cases[] = { { "down 33 18\n" }, { "down 150 18\n" }, { "down 203 18\n" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        IMObject* bar = Bar();
        ASSERT_NE(bar, nullptr);
        Play(c.press);
        EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_GRAB), reinterpret_cast<MRESULT>(bar));
        // Led off the bar and released there.
        Play("move 250 80\nup 250 80\n");
        EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_GET_GRAB), 0);
        window->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
        log.entries.clear();
    }
}

TEST_F(CScrollBarTest, A100By16BarHas12By12ButtonsAndItsThumbAt16)
{
    window = Build(L"WINDOW,7,100,100,300,100,0\n{\nCONTAINER,1\n{\n"
                   L"SCROLLBAR,41,PARENT,10,10,100,16,0\n}\n}\nEND\n");
    IMObject* bar = window ? Find(window, 41) : nullptr;
    ASSERT_NE(bar, nullptr);
    auto* r = reinterpret_cast<const RECT*>(bar->Msg(CTL_GET_RECT, nullptr));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->right - r->left, 100);  // right and bottom lie outside the control
    ASSERT_EQ(r->bottom - r->top, 16);
    // Margins of 2: the first button covers x 2..13 and y 2..13, the page area 14..15, the
    // thumb starts at 16; the second button covers x 86..97.
    struct { int32_t x, y; MRESULT part; } cases[] = {
        { 2, 8, SB_FIRST_BUTTON }, { 13, 8, SB_FIRST_BUTTON }, { 14, 8, SB_PAGE_BEFORE },
        { 15, 8, SB_PAGE_BEFORE }, { 16, 8, SB_THUMB }, { 8, 2, SB_FIRST_BUTTON },
        { 8, 13, SB_FIRST_BUTTON }, { 8, 14, SB_NONE }, { 85, 8, SB_PAGE_AFTER },
        { 86, 8, SB_SECOND_BUTTON }, { 97, 8, SB_SECOND_BUTTON }, { 98, 8, SB_NONE },
    };
    for (const auto& c : cases) {
        MOUSEPKT pkt {};
        pkt.event = MOUSE_MOVE;
        pkt.x = r->left + c.x;
        pkt.y = r->top + c.y;
        double pos = 0;
        MSGS_UIScrollBarHitTest hit { bar, &pkt, &pos, 100.0, 0 };
        EXPECT_EQ(GPSend(GP_UISTYLE_MGR, UI_SCROLL_BAR_HIT_TEST, &hit), c.part) << c.x << "," << c.y;
    }
}

} // namespace
