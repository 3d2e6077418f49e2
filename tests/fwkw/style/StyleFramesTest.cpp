// A window framed and filled with styled controls in each of the three style sets, painted by
// the real style manager into a headless window's image. The pictures are kept small; with
// FWK_STYLE_SNAPS naming a folder they are also saved there to be looked at. A main window has
// frame icons only on a frame of the framework's own.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A control of the window that paints into the window's image.
class Pane : public IMObject {
public:
    Pane(IMObject* window, RECT rect) : window(window), rect(rect) {}
    MRESULT Msg(unsigned int msg, void*) override
    {
        switch (msg) {
        case CTL_GET_DRAW: return window->Msg(CTL_GET_DRAW, nullptr);
        case CTL_WINDOW: return reinterpret_cast<MRESULT>(window);
        case CTL_GET_RECT: return reinterpret_cast<MRESULT>(&rect);
        default: return 0;
        }
    }
    IMObject* window;
    RECT rect;
};

class StyleFrames : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        LoadDefaultResources();
        GPSend(GP_WINMGR, WINMGR_EMBEDDED_PB_ADDED);
    }

    MRESULT Style(unsigned int msg, const void* param = nullptr) { return GPSend(GP_UISTYLE_MGR, msg, const_cast<void*>(param)); }

    // Paints the sample window with the named set; its pixels, top row first.
    std::vector<uint32_t> Paint(const wchar_t* set, const char* snap)
    {
        Style(UI_SELECT, set);
        CWindowMac* w = Open(W, H);
        RECT all { 0, 0, W - 1, H - 1 };
        MSGS_UIWin start { w, &all, UIS_DLG_WINDOW };
        Style(UI_WIN_START, &start);
        MSGS_UIWinTitle title { w, L"Settings", 7 };
        Style(UI_WIN_TITLE, &title);

        Pane box(w, { 10, 34, 130, 124 });
        MSGS_UIGroupBox group { &box, L"Files" };
        Style(UI_GROUP_BOX, &group);

        Pane tree(w, { 16, 52, 124, 118 });
        MSGS_UISetup setup { &tree, UIS_TREE };
        Style(UI_SETUP_STYLE, &setup);
        const wchar_t* rows[] = { L"Setup", L"Fonts", L"Icons" };
        for (int i = 0; i < 3; ++i) {
            RECT row { 16, 52 + 22 * i, 124, 52 + 22 * i + 19 };
            MSGS_UIItemStart item { UIS_TREE, 0, &row };
            Style(UI_ITEM_START, &item);
            MSGS_UITreeItem t { nullptr, uint32_t(i == 1 ? CTRL_SELECTED : CTRL_NORMAL), uint32_t(i ? 1 : 0), uint8_t(i == 0), 1, rows[i] };
            Style(UI_TREE_ITEM, &t);
            Style(UI_ITEM_END, MsgParam(i == 1 ? CTRL_SELECTED : CTRL_NORMAL));
        }

        for (int i = 0; i < 2; ++i) {
            Pane button(w, { 142, 40 + 34 * i, 228, 66 + 34 * i });
            MSGS_UISetup b { &button, UIS_PUSH_BUTTON };
            Style(UI_SETUP_STYLE, &b);
            RECT r = button.rect;
            MSGS_UIItemStart item { UIS_PUSH_BUTTON, 0, &r };
            Style(UI_ITEM_START, &item);
            MSGS_UIText text { uint32_t(i ? CTRL_SELECTED : CTRL_NORMAL), i ? L"Cancel" : L"OK", UI_ALIGN_CENTER };
            Style(UI_TEXT, &text);
            Style(UI_ITEM_END, MsgParam(i ? CTRL_SELECTED : CTRL_NORMAL));
        }

        Pane bar(w, { 10, 134, 228, 149 });
        MSGS_UIScrollBar sb { &bar, CTRL_NORMAL, 0, 0.35 };
        Style(UI_SCROLL_BAR, &sb);
        Style(UI_WIN_END, &start);

        auto* image = reinterpret_cast<IMObject*>(w->Msg(DRAW_GET_IMAGE, nullptr));
        if (const char* dir = std::getenv("FWK_STYLE_SNAPS"))
            image->Msg(IMG_SAVE_TO_FILE_A, const_cast<char*>((std::string(dir) + "/" + snap).c_str()));
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        std::vector<uint32_t> pixels(size_t(W) * H);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                std::memcpy(&pixels[size_t(y) * W + x], info->pixels + (size_t(H - 1 - y) * W + x) * 4, 4);
        w->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
        return pixels;
    }

    // The brightest and the darkest of a pixel's three colour channels.
    static uint32_t MaxChannel(uint32_t p) { return std::max({ p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF }); }
    static uint32_t MinChannel(uint32_t p) { return std::min({ p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF }); }

    static constexpr int32_t W = 240, H = 160;
};

TEST_F(StyleFrames, EachSetFramesTheWindowInItsOwnPalette)
{
    std::vector<uint32_t> def = Paint(L"Default", "default.png");
    std::vector<uint32_t> dark = Paint(L"Dark Gradients", "dark-gradients.png");
    std::vector<uint32_t> light = Paint(L"Light Blue", "light-blue.png");
    // The first two sets are the same series.
    EXPECT_EQ(def, dark);
    EXPECT_NE(dark, light);
    // The window's body: dark in the dark series, light in the light one.
    const uint32_t darkBody = dark[size_t(130) * W + 236], lightBody = light[size_t(130) * W + 236];
    EXPECT_LT(MaxChannel(darkBody), 0x50u);
    EXPECT_GT(MinChannel(lightBody), 0xB0u);
    // The rounded window trim clears the outermost corner pixel.
    EXPECT_EQ(dark[0] >> 24, 0u);
}

TEST_F(StyleFrames, AMainWindowHasFrameIconsOnlyOnAFrameOfItsOwnAndTheyAnswerClicks)
{
    auto& session = *reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    // The three icons sit in the top-right corner of the window's content.
    auto iconColours = [](CWindowMac* w) {
        auto* image = reinterpret_cast<IMObject*>(w->Msg(DRAW_GET_IMAGE, nullptr));
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        std::vector<uint32_t> colours;
        for (int32_t y = 8; y < 24; ++y)
            for (int32_t x = W - 66; x < W - 8; ++x) {
                uint32_t p;
                std::memcpy(&p, info->pixels + (size_t(H - 1 - y) * W + x) * 4, 4);
                if (std::find(colours.begin(), colours.end(), p) == colours.end())
                    colours.push_back(p);
            }
        return colours.size();
    };
    for (uint32_t untitled : { 0u, 1u }) {
        session.untitledDocWins = untitled;
        CWindowMac* w = Open(W, H, WINTYPE_MAIN);
        EXPECT_EQ(w->Msg(WIN_IS_CUSTOM, nullptr), MRESULT(untitled));
        EXPECT_EQ(w->Msg(WIN_GET_FLAG2, nullptr), MRESULT(untitled));
        if (!untitled) {
            EXPECT_EQ(iconColours(w), 1u) << "icons painted under the platform's frame";
            w->Msg(WIN_CLOSE, nullptr);
            backend->PumpUntilIdle();
            continue;
        }
        EXPECT_GT(iconColours(w), 3u);
        new FakeControl(w, 1, { 0, 0, W, H });  // the window's content, under the icons
        platform::Event press = platform::MakeEvent(platform::EventKind::MouseDown, 0);
        press.x = W - 15;  // the close icon
        press.y = 15;
        press.button = 1;
        press.clicks = 1;
        Inject(w, press);
        EXPECT_TRUE(backend->ZOrder().empty());
    }
    session.untitledDocWins = 0;
}

// A control that counts the window messages that reach it.
class CountingControl : public FakeControl {
public:
    using FakeControl::FakeControl;
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == WIN_REDRAW || msg == CTL_REFRESH)
            ++windowMessages;
        return FakeControl::Msg(msg, param);
    }
    int windowMessages = 0;
};

TEST_F(StyleFrames, SelectingASetRepaintsTheWindowsAndSendsTheirControlsNoWindowMessages)
{
    CWindowMac* w = Open();
    auto* child = new CountingControl(w, 3, { 10, 10, 50, 50 });
    const int drawsBefore = child->draws;
    Style(UI_SELECT, L"Light Blue");
    EXPECT_GT(child->draws, drawsBefore);  // painted again with its window
    EXPECT_EQ(child->windowMessages, 0);
}

} // namespace
