// ctlprobe: builds a window from a dialog description headless, prints its control tree, plays
// events at it and logs every notification its controls send.
//
//   ctlprobe [--style NAME] [--script FILE] [--png FILE] DESCRIPTION [LINE ...]
//   ctlprobe [--style NAME] [--script FILE] [--png FILE] alert TITLE TEXT [PICTURE.png] [LINE ...]
//   ctlprobe [--script FILE] [--png FILE] filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]
//   ctlprobe [MENU OPTIONS] DESCRIPTION [LINE ...]    or    ctlprobe --mnu=FILE
//   ctlprobe meta SLOT [ARG ...]
//   ctlprobe clip
//
// The description file holds a WINDOW line and its controls, built through the control factory
// (tools/ctlprobe/CtlDescription.h), or a DIALOG or DIALOG2 header and its controls, opened as a
// dialog whose owner logs DLG_MODAL, DLG_INIT and DLG_END (tools/ctlprobe/DialogCommands.h); a
// description that does not build prints "build failed". The alert form shows an alert box.
// The tree is printed once the window is laid out, one control a line in the order of the tree:
// "id typecode left,top,right,bottom". Each LINE argument, then each line of the script file,
// is one command of the headless event script (fwkw/win/EventScript.h: click x y, down x y,
// up x y, move x y, dclick x y, key CODE, sleep ms, dump, snap FILE.png ...), of the item
// commands add, send and rows (tools/ctlprobe/ListCommands.h) or of the grid commands cell and
// cells (tools/ctlprobe/GridCommands.h). Every notification
// is logged as "id notification value": a button's state, a scroll bar's position, the length
// of an edit's text. --png saves the window's image at the end; --style names the user-interface
// style to paint with; the menu options are in tools/ctlprobe/MenuOptions.h. The meta form
// prints the properties of the service in a gp slot (tools/ctlprobe/MetaCommand.h); the clip form
// copies and pastes through the desktop's clipboard (tools/ctlprobe/ClipCommand.h).

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/EventScript.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/ctlprobe/AlertCommand.h"
#include "tools/ctlprobe/ClipCommand.h"
#include "tools/ctlprobe/CtlDescription.h"
#include "tools/ctlprobe/DialogCommands.h"
#include "tools/ctlprobe/FileCommands.h"
#include "tools/ctlprobe/GridCommands.h"
#include "tools/ctlprobe/ListCommands.h"
#include "tools/ctlprobe/MenuOptions.h"
#include "tools/ctlprobe/NotifyLog.h"
#include "tools/ctlprobe/ProbeOutput.h"
#include "tools/ctlprobe/MetaCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return bool(in);
}

// Selects the named style set; false when the style manager does not know it.
bool SelectStyle(const std::string& name)
{
    std::wstring wide = WidenText(name);
    GPSend(GP_UISTYLE_MGR, UI_SELECT, wide.data());
    auto* now = reinterpret_cast<const wchar_t*>(GPSend(GP_UISTYLE_MGR, UI_GET_NAME));
    return now && wide == now;
}

// The usage on standard error with status 2 for a wrong command line, or on standard output
// with status 0 when asked for.
int Usage(bool asked = false)
{
    std::fprintf(asked ? stdout : stderr, "usage: ctlprobe [--style NAME] [--script FILE] [--png FILE] DESCRIPTION [LINE ...]\n"
                         "       ctlprobe [--style NAME] [--script FILE] [--png FILE] alert TITLE TEXT [PICTURE.png] [LINE ...]\n"
                         "       ctlprobe [--script FILE] [--png FILE] filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]\n"
                         "       ctlprobe [--mnu=FILE] [--popup SET,MENU] ... DESCRIPTION [LINE ...]\n"
                         "       ctlprobe meta SLOT [ARG ...]\n"
                         "       ctlprobe clip\n"
                         "The description syntax and the commands: tools/README.md, \"ctlprobe\".\n");
    return asked ? 0 : 2;
}

} // namespace

// Shuts the window layer down as a program does, so that nothing made is left behind.
int Finish(int status)
{
    std::fflush(stdout);
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return status;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return Usage(true);
    if (argc > 1 && std::strcmp(argv[1], "meta") == 0)
        return RunMeta(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "clip") == 0)
        return RunClip(argc, argv);
    std::string style, scriptFile, png;
    std::vector<std::string> positional;
    MenuOptions menus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (menus.Take(i, argc, argv))
            continue;
        if ((a == "--style" || a == "--script" || a == "--png") && i + 1 < argc)
            (a == "--style" ? style : a == "--script" ? scriptFile : png) = argv[++i];
        else
            positional.push_back(a);
    }
    // alert TITLE TEXT [PICTURE] [LINE ...]: the picture is the argument that names a file.
    const bool alert = !positional.empty() && positional[0] == "alert";
    const bool filedlg = !positional.empty() && positional[0] == "filedlg";
    AlertArgs alertArgs;
    size_t firstLine = 1;
    if (alert) {
        if (positional.size() < 3)
            return Usage();
        alertArgs.title = WidenText(positional[1]);
        alertArgs.text = WidenText(positional[2]);
        firstLine = 3;
        if (positional.size() > 3 && positional[3].size() > 4
            && positional[3].compare(positional[3].size() - 4, 4, ".png") == 0) {
            alertArgs.picture = positional[3];
            firstLine = 4;
        }
    }
    if (filedlg)
        firstLine = positional.size();  // its arguments are its own (tools/ctlprobe/FileCommands.h)
    if (positional.empty() && !menus.HasMenuFile())
        return Usage();
    // An option the probe does not know, or one without its value.
    if (!positional.empty() && positional[0].starts_with('-'))
        return Usage();
    std::string text, script;
    if (!positional.empty() && !alert && !filedlg && !ReadFile(positional[0].c_str(), text)) {
        std::fprintf(stderr, "ctlprobe: cannot read %s\n", positional[0].c_str());
        return 1;
    }
    if (!scriptFile.empty() && !ReadFile(scriptFile.c_str(), script)) {
        std::fprintf(stderr, "ctlprobe: cannot read %s\n", scriptFile.c_str());
        return 1;
    }
    // The argument lines come first, then the file's.
    std::string fromArgs;
    for (size_t i = firstLine; i < positional.size(); ++i)
        fromArgs += positional[i] + "\n";
    script = fromArgs + script;

    // The alert form and the file-name dialog may run on the desktop when it is asked for;
    // all else is headless.
    const char* backend = std::getenv("FWK_BACKEND");
    const bool live = (alert || filedlg) && backend && std::strcmp(backend, "sdl") == 0;
    if (!live)
        setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "ctlprobe: the window layer did not start (%u)\n", error);
        return 1;
    }
    LoadDefaultResources();
    menus.Start();
    if (positional.empty())  // --mnu alone: the menu file is printed
        return Finish(0);
    if (!style.empty() && !SelectStyle(style)) {
        std::fprintf(stderr, "ctlprobe: no style \"%s\"\n", style.c_str());
        return Finish(1);
    }
    if (alert && live) {
        int status = RunAlert(alertArgs, script, png, true);
        std::fflush(stdout);
        return status;
    }
    if (alert)
        return Finish(RunAlert(alertArgs, script, png, false));
    if (filedlg) {
        const int status = FileCommands::RunFileDlg(positional, script, png);
        return platform::Headless() ? Finish(status) : status;
    }

    NotifyLog log;
    DialogLog owner;
    std::wstring wide = WidenText(text);
    IMObject* window = nullptr;
    if (IsDialogText(wide)) {
        window = OpenDialog(wide, owner);
    } else {
        CtlDescription desc;
        desc.made = [&](IMObject* obj) {
            if (!window)
                window = obj;
            else
                obj->Msg(CTL_SET_NOTIFY, &log);
        };
        if (!desc.Build(wide))
            window = nullptr;
        if (window && !desc.idClash.empty()) {
            std::fprintf(stderr, "ctlprobe: %s\n", desc.idClash.c_str());
            return Finish(1);
        }
    }
    if (!window) {
        std::printf("build failed\n");
        return Finish(1);
    }
    if (window->Msg(OBJ_TYPE_CODE, nullptr) != WINDOW_TYPE_CODE) {
        std::printf("ctlprobe: the description makes no window\n");
        return Finish(1);
    }
    if (!IsDialogText(wide)) {
        window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(L"ctlprobe"));
        window->Msg(WIN_CTRLS_CHANGED, nullptr);
    }
    PrintTree(window, 0);
    std::fflush(stdout);

    int status = FileCommands::Play(script, window, stdout);
    if (status == 0 && !png.empty()) {
        std::string snap = "snap " + png + "\n";
        status = EventScript::Play(snap, stdout);
    }
    return Finish(status);
}
