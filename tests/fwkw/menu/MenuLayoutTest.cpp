// A drop-down and a list pop-up as shown: a long label keeps a clear gap to its shortcut, the
// shortcuts end on one right edge, and an item that opens a sub-menu shows an arrow at the right.
// Read from the pixels of the pop-up window: the ink of each row, in runs along the row.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <gtest/gtest.h>
#include <string>
#include <vector>

void LoadDefaultResources();

namespace {

// Menu 2: four rows; the second has the widest label, the third opens menu 3.
const wchar_t* const LAYOUT_SET = L"14 Layout\n1,-2,0,File,,\n"
                           L"2,0,0,Open...\tCTRL+O,,O;\n"
                           L"2,0,0,Save everything as a copy\tCTRL+SHIFT+S,,S;\n"
                           L"2,-3,0,Recent,,\n"
                           L"2,0,0,Quit,,Q;\n"
                           L"3,0,0,One,,1;\n";
constexpr int32_t ROWS = 4;

struct InkRun {
    int32_t from, to;  // columns, inclusive
};

class MenuLayout : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        LoadDefaultResources();
        GPSend(GP_WINMGR, WINMGR_EMBEDDED_PB_ADDED);
        ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(LAYOUT_SET)), 1);
    }

    // The front pop-up window's pixels, saved for a look when FWK_SNAP_DIR is set.
    void Shoot(const std::string& name)
    {
        backend->PumpUntilIdle();
        const platform::WindowId popup = backend->FrontWindow();
        ASSERT_TRUE(backend->Surface(popup, pixels, width, height));
        if (const char* dir = std::getenv("FWK_SNAP_DIR"))
            backend->SavePng(popup, std::string(dir) + "/" + name);
    }

    // Runs of ink along the middle band of row r (rows from y 4, height (h - 8) / n): pixels far
    // from the band's commonest brightness; runs closer than 12 pixels joined, so that a label's
    // words make one run.
    std::vector<InkRun> Ink(int32_t r, int32_t rows) const
    {
        const int32_t itemHeight = (height - 8) / rows;
        const int32_t top = 4 + r * itemHeight;
        auto lum = [](uint32_t p) { return (int32_t((p >> 16) & 0xff) * 3 + int32_t((p >> 8) & 0xff) * 6 + int32_t(p & 0xff)) / 10; };
        std::vector<int32_t> count(256, 0);
        for (int32_t y = top + itemHeight / 4; y < top + itemHeight * 3 / 4; ++y)
            for (int32_t x = 4; x < width - 4; ++x)
                ++count[size_t(lum(pixels[size_t(y * width + x)]))];
        const int32_t background = int32_t(std::max_element(count.begin(), count.end()) - count.begin());
        std::vector<bool> dark(size_t(width), false);
        for (int32_t y = top + itemHeight / 4; y < top + itemHeight * 3 / 4; ++y) {
            for (int32_t x = 4; x < width - 4; ++x) {
                if (std::abs(lum(pixels[size_t(y * width + x)]) - background) > 80)
                    dark[size_t(x)] = true;
            }
        }
        std::vector<InkRun> runs;
        for (int32_t x = 0; x < width; ++x) {
            if (!dark[size_t(x)])
                continue;
            if (!runs.empty() && x - runs.back().to < 12)
                runs.back().to = x;
            else
                runs.push_back({ x, x });
        }
        return runs;
    }

    // Shortcuts apart from their labels and on one right edge; the sub-menu row's arrow at the
    // right end. The rows of Open, Save, Recent and Quit among n rows.
    void CheckRows(int32_t n, std::initializer_list<int32_t> at)
    {
        const int32_t* row = at.begin();
        const std::vector<InkRun> open = Ink(row[0], n), save = Ink(row[1], n), recent = Ink(row[2], n), quit = Ink(row[3], n);
        ASSERT_EQ(open.size(), 2u);
        ASSERT_EQ(save.size(), 2u);
        ASSERT_EQ(recent.size(), 2u);  // label and arrow
        ASSERT_EQ(quit.size(), 1u);
        EXPECT_GE(save[1].from - save[0].to, 16) << "label and shortcut too close";
        EXPECT_EQ(open[1].to, save[1].to) << "shortcuts not right-aligned";
        EXPECT_LE(recent[1].to - recent[1].from, 10) << "an arrow, not text";
        EXPECT_GE(recent[1].to, save[1].to) << "the arrow at the right end";
        EXPECT_LT(recent[1].to, width - 4);
    }

    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
};

TEST_F(MenuLayout, DropDownShortcutsStandApartAndSubMenusShowAnArrow)
{
    CWindowMac* w = Open(400, 300);
    IMObject* bar = reinterpret_cast<IMObject*>(MakeMenuBar(reinterpret_cast<IControl*>(static_cast<IMObject*>(w)), 5, 14));
    ASSERT_TRUE(bar);
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    backend->PumpUntilIdle();
    const RECT r = *reinterpret_cast<const RECT*>(bar->Msg(CTL_GET_RECT, nullptr));
    MOUSEPKT press {};
    press.event = MOUSE_LEFT_DOWN;
    press.x = r.left + 12;
    press.y = (r.top + r.bottom) / 2;
    bar->Msg(CTL_MOUSE_EVENT, &press);
    Shoot("menu-dropdown.png");
    CheckRows(ROWS, { 0, 1, 2, 3 });
    GPSend(GP_WINMGR, WINMGR_CLOSE_DROPDOWNS, w);
    backend->PumpUntilIdle();
    w->Release();
}

TEST_F(MenuLayout, ListPopupShortcutsStandApartAndSubMenusShowAnArrow)
{
    reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->rbType = 2;
    CWindowMac* w = Open(400, 300);
    MSGS_WinMgrPopup rec { w, 200, 150, reinterpret_cast<IMObject*>(uintptr_t(14)), reinterpret_cast<IMObject*>(uintptr_t(2)) };
    GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
    Shoot("menu-list.png");
    // Rows: Open, Save, Return (the middle), Recent, Quit.
    CheckRows(ROWS + 1, { 0, 1, 3, 4 });
    platform::Event escape = platform::MakeEvent(platform::EventKind::Key, 0);
    escape.key = platform::KEY_ESCAPE;
    Inject(w, escape);
    clock.Advance(std::chrono::seconds(2));
    backend->PumpUntilIdle();
    w->Release();
}

} // namespace
