// A read-only agreement text scrolled as a user would: the wheel over the text and over its scroll
// bar, Page Up and Page Down, the arrow keys; the scroll stops at the first line and at the last
// top line that fills the rows, the last line is shown whole there, and the frame stays closed.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IMLText.h"

#include <string>

namespace {

class MLTextScrollTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        w = Build(L"WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n"
                  L"MLTEXT,30,PARENT,10,10,200,150,0\n"
                  L"BUTTON,31,PARENT,220,190,90,29,0,BTN3D,\"Install\",\"\",NONE\n"
                  L"}\n}\nEND\n");
        ASSERT_NE(w, nullptr);
        ml = Find(w, 30);
        std::wstring agreement;
        for (int i = 0; i < kLines; ++i)
            agreement += L"Line " + std::to_wstring(i) + L" of the agreement gjpqy\n";
        text = reinterpret_cast<IMObject*>(MakeStr(agreement.c_str()));
        ml->Msg(MLTEXT_SET_CSTR, text);
        ml->Msg(MLTEXT_4903, MsgParam(1));
        w->Msg(WIN_CTRLS_CHANGED, nullptr);
        backend->PumpUntilIdle();
        bar = reinterpret_cast<IMObject*>(ml->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(2)));
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        if (text)
            text->Release();
        CtlTest::TearDown();
    }
    void Key(uint32_t code)
    {
        platform::Event e = platform::MakeEvent(platform::EventKind::Key, 0);
        e.key = code;
        Inject(w, e);
    }
    void Wheel(int32_t x, int32_t y, int32_t notches)
    {
        Play("move " + std::to_string(x) + " " + std::to_string(y) + "\n");
        platform::Event e = platform::MakeEvent(platform::EventKind::Wheel, 0);
        e.x = x;
        e.y = y;
        e.wheel = notches;
        Inject(w, e);
    }
    int TopLine()
    {
        double pos = -1;
        bar->Msg(SB_GET_POS, &pos);
        return static_cast<int>(pos);
    }
    std::vector<uint32_t> Pixels(int32_t& width)
    {
        std::vector<uint32_t> pixels;
        int32_t height = 0;
        backend->Surface(w->PlatformId(), pixels, width, height);
        return pixels;
    }
    void Snap(const std::string& name)
    {
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(w->PlatformId(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }

    static constexpr int kLines = 40;
    CWindowMac* w = nullptr;
    IMObject* ml = nullptr;
    IMObject* bar = nullptr;
    IMObject* text = nullptr;
};

TEST_F(MLTextScrollTest, WheelPagesAndArrowsScrollAndStopAtBothEnds)
{
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, ml);
    const RECT r = Rect(ml);
    Wheel(r.left + 50, r.top + 50, -2);  // towards the user: down
    EXPECT_EQ(TopLine(), 6);
    Wheel(r.right - 8, r.top + 50, 1);   // over the scroll bar: passed on to the text
    EXPECT_EQ(TopLine(), 3);
    Key(platform::KEY_DOWN);
    EXPECT_EQ(TopLine(), 4);
    Key(platform::KEY_UP);
    Key(platform::KEY_UP);
    EXPECT_EQ(TopLine(), 2);
    Key(platform::KEY_PAGE_DOWN);
    const int page = TopLine() - 2;
    EXPECT_GT(page, 3);
    for (int i = 0; i < 20; ++i)
        Key(platform::KEY_PAGE_DOWN);
    const int last = TopLine();
    EXPECT_GT(last, 10);
    Key(platform::KEY_DOWN);
    Wheel(r.left + 50, r.top + 50, -5);
    EXPECT_EQ(TopLine(), last);
    Snap("agreement-scrolled-end.png");
    Key(platform::KEY_PAGE_UP);
    EXPECT_EQ(TopLine(), last - page);
    Wheel(r.left + 50, r.top + 50, 50);
    EXPECT_EQ(TopLine(), 0);
    // The text itself is unchanged by all of it.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))).substr(0, 7), L"Line 0 ");
}

TEST_F(MLTextScrollTest, TheLastLineIsWholeAtTheEndAndTheScrollBarLeavesTheFrameClosed)
{
    // A box exactly seven rows high: the row that ends on the frame's inner edge is the one that
    // was shown half hidden.
    auto* draw = reinterpret_cast<IMObject*>(ml->Msg(CTL_GET_DRAW, nullptr));
    ASSERT_NE(draw, nullptr);
    const int32_t lineHeight = static_cast<int32_t>(draw->Msg(DRAW_TEXT_HEIGHT, nullptr)) + 4;
    ASSERT_GT(lineHeight, 10);
    CTRLLOC loc { LOC_PARENT, 10, 10, 210, float(10 + 7 * lineHeight), 0 };
    ml->Msg(CTL_SET_LOC, &loc);
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    backend->PumpUntilIdle();
    const RECT r = Rect(ml);
    ASSERT_EQ(r.bottom - r.top, 7 * lineHeight);
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, ml);
    for (int i = 0; i < 10; ++i)
        Key(platform::KEY_PAGE_DOWN);
    const int last = TopLine();
    // The rows end two pixels inside the frame; at the end of the scroll no glyph is cut there.
    int32_t width = 0;
    std::vector<uint32_t> px = Pixels(width);
    auto dark = [&](int32_t x, int32_t y) { return (px[size_t(y * width + x)] & 0xFF) < 0x80; };
    int32_t lowestInk = 0;
    for (int32_t y = r.top + 2; y < r.bottom - 2; ++y)
        for (int32_t x = r.left + 4; x < r.left + 150; ++x)
            if (dark(x, y))
                lowestInk = y;
    EXPECT_LT(lowestInk, r.bottom - 4) << "the last line reaches the clip";
    EXPECT_GT(lowestInk, r.bottom - 2 - lineHeight - 4) << "the last line is not at the bottom";
    Snap("agreement-last-line.png");

    // The scroll bar's own repaint restores the backdrop 2 pixels around it; the frame (here
    // the focus ring in its place) is drawn again after it.
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    backend->PumpUntilIdle();
    const std::vector<uint32_t> before = Pixels(width);
    auto column = [&](const std::vector<uint32_t>& p, int32_t x) {
        std::vector<uint32_t> c;
        for (int32_t y = r.top; y < r.bottom; ++y)
            c.push_back(p[size_t(y * width + x)]);
        return c;
    };
    Play("click " + std::to_string(r.right - 12) + " " + std::to_string(r.top + 8) + "\n");
    Play("click " + std::to_string(r.right - 12) + " " + std::to_string(r.top + 8) + "\n");
    EXPECT_EQ(TopLine(), last - 2);
    const std::vector<uint32_t> after = Pixels(width);
    for (int32_t x : { r.right - 2, r.right - 1 })
        EXPECT_EQ(column(after, x), column(before, x)) << "frame column " << x;
    EXPECT_EQ(after[size_t(r.top * width + r.right - 10)], before[size_t(r.top * width + r.right - 10)]);
    Snap("agreement-after-scroll-bar.png");
}

} // namespace
