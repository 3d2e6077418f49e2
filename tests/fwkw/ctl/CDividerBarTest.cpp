// The divider bar dragged through the headless driver: the docked control before it grows and
// shrinks with the pointer (TOP and BOTTOM), stops at 1 pixel, keeps its size when the target
// refuses a step, and nothing happens without a control before the bar. The size rule and the
// description line are checked on their own.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CDividerBar.h"
#include "fwkw/sdk/IDividerBar.h"

#include <string>

namespace {

// Records every step it is told and accepts or refuses it.
class DividerTarget : public IMObject {
public:
    // A step is recorded before the answer is given, so steps holds refused ones too. The nonzero
    // return is what accepts a step; other messages and a null param get 0 and leave steps alone.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != CTL_DIVIDER_CHG || !param)
            return 0;
        steps.push_back(*static_cast<const MSGS_CtlDividerChg*>(param));
        return accept ? 1 : 0;
    }
    std::vector<MSGS_CtlDividerChg> steps;
    // Flipped by a test between two moves of one drag, so a single drag can hold both a refused
    // and an accepted step.
    bool accept = true;
};

class CDividerBarTest : public CtlTest {
protected:
    // A label docked at edge with size 100 and a 6-pixel bar after it, in a 300 x 300 window.
    void Make(const wchar_t* edge, const wchar_t* after = L"")
    {
        // The bar's line comes straight after the label's with the same edge, which makes the
        // label the control the bar resizes. The text in after lands behind the bar in the same
        // container.
        std::wstring text = L"WINDOW,7,100,100,300,300,0\n{\nCONTAINER,1\n{\nLABEL,10,";
        text += edge;
        text += L",0,0,0,0,100,\"docked\",NONE\nDIVIDERBAR,802,";
        text += edge;
        text += L",0,0,0,0,6,0,0\n";
        text += after;
        text += L"}\n}\nEND\n";
        window = Build(text);
        // A failed ASSERT leaves only Make, not the test that called it.
        ASSERT_NE(window, nullptr);
        label = Find(window, 10);
        bar = Find(window, 802);
        ASSERT_NE(bar, nullptr);
        bar->Msg(CTL_SET_NOTIFY, &target);
    }
    // Presses at the bar's middle, drags by each of the steps in turn (down is positive), releases.
    void Drag(std::initializer_list<int> ys)
    {
        // Read before the press. The script keeps this one starting point for the whole drag,
        // although the bar itself moves along.
        const RECT r = Rect(bar);
        const int x = (r.left + r.right) / 2, y0 = (r.top + r.bottom) / 2;
        std::string script = "down " + std::to_string(x) + " " + std::to_string(y0) + "\n";
        // Offsets count from the press, not from the move before: { 10, 30 } moves to y0 + 10 and
        // y0 + 30, a second step of 20.
        for (int y : ys)
            script += "move " + std::to_string(x) + " " + std::to_string(y0 + y) + "\n";
        // The release repeats the last offset, so it adds no movement. With no steps it falls on
        // the press itself, and the size check keeps end() - 1 from being read on an empty list.
        script += "up " + std::to_string(x) + " " + std::to_string(y0 + (ys.size() ? *(ys.end() - 1) : 0)) + "\n";
        Play(script);
    }
    int Height(IMObject* c) { return Rect(c).bottom - Rect(c).top; }

    CWindowMac* window = nullptr;
    IMObject* label = nullptr;
    IMObject* bar = nullptr;
    DividerTarget target;
};

TEST(CDividerBarSize, FollowsThePointerAndStaysAtLeastOnePixel)
{
    struct Case {
        uint32_t size, type;
        int32_t delta;
        uint32_t expected;
    };
    // TOP and LEFT add the movement, BOTTOM and RIGHT subtract it: 100 + 30 = 130, but 100 - 30 =
    // 70 at the bottom. Results under 1 become 1. The last case would overflow a signed 32-bit sum
    // and must stop at 0x7FFFFFFF.
    const Case cases[] = {
        { 100, LOC_TOP, 30, 130 }, { 100, LOC_LEFT, -30, 70 }, { 100, LOC_BOTTOM, 30, 70 },
        { 100, LOC_RIGHT, -30, 130 }, { 100, LOC_TOP, -100, 1 }, { 100, LOC_TOP, -5000, 1 },
        { 100, LOC_BOTTOM, 5000, 1 }, { 0x7FFFFFF0, LOC_TOP, 0x7FFFFFFF, 0x7FFFFFFF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDividerBar::MovedSize(c.size, c.type, c.delta), c.expected) << c.size << " " << c.delta;
}

TEST_F(CDividerBarTest, DragsGrowTheControlAboveAndTheBarStaysBelowIt)
{
    Make(L"TOP");
    EXPECT_EQ(bar->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_DIVIDERBAR);
    ASSERT_EQ(Height(label), 100);
    // Steps of 10 and then 20 add up to the 30 that takes the label from 100 to 130.
    Drag({ 10, 30 });
    EXPECT_EQ(Height(label), 130);
    EXPECT_EQ(Rect(bar).top, Rect(label).bottom + 1);
    EXPECT_EQ(Height(bar), 6);
    ASSERT_EQ(target.steps.size(), 2u);
    EXPECT_EQ(target.steps[1].dy, 20);
    EXPECT_EQ(target.steps[1].dx, 0);
    EXPECT_EQ(target.steps[1].id, 802u);
}

TEST_F(CDividerBarTest, AStepRepaintsWhatMoved)
{
    Make(L"TOP", L"PROGBAR,30,ALL,0,0,0,0,0,100,0\n");
    // Copies the whole surface at each call, so a sample shows what is painted at that moment.
    // Rows lie end to end, hence y * width + x, and at() throws for a point outside the surface.
    auto pixel = [&](int32_t x, int32_t y) {
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(window->PlatformId(), px, width, height);
        return px.at(size_t(y) * width + x);
    };
    const RECT bar0 = Rect(bar);
    const uint32_t below = pixel(50, bar0.bottom + 10), above = pixel(50, bar0.top - 10);
    // If both sides had the same colour, the checks after the drag would pass without any repaint.
    ASSERT_NE(below, above);
    Drag({ 30 });
    // The old place below the bar now lies in the grown label: it is 16 pixels under the bar's old
    // top, and the bar has moved down by 30.
    EXPECT_EQ(pixel(50, bar0.bottom + 10), above);
    EXPECT_EQ(pixel(50, Rect(bar).bottom + 10), below);
}

TEST_F(CDividerBarTest, ADragFarAboveTheWindowLeavesOnePixel)
{
    Make(L"TOP");
    Drag({ -5000 });
    EXPECT_EQ(Height(label), 1);
    // The stored docking size must agree with the height on the screen: 100 - 5000 is held at 1 in
    // both.
    EXPECT_EQ(reinterpret_cast<CTRLLOC*>(label->Msg(CTL_GET_LOC, nullptr))->size, 1u);
}

TEST_F(CDividerBarTest, ARefusedStepKeepsTheSizeAndTheNextMeasuresFromThePointer)
{
    Make(L"TOP");
    const RECT r = Rect(bar);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    target.accept = false;
    // There is no release here, so the press stays active for the second script, which goes on
    // with the same drag.
    Play("down " + std::to_string(x) + " " + std::to_string(y) + "\nmove " + std::to_string(x) + " "
        + std::to_string(y + 10) + "\n");
    EXPECT_EQ(Height(label), 100);
    target.accept = true;
    Play("move " + std::to_string(x) + " " + std::to_string(y + 15) + "\nup " + std::to_string(x) + " "
        + std::to_string(y + 15) + "\n");
    // The refused 10 pixels are lost, not caught up: the next step is 15 - 10 = 5, which gives 105
    // and not 115.
    EXPECT_EQ(Height(label), 105);
}

TEST_F(CDividerBarTest, ABottomPairFollowsThePointerAndTellsTheRawMovement)
{
    Make(L"BOTTOM");
    const int barTop = Rect(bar).top;
    Drag({ -20 });
    EXPECT_EQ(Height(label), 120);
    EXPECT_EQ(Rect(bar).top, barTop - 20);
    ASSERT_EQ(target.steps.size(), 1u);
    // The target hears the pointer's own direction, -20 for up, although the label at the bottom
    // grows: 100 - (-20) = 120.
    EXPECT_EQ(target.steps[0].dy, -20);
}

TEST_F(CDividerBarTest, WithoutAControlBeforeItNothingHappens)
{
    // Here the bar comes first and the label after it, so there is nothing before the bar to
    // resize, and the label must not be taken in its place.
    window = Build(L"WINDOW,7,100,100,300,300,0\n{\nCONTAINER,1\n{\nDIVIDERBAR,802,TOP,0,0,0,0,6,0,0\n"
                   L"LABEL,10,TOP,0,0,0,0,100,\"after\",NONE\n}\n}\nEND\n");
    ASSERT_NE(window, nullptr);
    bar = Find(window, 802);
    label = Find(window, 10);
    bar->Msg(CTL_SET_NOTIFY, &target);
    Drag({ 10 });
    EXPECT_TRUE(target.steps.empty());
    EXPECT_EQ(Height(label), 100);
}

TEST_F(CDividerBarTest, AMoveWithoutAPressOnTheBarDoesNothing)
{
    Make(L"TOP");
    // The packet goes straight to the bar with no press sent before it, so there is no drag for it
    // to continue.
    MOUSEPKT drag { MOUSE_LEFT_DRAG, 50, 250, 0, nullptr, window, 0, 0, 0 };
    bar->Msg(CTL_MOUSE_EVENT, &drag);
    EXPECT_TRUE(target.steps.empty());
    EXPECT_EQ(Height(label), 100);
}

TEST_F(CDividerBarTest, ALineWithoutTheTwoIntegersMakesNothing)
{
    struct Case {
        const wchar_t* line;
        bool made;
    };
    // The two integers are the ones after the size 6. With one or both gone the line must be
    // turned down.
    const Case cases[] = { { L"802,TOP,0,0,0,0,6,0,0", true }, { L"802,TOP,0,0,0,0,6,0", false },
        { L"802,TOP,0,0,0,0,6", false } };
    for (const Case& c : cases) {
        std::wstring text = c.line;
        // The maker moves this pointer through the text, so it needs a writable copy that outlives
        // the call.
        wchar_t* cursor = text.data();
        IControl* parent = nullptr;
        IControl* made = MakeDividerBar(&cursor, &parent);
        EXPECT_EQ(made != nullptr, c.made) << int(std::wstring(c.line).size());
        // A control that was made belongs to the caller and is released here. On failure the
        // cursor must still stand at the start of the line.
        if (made)
            made->Release();
        else
            EXPECT_EQ(cursor, text.data());
    }
}

} // namespace
