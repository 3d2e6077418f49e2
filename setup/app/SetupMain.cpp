// The installer's entry: the window layer, the application object, the event loop. The exit
// status tells a caller how the install ended: 0 finished, 1 failed or cancelled (2: a wrong
// command line).

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/win/EventScript.h"
#include "setup/app/CApplication.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

constexpr char kUsage[]
    = "usage: setup [FILE ...]\n"
      "Runs the install wizard on the package \"setup.dat\" that lies beside this program.\n"
      "It needs a display; FWK_BACKEND=headless with FWK_EVENT_SCRIPT=FILE runs it scripted.\n"
      "FILE arguments reach it as documents to open, which the installer leaves alone.\n"
      "Exit status: 0 installed, 1 failed or cancelled, 2 a wrong command line.\n";

} // namespace

int main(int argc, char** argv)
{
    // A file larger than the user's file-size limit must fail its write, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Arguments are documents to open: one that looks like an option is none the program knows.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "setup: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // Without a display the windows would be kept in memory, where no user can click them; a
    // headless run is asked for by naming the backend (tests and the demo's event scripts).
    if (!Set("FWK_BACKEND") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "setup: there is no display to show the installer on (DISPLAY is not set); "
                             "scripts/demo runs it under Xvfb\n");
        return 1;
    }
    GetGPAdr();
    InitGPPtrs();
    pgp[GP_WIN_APP_NAME] = const_cast<wchar_t*>(L"qolmwin");
    if (unsigned int error = InitWinApp(argc, argv, const_cast<wchar_t*>(L"qolmwin"))) {
        RunWinApp();
        return static_cast<int>(error & 0xFF) ? static_cast<int>(error & 0xFF) : 1;
    }
    CApplication* app = MakeApplication();
    if (!app)
        return 0;
    // An event script's snap never replaces the package the installer reads.
    if (!app->PackageFile().empty())
        EventScript::AddInput(SysText::ToOs(app->PackageFile().c_str()));
    if (unsigned int error = RunWinApp())
        return static_cast<int>(error & 0xFF) ? static_cast<int>(error & 0xFF) : 1;
    return CApplication::ExitStatus();
}
