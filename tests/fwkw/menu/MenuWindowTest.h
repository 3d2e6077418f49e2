#pragma once
// A window of the headless window layer with a menu set loaded, and mouse packets to send to
// the menu bar and the pop-ups.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IMenuMgr.h"

#include <gtest/gtest.h>

class MenuWindowTest : public WinAppTest {
protected:
    // Loads the set and opens a 300 x 200 window.
    void OpenWithSet(const wchar_t* set)
    {
        ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(set)), 1);
        w = Open(300, 200);
    }
    void TearDown() override
    {
        if (w)
            w->Release();
        WinAppTest::TearDown();
    }
    // The window's menu bar of the set, shown, with its rectangle in r; null when none was made.
    IMObject* ShowBar(uint32_t set, RECT& r)
    {
        auto* bar = reinterpret_cast<IMObject*>(MakeMenuBar(reinterpret_cast<IControl*>(static_cast<IMObject*>(w)), 5, set));
        if (!bar)
            return nullptr;
        w->Msg(WIN_CTRLS_CHANGED, nullptr);
        backend->PumpUntilIdle();
        r = *reinterpret_cast<const RECT*>(bar->Msg(CTL_GET_RECT, nullptr));
        return bar;
    }
    static MOUSEPKT Packet(uint32_t event, int32_t x, int32_t y)
    {
        MOUSEPKT pkt {};
        pkt.event = event;
        pkt.x = x;
        pkt.y = y;
        return pkt;
    }

    CWindowMac* w = nullptr;
};
