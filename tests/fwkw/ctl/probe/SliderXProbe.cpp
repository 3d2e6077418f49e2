// A windowed program for the slider test under a real X server: a window titled "sliderprobe"
// at 200,150 with a horizontal slider (range 100, position 0) whose thumb centre lies at 201,23
// of the content. It prints every notification with the position, "released P" at the end of a
// drag, and quits after the release. Run with FWK_BACKEND=sdl under Xvfb and drive it with
// xdotool (tests/fwkw/ctl/probe/xvfb.sh).

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/sdk/ISlider.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "tools/ctlprobe/CtlDescription.h"

#include <cstdio>

namespace {

class SliderReport : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if ((msg != SL_TRACK && msg != SL_RELEASE) || !param)
            return 0;
        auto* n = static_cast<const MSGS_CtlNotify*>(param);
        const auto pos = unsigned(reinterpret_cast<IMObject*>(n->control)->Msg(SL_GET_POS, nullptr));
        std::printf("%s %u\n", msg == SL_TRACK ? "track" : "released", pos);
        std::fflush(stdout);
        if (msg == SL_RELEASE)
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
    SliderReport report;
    CtlDescription desc;
    IMObject* window = nullptr;
    desc.made = [&](IMObject* obj) {
        if (!window)
            window = obj;
        else if (obj->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_SLIDER)
            obj->Msg(CTL_SET_NOTIFY, &report);
    };
    if (!desc.Build(L"WINDOW,7,200,150,240,60,0\n{\nCONTAINER,1\n{\n"
                    L"SLIDER,710,PARENT,10,10,200,26,0,100,0\n}\n}\nEND\n")
        || !window) {
        std::printf("no window: %s\n", desc.error.c_str());
        return 1;
    }
    window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(L"sliderprobe"));
    window->Msg(WIN_SET_QUIT_ON_CLOSE, nullptr);
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    window->Msg(WIN_SHOW, nullptr);
    unsigned int result = RunWinApp();
    std::printf("ended %u\n", result);
    return static_cast<int>(result);
}
