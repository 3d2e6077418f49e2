#pragma once
// A real window layer for the length of each test: the headless backend on a fake clock, the
// system object (its home folder private to the test) and the window manager, shut down
// afterwards.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/CWindowMac.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/FakeControl.h"


class WinAppTest : public SystemTest {
protected:
    // The backend's loop must be the main loop before the system object makes its timers; the
    // window manager follows the system object, as InitWinApp makes them.
    void SetUp() override
    {
        auto owned = std::make_unique<platform::HeadlessBackend>(clock);
        backend = owned.get();
        platform::InstallWindows(std::move(owned));
        SystemTest::SetUp();
        CWinMgr::ServiceLog().clear();
        new CWinMgr;
    }

    void TearDown() override
    {
        SystemTest::TearDown();
        platform::InstallWindows(nullptr);
    }

    // A shown dialog-type window with its content at (100, 50) on the screen, drawn once.
    CWindowMac* Open(int w = 200, int h = 100, WINTYPE type = WINTYPE_DIALOG)
    {
        IWindow* win = MakeWindow(type, nullptr, 100, 50, w, h, true, false);
        backend->PumpUntilIdle();
        return reinterpret_cast<CWindowMac*>(static_cast<IMObject*>(win));
    }

    void Inject(CWindowMac* w, platform::Event e)
    {
        e.window = w->PlatformId();
        backend->Inject(std::move(e));
        backend->PumpUntilIdle();
    }

    platform::FakeClock clock;
    platform::HeadlessBackend* backend = nullptr;
};
