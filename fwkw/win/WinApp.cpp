// The window layer's start and its event loop: InitWinApp makes the platform's windows, the
// system object and the window manager; RunWinApp runs the loop until quit and shuts down.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/win/CWinMgr.h"
#include "fwkw/win/EventScript.h"
#include "fwkw/doc/OpenDocuments.h"
#include "platform/FileChooser.h"
#include "platform/Window.h"

#include <cstdio>

namespace {

// The framework error code when no window backend can start (no display for SDL2, or an
// unknown FWK_BACKEND).
constexpr unsigned int ERROR_NO_WINDOWS = 0x5001;

} // namespace

unsigned int InitWinApp(int argc, char** argv, wchar_t*)
{
    GetGPAdr();
    // The loop of the backend must be the main loop before the system object makes its timers.
    // The display opens meanwhile: the program's objects, resources and first window are made
    // while SDL2 loads and the display answers (RunWinApp checks that it opened).
    if (!platform::Windows() && !platform::StartWindows(platform::DisplayWait::Later)) {
        std::fprintf(stderr, "No window backend could start.\n");
        return ERROR_NO_WINDOWS;
    }
    MakeCSystemMac(argc, argv);
    if (auto error = static_cast<unsigned int>(GPSend(GP_SYSTEM, SYSTEM_GET_ERROR)))
        return error;
    new CWinMgr;
    return 0;
}

unsigned int RunWinApp()
{
    auto error = static_cast<unsigned int>(GPSend(GP_SYSTEM, SYSTEM_GET_ERROR));
    if (!error && platform::Windows() && !platform::Windows()->DisplayOpen()) {
        std::fprintf(stderr, "No window backend could start.\n");
        error = ERROR_NO_WINDOWS;
    }
    if (!error && GPObj(GP_WINMGR)) {
        OpenDocuments::StartFromArguments();
        EventScript::StartFromEnvironment();
        // A quit ends the innermost run; runs that were nested end first.
        while (!CWinMgr::QuitRequested())
            platform::MainRunLoop().Run();
    }
    // A file dialog still open goes with the program, before the objects it would answer.
    platform::CloseFileChooser();
    GPSend(GP_SYSTEM, SYSTEM_SHUTDOWN);
    return error;
}
