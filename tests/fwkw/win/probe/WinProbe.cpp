// A small windowed program for the tests that run the window layer from outside: it starts the
// framework with InitWinApp, prints the services the window manager made, opens one window
// titled "winprobe" with two stand-in controls (a red "button" 801 at 20,20-80,50 whose click
// prints "clicked 801" and quits, and a blue band 802 along the bottom), runs the event loop and
// prints each service as shutdown releases it. FWK_BACKEND and FWK_EVENT_SCRIPT work as in any
// program of the framework.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/CWinMgr.h"
#include "tests/support/FakeControl.h"

#include <cstdio>

namespace {

// Stands in a slot and says when shutdown releases it; everything else goes to the service.
class ReleaseReporter : public IMObject {
public:
    ReleaseReporter(unsigned int slot, IMObject* inner)
        : m_slot(slot)
        , m_inner(inner)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override { return m_inner->Msg(msg, param); }
    MRESULT Release() override
    {
        // Queues hold their targets for a call: only the last release is shutdown's.
        if (--m_refCount > 0)
            return m_refCount;
        std::printf("released %u\n", m_slot);
        std::fflush(stdout);
        m_inner->Release();
        delete this;
        return 0;
    }

private:
    unsigned int m_slot;
    IMObject* m_inner;
};

// The services that shutdown releases, watched in every slot that holds one.
constexpr unsigned int WATCHED[] = { GP_SETTINGS_MGR, GP_WINMGR, GP_INT_FONT_MGR, GP_FONT_MGR,
    GP_WINMGR_SUBSCRIBE, GP_TIME_MGR, GP_SCRIPT_PLAYER, GP_PACK_MGR, GP_RSC_MGR, GP_HANDLE_TABLE, GP_ENUM_MGR,
    GP_METADATA_MGR, GP_SOURCE_SCANNER, GP_ATR_MGR, GP_LOG_MGR, GP_CURVE_GEN, GP_PALETTE_MGR, GP_XP_MGR,
    GP_SERVICES };

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    InitGPPtrs();
    unsigned int error = InitWinApp(argc, argv, nullptr);
    for (const std::string& line : CWinMgr::ServiceLog())
        std::printf("start: %s\n", line.c_str());
    if (error) {
        std::printf("error=%u\n", error);
        return 1;
    }
    for (unsigned int slot : WATCHED) {
        if (IMObject* service = GPObj(slot))
            pgp[slot] = new ReleaseReporter(slot, service);
    }

    IWindow* window = MakeWindow(WINTYPE_DIALOG, nullptr, 200, 150, 160, 100, false, false);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(L"winprobe"));
    window->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    auto* button = new FakeControl(window, 801, { 20, 20, 80, 50 }, 0xFFFF0000);
    new FakeControl(window, 802, { 0, 80, 160, 100 }, 0xFF0000FF);
    button->onPacket = [](const MOUSEPKT& p) {
        if (p.event != MOUSE_LEFT_UP)
            return;
        std::printf("clicked 801 at %d,%d\n", p.x, p.y);
        std::fflush(stdout);
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
    };
    window->Msg(WIN_SHOW, nullptr);
    unsigned int result = RunWinApp();
    std::printf("ended %u\n", result);
    return static_cast<int>(result);
}
