// ctlprobe: builds a window from a dialog description headless, prints its control tree, plays
// events at it and logs every notification its controls send.
//
//   ctlprobe [--style NAME] [--script FILE] [--png FILE] DESCRIPTION [LINE ...]
//   ctlprobe [--style NAME] [--script FILE] [--png FILE] alert TITLE TEXT [PICTURE.png] [LINE ...]
//   ctlprobe [--script FILE] [--png FILE] filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]
//   ctlprobe [MENU OPTIONS] DESCRIPTION [LINE ...]    or    ctlprobe --mnu=FILE
//   ctlprobe meta SLOT [ARG ...]
//   ctlprobe clip
//   ctlprobe COMMAND --help   (the usage of alert, filedlg, meta or clip)
//
// The description file holds a WINDOW line and its controls, built through the control factory
// (tools/ctlprobe/CtlDescription.h), or a DIALOG or DIALOG2 header and its controls, opened as a
// dialog whose owner logs DLG_MODAL, DLG_INIT and DLG_END (tools/ctlprobe/DialogCommands.h); a
// description that does not build prints "build failed", with the line, keyword and field
// when a field did not scan (tools/ctlprobe/ProbeInput.h). The alert form shows an alert box.
// The tree is printed once the window is laid out, one control a line in the order of the tree:
// "id typecode left,top,right,bottom". Each LINE argument, then each line of the script file,
// is one command of the headless event script (fwkw/win/EventScript.h: click x y, down x y,
// up x y, move x y, dclick x y, key CODE, sleep ms, dump, snap FILE.png ...), of the item
// commands add, send and rows (tools/ctlprobe/ListCommands.h) or of the grid commands cell and
// cells (tools/ctlprobe/GridCommands.h). Every notification
// is logged as "id notification value": a button's state, a scroll bar's position, the length
// of an edit's text. --png saves the window's image at the end, as exactly the file named (a
// picture that cannot be written is one line on standard error); --style names the user-interface
// style to paint with; the menu options are in tools/ctlprobe/MenuOptions.h. The meta form
// prints the properties of the service in a gp slot (tools/ctlprobe/MetaCommand.h); the clip form
// copies and pastes through the desktop's clipboard (tools/ctlprobe/ClipCommand.h).

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"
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
#include "tools/ctlprobe/ProbeInput.h"
#include "tools/ctlprobe/ProbeOutput.h"
#include "tools/ctlprobe/RadioGroups.h"
#include "tools/ctlprobe/MetaCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The forms of the command line: the command word that selects a form ("" for the
// description form), and its usage.
struct Form {
    const char* command;
    const char* usage;
};
constexpr Form FORMS[] = {
    { "", "ctlprobe [--style NAME] [--script FILE] [--png FILE] DESCRIPTION [LINE ...]" },
    { "alert", "ctlprobe [--style NAME] [--script FILE] [--png FILE] alert TITLE TEXT [PICTURE.png] [LINE ...]" },
    { "filedlg", "ctlprobe [--script FILE] [--png FILE] filedlg TYPE START [LABEL PATTERN]... [-- LINE ...]" },
    { "", "ctlprobe [--mnu=FILE] [--popup SET,MENU] ... DESCRIPTION [LINE ...]" },
    { "meta", "ctlprobe meta SLOT [ARG ...]" },
    { "clip", "ctlprobe clip" },
};

// "COMMAND --help": that command's usage on standard output; false for no such command.
bool CommandHelp(const char* command)
{
    for (const Form& f : FORMS) {
        if (*f.command && std::strcmp(f.command, command) == 0) {
            std::printf("usage: %s\nThe description syntax and the commands: tools/README.md, \"ctlprobe\".\n", f.usage);
            return true;
        }
    }
    return false;
}

// The largest description or menu file read: the built-in dialogs take a few KiB, and the whole
// text is held several times over while it builds, so a huge file would only cost minutes and
// GiB before it failed.
constexpr uint64_t kMaxDescriptionBytes = 1 << 20;
// The largest event script read: a line a key or click, so 16 MiB is far beyond any session.
constexpr uint64_t kMaxScriptBytes = 16 << 20;

bool ReadFile(const std::string& path, std::string& out, uint64_t maxBytes = UINT64_MAX)
{
    std::string error;
    if (toolio::ReadInputFile(path, out, error, maxBytes))
        return true;
    std::fprintf(stderr, "ctlprobe: %s\n", error.c_str());
    return false;
}

bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Selects the named style set; false when the style manager does not know it, which then
// keeps the set it had.
bool SelectStyle(const std::string& name)
{
    auto* now = reinterpret_cast<const wchar_t*>(GPSend(GP_UISTYLE_MGR, UI_GET_NAME));
    std::wstring previous = now ? now : L"";
    std::wstring wide = WidenText(name);
    if (GPSend(GP_UISTYLE_MGR, UI_SELECT, wide.data()))
        return true;
    GPSend(GP_UISTYLE_MGR, UI_SELECT, previous.data());
    return false;
}

// The usage on standard error with status 2 for a wrong command line, or on standard output
// with status 0 when asked for.
int Usage(bool asked = false)
{
    std::FILE* out = asked ? stdout : stderr;
    const char* lead = "usage:";
    for (const Form& f : FORMS) {
        std::fprintf(out, "%s %s\n", lead, f.usage);
        lead = "      ";
    }
    std::fprintf(out, "ctlprobe COMMAND --help prints the usage of alert, filedlg, meta or clip.\n"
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
    if (argc == 3 && std::strcmp(argv[2], "--help") == 0 && CommandHelp(argv[1]))
        return 0;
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
    // Neither the picture saved at the end nor a snap line of the script may replace a file the
    // probe reads.
    std::vector<std::string> inputs { scriptFile, alertArgs.picture };
    if (!positional.empty() && !alert && !filedlg)
        inputs.push_back(positional[0]);
    if (menus.HasMenuFile())
        inputs.push_back(menus.MenuFile());
    for (const std::string& input : inputs) {
        if (input.empty())
            continue;
        EventScript::AddInput(input);
        if (!png.empty() && toolio::SameFile(png, input)) {
            std::fprintf(stderr, "ctlprobe: %s: is the input %s, which the picture would replace\n",
                toolio::Printable(png).c_str(), toolio::Printable(input).c_str());
            return 1;
        }
    }
    std::string text, script, menuText;
    if (!positional.empty() && !alert && !filedlg) {
        if (!ReadFile(positional[0], text, kMaxDescriptionBytes))
            return 1;
        if (Blank(text)) {
            std::fprintf(stderr, "ctlprobe: %s is empty: no description to build\n", positional[0].c_str());
            return 1;
        }
    }
    // The menu file is read here, before anything starts, so that one that cannot be read
    // (missing, a folder, a FIFO) or holds nothing fails with one line instead of a "result".
    if (menus.HasMenuFile()) {
        if (!ReadFile(menus.MenuFile(), menuText, kMaxDescriptionBytes))
            return 1;
        if (Blank(menuText)) {
            std::fprintf(stderr, "ctlprobe: %s is empty: no menu to load\n",
                toolio::Printable(menus.MenuFile()).c_str());
            return 1;
        }
    }
    if (!scriptFile.empty() && !ReadFile(scriptFile, script, kMaxScriptBytes))
        return 1;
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
    if (!menus.Start())
        return Finish(1);
    if (positional.empty())  // --mnu alone: the menu file is printed
        return Finish(0);
    if (!style.empty() && !SelectStyle(style)) {
        std::fprintf(stderr, "ctlprobe: no style \"%s\" (the styles: tools/README.md, \"ctlprobe\")\n", style.c_str());
        return Finish(2);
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
    const std::wstring original = wide;  // the dialog's build works on its text in place
    IMObject* window = nullptr;
    std::string idClash;
    CtlLineReader::ClearFailure();
    if (IsDialogText(wide)) {
        window = OpenDialog(wide, owner, idClash);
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
        idClash = desc.idClash;
    }
    if (!window) {
        std::printf("%s\n", BuildFailure(original).c_str());
        return Finish(1);
    }
    if (!idClash.empty()) {
        std::fprintf(stderr, "ctlprobe: %s\n", idClash.c_str());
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
    BindRadioGroups(window);
    PrintTree(window, 0);
    std::fflush(stdout);

    int status = FileCommands::Play(script, window, stdout);
    if (status == 0 && !png.empty())
        status = SavePicture(png);
    return Finish(status);
}
