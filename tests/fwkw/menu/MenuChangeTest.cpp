// An application changes its menu set while the menu bar and its pop-ups show it: loading the
// set again frees its records and adding items moves them. The bar and every open pop-up must
// read the records as they are now (under AddressSanitizer a kept record is a use after free):
// an open pop-up closes at its next mouse event, and the bar answers a press from the new set.

#include "tests/fwkw/menu/MenuWindowTest.h"

#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Set 14: the bar's first item opens menu 2, the right-button menu is menu 3.
const wchar_t* const SET = L"14 Change\n1,-2,0,File,,\n2,0,0,Open,,O;\n2,0,0,Save,,S;\n2,0,0,Quit,,Q;\n"
                           L"3,0,0,Cut,,X;\n3,0,0,Copy,,C;\n3,0,0,Paste,,V;\n";

enum class Change { LoadAgain, AppendMany, Insert };

struct ChangeCase {
    const char* name;
    Change change;
};

void ChangeSet(Change change)
{
    switch (change) {
    case Change::LoadAgain:
        // The first top item no longer opens a menu.
        ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(L"14 Again\n1,0,0,Plain,,P;\n")), 1);
        break;
    case Change::AppendMany: {
        // Enough to move the records to a larger block.
        wchar_t label[] = L"More";
        MENUITEM item {};
        item.menu = 5;
        item.label = label;
        MSGS_MenuItemIns rec { 14, &item };
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_APND_ITEM, &rec), 1);
        break;
    }
    case Change::Insert: {
        wchar_t label[] = L"New";
        MENUITEM item {};
        item.menu = MENU_TOP;
        item.label = label;
        MSGS_MenuItemIns rec { 14, &item };
        for (int i = 0; i < 200; ++i)
            ASSERT_NE(GPSend(GP_MENU_MGR, MENU_INS_ITEM, &rec), 0);
        break;
    }
    }
}

class MenuChange : public MenuWindowTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        OpenWithSet(SET);
    }
    bool PopupOpen() const { return GPObj(GP_OPEN_COMBO) != nullptr; }
};

TEST_P(MenuChange, TheBarAndItsDropDownReadTheSetAsItIsNow)
{
    RECT r {};
    IMObject* bar = ShowBar(14, r);
    ASSERT_TRUE(bar);
    const int32_t x = r.left + 12, y = (r.top + r.bottom) / 2;
    MOUSEPKT press = Packet(MOUSE_LEFT_DOWN, x, y);
    bar->Msg(CTL_MOUSE_EVENT, &press);
    ASSERT_TRUE(PopupOpen());

    ChangeSet(GetParam().change);
    // Over the drop-down's rows, through the bar: the drop-down would repaint its rows.
    for (int32_t dy = 10; dy <= 60; dy += 25) {
        MOUSEPKT move = Packet(MOUSE_MOVE, x, r.bottom + dy);
        bar->Msg(CTL_MOUSE_EVENT, &move);
    }
    backend->PumpUntilIdle();
    EXPECT_FALSE(PopupOpen());

    // A press on the first item answers from the set as it is now.
    MOUSEPKT up = Packet(MOUSE_LEFT_UP, x, y);
    bar->Msg(CTL_MOUSE_EVENT, &up);
    bar->Msg(CTL_MOUSE_EVENT, &press);
    backend->PumpUntilIdle();
    EXPECT_EQ(PopupOpen(), GetParam().change != Change::LoadAgain);
    GPSend(GP_WINMGR, WINMGR_CLOSE_DROPDOWNS, w);
    backend->PumpUntilIdle();
}

TEST_P(MenuChange, AnOpenRightButtonMenuClosesAtItsNextEvent)
{
    for (uint32_t rbType : { 1u, 2u }) {
        SCOPED_TRACE(rbType == 1 ? "circle" : "list");
        ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(SET)), 1);
        reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->rbType = rbType;
        MSGS_WinMgrPopup rec { w, 150, 100, reinterpret_cast<IMObject*>(uintptr_t(14)),
            reinterpret_cast<IMObject*>(uintptr_t(3)) };
        GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
        backend->PumpUntilIdle();
        auto* popup = reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_GET_GRAB));
        ASSERT_TRUE(popup);
        popup->AddRef();
        const RECT r = *reinterpret_cast<const RECT*>(popup->Msg(CTL_GET_RECT, nullptr));

        ChangeSet(GetParam().change);
        // A repaint, then moves over the items and a release on one.
        popup->Msg(CTL_DRAW, nullptr);
        for (int32_t dx : { 30, 50 }) {
            MOUSEPKT move = Packet(MOUSE_MOVE, r.left + dx, r.top + 12);
            popup->Msg(CTL_MOUSE_EVENT, &move);
        }
        MOUSEPKT release = Packet(MOUSE_LEFT_UP, r.left + 50, r.top + 12);
        popup->Msg(CTL_MOUSE_EVENT, &release);
        clock.Advance(std::chrono::seconds(2));  // the list's close animation
        backend->PumpUntilIdle();
        EXPECT_FALSE(PopupOpen());
        popup->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuChange,
    ::testing::Values(ChangeCase { "LoadAgain", Change::LoadAgain }, ChangeCase { "AppendMany", Change::AppendMany },
        ChangeCase { "Insert", Change::Insert }),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

} // namespace
