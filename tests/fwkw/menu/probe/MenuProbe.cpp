// A windowed program for the menu bar seen from outside: one main window titled "menuprobe" at
// (200, 150) on the screen with the built-in "kvw.mnu" (set 5) as its menu bar. Every key the
// keystroke script player plays is printed as "key N"; the Enter that ends a played command ends
// the program. FWK_BACKEND works as in any program of the framework.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"

#include <cstdio>

void LoadDefaultResources();

namespace {

class KeyPrinter : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != SCRIPT_KEY)
            return 0;
        std::printf("key %u\n", unsigned(ParamValue(param)));
        std::fflush(stdout);
        if (ParamValue(param) == 13)
            GPSend(GP_SYSTEM, SYSTEM_QUIT);
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::printf("error=%u\n", error);
        return 1;
    }
    LoadDefaultResources();
    static KeyPrinter keys;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, &keys);
    IWindow* window = MakeWindow(WINTYPE_MAIN, nullptr, 200, 150, 420, 260, false, false);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(L"menuprobe"));
    window->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    MakeMenuBar(reinterpret_cast<IControl*>(static_cast<IMObject*>(window)), 5, 5);
    window->Msg(WIN_SHOW, nullptr);
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    unsigned int result = RunWinApp();
    std::printf("ended %u\n", result);
    return static_cast<int>(result);
}
