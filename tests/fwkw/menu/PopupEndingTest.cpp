// Escape ends one pop-up level at a time, for the drop-down of the menu bar and for both
// right-button pop-ups: an open sub-menu closes first and hands the pointer back, then the top
// level closes, and nothing is left waiting for the next Escape.

#include "tests/fwkw/menu/MenuWindowTest.h"

#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <gtest/gtest.h>

namespace {

// Set 15: the bar's first item opens menu 2, the right-button menu is menu 3; the first entry
// of both opens menu 4 (for the circle, its centre).
const wchar_t* const ENDING_SET = L"15 Ending\n1,-2,0,File,,\n2,-4,0,More,,\n2,0,0,Open,,O;\n"
                           L"3,-4,0,More,,\n3,0,0,Cut,,X;\n4,0,0,Deep,,D;\n";

class PopupEnding : public MenuWindowTest {
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        OpenWithSet(ENDING_SET);
    }
    // True when a pop-up level took the Escape.
    bool Escape()
    {
        const bool taken = GPSend(GP_WINMGR, CTL_KEY, MsgParam(27)) != 0;
        clock.Advance(std::chrono::seconds(2));  // a close animation
        backend->PumpUntilIdle();
        return taken;
    }
    IMObject* Grab() const { return reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_GET_GRAB)); }
};

TEST_F(PopupEnding, RightButtonMenusEndTheSubMenuThenThemselves)
{
    for (uint32_t rbType : { 1u, 2u }) {
        SCOPED_TRACE(rbType == 1 ? "circle" : "list");
        reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->rbType = rbType;
        MSGS_WinMgrPopup rec { w, 150, 100, reinterpret_cast<IMObject*>(uintptr_t(15)),
            reinterpret_cast<IMObject*>(uintptr_t(3)) };
        GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
        backend->PumpUntilIdle();
        IMObject* top = Grab();
        ASSERT_TRUE(top);
        top->AddRef();
        const RECT r = *reinterpret_cast<const RECT*>(top->Msg(CTL_GET_RECT, nullptr));
        // The circle's centre, the list's first row.
        const int32_t x = rbType == 1 ? (r.left + r.right) / 2 + 1 : r.left + 30;
        const int32_t y = rbType == 1 ? (r.top + r.bottom) / 2 + 1 : r.top + 6;
        MOUSEPKT release = Packet(MOUSE_LEFT_UP, x, y);
        top->Msg(CTL_MOUSE_EVENT, &release);
        backend->PumpUntilIdle();
        IMObject* sub = Grab();
        ASSERT_TRUE(sub);
        EXPECT_NE(sub, top);

        EXPECT_TRUE(Escape());
        EXPECT_EQ(Grab(), top);
        EXPECT_TRUE(Escape());
        EXPECT_EQ(Grab(), nullptr);
        EXPECT_FALSE(Escape());
        top->Release();
    }
}

TEST_F(PopupEnding, TheBarsDropDownEndsTheSubMenuThenItself)
{
    RECT r {};
    IMObject* bar = ShowBar(15, r);
    ASSERT_TRUE(bar);
    const int32_t x = r.left + 12, y = (r.top + r.bottom) / 2;
    MOUSEPKT press = Packet(MOUSE_LEFT_DOWN, x, y);
    bar->Msg(CTL_MOUSE_EVENT, &press);
    backend->PumpUntilIdle();
    ASSERT_NE(GPObj(GP_OPEN_COMBO), nullptr);
    IMObject* dropDownWindow = GPObj(GP_OPEN_COMBO);
    // A release over the drop-down's first row, through the bar, opens the sub-menu.
    MOUSEPKT release = Packet(MOUSE_LEFT_UP, x, r.bottom + 8);
    bar->Msg(CTL_MOUSE_EVENT, &release);
    backend->PumpUntilIdle();
    ASSERT_NE(GPObj(GP_OPEN_COMBO), nullptr);
    EXPECT_NE(GPObj(GP_OPEN_COMBO), dropDownWindow);

    // The sub-menu goes and the pointer goes back to the bar.
    EXPECT_TRUE(Escape());
    EXPECT_EQ(Grab(), bar);
    // The drop-down goes: the bar closes it.
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(Escape());
    GPSend(GP_WINMGR, WINMGR_CLOSE_DROPDOWNS, w);
    backend->PumpUntilIdle();
}

} // namespace
