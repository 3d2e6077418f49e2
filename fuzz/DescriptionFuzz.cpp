// Dialog description text (as wide text, see WideInput.h) through the control factory's builder
// in a headless window layer: a build that fails must leave no window behind; whatever builds
// is closed again.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IMakeMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <cstdlib>

namespace {

IMObject* FirstWindow()
{
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    auto* first = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr));
    return first != end ? first : nullptr;
}

int Windows()
{
    int n = 0;
    IMObject* list = GPObj(GP_LIST_CONTROLS);
    auto* end = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
        ++n;
    return n;
}

// Builds the input's description and closes whatever it opened.
void Build(const uint8_t* data, size_t size)
{
    std::wstring text = WideInput(data, size);
    MSGS_MakeBuild build { nullptr, text.c_str() };
    auto* made = reinterpret_cast<IMObject*>(GPSend(GP_CTL_FACTORY, MAKE_BUILD, &build));
    if (!made) {
        if (Windows() != 0)
            std::abort();
        return;
    }
    // A description may open further windows (a WINDOW or dialog line inside another): every
    // window goes, and with it what it holds; a control made under no window is released.
    const bool inWindow = made->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE || made->Msg(CTL_WINDOW, nullptr);
    if (!inWindow)
        made->Release();
    for (int n = Windows(); n > 0; --n)
        FirstWindow()->Msg(WIN_CLOSE, nullptr);
    if (Windows() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        // The framework logs every failed build on standard output; libFuzzer reports on
        // standard error.
        if (!std::freopen("/dev/null", "w", stdout))
            return false;
        setenv("FWK_BACKEND", "headless", 1);
        setenv("HOME", ScratchFolder("description").c_str(), 1);
        GetGPAdr();
        InitGPPtrs();
        static char name[] = "description_fuzz";
        static char* argv[] = { name, nullptr };
        if (InitWinApp(1, argv, nullptr))
            return false;
        LoadDefaultResources();
        return true;
    }();
    if (!ready || size > 16384)
        return 0;
    Build(data, size);
    // What the windows queued for the desktop (shown, moved, sized) is delivered now, as an
    // application's loop would between two dialogs; the windows are gone, so it is dropped. Left
    // queued, it grew with every input and made libFuzzer run each input twice to look for leaks.
    if (platform::HeadlessBackend* desktop = platform::Headless())
        desktop->PumpUntilIdle();
    return 0;
}
