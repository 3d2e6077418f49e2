// The progress bar: the done width for positions inside, at and beyond the range and for a range
// of 0, and the pixels it paints (done part in colour slot 1, the rest in the background), in
// default colours that tell the two apart.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CProgBar.h"
#include "fwkw/sdk/IProgBar.h"

#include <algorithm>
#include <cstdlib>

namespace {

TEST(CProgBarWidth, DoneWidthIsClampedAndARangeOfZeroIsEmpty)
{
    struct Case {
        int32_t position, range, expected;
    };
    const Case cases[] = {
        { 0, 100, 0 }, { 50, 100, 50 }, { 100, 100, 100 }, { 150, 100, 100 }, { -5, 100, 0 },
        { 0, 0, 0 }, { 10, 0, 0 }, { -10, 0, 0 }, { 1, 3, 33 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProgBar::DoneWidth(100, c.position, c.range), c.expected) << c.position << "/" << c.range;
}

class CProgBarTest : public CtlTest {};

TEST_F(CProgBarTest, PaintsTheDonePartThenTheRest)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,60,0\n{\nCONTAINER,1\n{\n"
                          L"PROGBAR,30,PARENT,10,10,100,20,0,100,40\n}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* bar = Find(w, 30);
    bar->Msg(CTL_SET_BKCOLOR, MsgParam(0xFF0000FF));
    MSGS_CtlSetColor done { 0xFFFF0000, CTL_COLOR_FILL2 };
    bar->Msg(CTL_SET_COLOR, &done);
    auto pixel = [&](int32_t x, int32_t y) {
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), px, width, height);
        return px.at(size_t(y) * width + x) & 0xFFFFFF;
    };
    bar->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_EQ(pixel(30, 20), 0xFF0000u);   // done: 10 .. 50
    EXPECT_EQ(pixel(80, 20), 0x0000FFu);
    // Setting the position alone changes nothing on the screen; the draw does.
    bar->Msg(PROGBAR_SET_POS, MsgParam(90));
    backend->PumpUntilIdle();
    EXPECT_EQ(pixel(80, 20), 0x0000FFu);
    bar->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_EQ(pixel(80, 20), 0xFF0000u);
    bar->Msg(PROGBAR_SET_RANGE, MsgParam(0));
    bar->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_EQ(pixel(30, 20), 0x0000FFu);
}

TEST_F(CProgBarTest, TheDefaultColoursTellTheDonePartFromTheRest)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,200,60,0\n{\nCONTAINER,1\n{\n"
                          L"PROGBAR,30,PARENT,10,10,100,20,0,100,40\n}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    Find(w, 30)->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    std::vector<uint32_t> px;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
    const uint32_t done = px.at(20 * size_t(width) + 30), rest = px.at(20 * size_t(width) + 80);
    int widest = 0;
    for (int shift : { 0, 8, 16 })
        widest = std::max(widest, std::abs(int((done >> shift) & 0xFF) - int((rest >> shift) & 0xFF)));
    EXPECT_GE(widest, 64) << std::hex << done << " " << rest;
}

} // namespace
