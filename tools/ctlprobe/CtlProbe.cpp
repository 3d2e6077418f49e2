// ctlprobe: builds a window from a dialog description headless, prints its control tree, plays
// events at it and logs every notification its controls send.
//
//   ctlprobe [--style NAME] [--script FILE] [--png FILE] [MENU OPTIONS] DESCRIPTION [LINE ...]
//   ctlprobe --mnu=FILE
//   ctlprobe meta SLOT [ARG ...]
//
// The description file holds a WINDOW line and its controls (tools/ctlprobe/CtlDescription.h).
// The tree is printed once the window is laid out, one control a line in the order of the tree:
// "id typecode left,top,right,bottom". Each LINE argument, then each line of the script file,
// is one command of the headless event script (fwkw/win/EventScript.h: click x y, down x y,
// up x y, move x y, dclick x y, key CODE, sleep ms, dump, snap FILE.png ...). Every notification
// is logged as "id notification value": a button's state, a scroll bar's position, the length
// of an edit's text. --png saves the window's image at the end; --style names the user-interface
// style to paint with; the menu options are in tools/ctlprobe/MenuOptions.h. The meta form
// prints the properties of the service in a gp slot (tools/ctlprobe/MetaCommand.h).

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
#include "tools/ctlprobe/CtlDescription.h"
#include "tools/ctlprobe/MenuOptions.h"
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

unsigned IdOf(IControl* control)
{
    return control ? unsigned(control->Msg(DBOBJECT_GET_ID, nullptr)) : 0;
}

// The notification target of every control of the window.
class NotifyLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (!param)
            return 0;
        switch (msg) {
        case BTN_SELECT_CHANGE: {
            auto* n = static_cast<const MSGS_BtnNotify*>(param);
            std::printf("%u 0x%x %u\n", n->id, msg, unsigned(n->state));
            break;
        }
        case SB_CHANGE: {
            auto* n = static_cast<const MSGS_CtlNotify*>(param);
            double pos = 0;
            reinterpret_cast<IMObject*>(n->control)->Msg(SB_GET_POS, &pos);
            std::printf("%u 0x%x %g\n", n->id, msg, pos);
            break;
        }
        case BTN_DRAW_NOTIFY: return 0;  // every paint: not a change
        case ED_DELIM:
        case ED_TAB: {
            // An edit's record carries the control and its text, not an id: the text's length
            // stands in the value column.
            auto* n = static_cast<const MSGS_EdNotify*>(param);
            std::printf("%u 0x%x %zu\n", IdOf(n->edit), msg, n->text ? std::wcslen(n->text) : 0);
            break;
        }
        case ED_LOST_FOCUS: {
            auto* n = static_cast<const MSGS_EdLostFocus*>(param);
            std::printf("%u 0x%x 0\n", n->id, msg);
            break;
        }
        case CTL_TEXT_EDITED:  // the record is the editor itself
            std::printf("%u 0x%x 0\n", IdOf(static_cast<IControl*>(param)), msg);
            break;
        default: {
            auto* n = static_cast<const MSGS_CtlNotify*>(param);
            std::printf("%u 0x%x %u\n", n->id, msg, n->value);
            break;
        }
        }
        std::fflush(stdout);
        return 0;
    }
};

// The control tree under parent, children indented under their parent.
void Tree(IMObject* parent, int depth)
{
    auto* end = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(parent->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        auto* r = reinterpret_cast<const RECT*>(c->Msg(CTL_GET_RECT, nullptr));
        RECT rect = r ? *r : RECT {};
        std::printf("%*s%u 0x%x %d,%d,%d,%d\n", depth * 2, "", unsigned(c->Msg(DBOBJECT_GET_ID, nullptr)),
            unsigned(c->Msg(OBJ_TYPE_CODE, nullptr)), rect.left, rect.top, rect.right, rect.bottom);
        Tree(c, depth + 1);
    }
}

std::wstring Widen(const std::string& utf8)
{
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i++]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        wchar_t c = extra ? b & (0x3F >> extra) : b;
        for (int k = 0; k < extra && i < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        out.push_back(c);
    }
    return out;
}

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
    std::wstring wide = Widen(name);
    GPSend(GP_UISTYLE_MGR, UI_SELECT, wide.data());
    auto* now = reinterpret_cast<const wchar_t*>(GPSend(GP_UISTYLE_MGR, UI_GET_NAME));
    return now && wide == now;
}

int Usage()
{
    std::fprintf(stderr, "usage: ctlprobe [--style NAME] [--script FILE] [--png FILE] DESCRIPTION [LINE ...]\n"
                         "       ctlprobe meta SLOT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "meta") == 0)
        return RunMeta(argc, argv);
    std::string style, scriptFile, png, description;
    std::vector<std::string> lines;
    MenuOptions menus;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (menus.Take(i, argc, argv)) {
        } else if ((a == "--style" || a == "--script" || a == "--png") && i + 1 < argc) {
            (a == "--style" ? style : a == "--script" ? scriptFile : png) = argv[++i];
        } else if (description.empty()) {
            description = a;
        } else {
            lines.push_back(a);
        }
    }
    if (description.empty() && !menus.HasMenuFile())
        return Usage();
    std::string text, script;
    if (!description.empty() && !ReadFile(description.c_str(), text)) {
        std::fprintf(stderr, "ctlprobe: cannot read %s\n", description.c_str());
        return 1;
    }
    if (!scriptFile.empty() && !ReadFile(scriptFile.c_str(), script)) {
        std::fprintf(stderr, "ctlprobe: cannot read %s\n", scriptFile.c_str());
        return 1;
    }
    // The argument lines come first, then the file's.
    std::string fromArgs;
    for (const std::string& l : lines)
        fromArgs += l + "\n";
    script = fromArgs + script;

    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "ctlprobe: the window layer did not start (%u)\n", error);
        return 1;
    }
    LoadDefaultResources();
    menus.Start();
    if (description.empty()) {
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
        RunWinApp();
        return 0;
    }
    if (!style.empty() && !SelectStyle(style)) {
        std::fprintf(stderr, "ctlprobe: no style \"%s\"\n", style.c_str());
        return 1;
    }

    NotifyLog log;
    CtlDescription desc;
    IMObject* window = nullptr;
    desc.made = [&](IMObject* obj) {
        if (!window)
            window = obj;
        else
            obj->Msg(CTL_SET_NOTIFY, &log);
    };
    if (!desc.Build(Widen(text)) || !window || window->Msg(OBJ_TYPE_CODE, nullptr) != WINDOW_TYPE_CODE) {
        std::printf("ctlprobe: %s\n", desc.error.empty() ? "the description makes no window" : desc.error.c_str());
        return 1;
    }
    window->Msg(WIN_SET_TITLE, const_cast<wchar_t*>(L"ctlprobe"));
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    Tree(window, 0);
    std::fflush(stdout);

    int status = EventScript::Play(script, stdout);
    if (status == 0 && !png.empty()) {
        std::string snap = "snap " + png + "\n";
        status = EventScript::Play(snap, stdout);
    }
    std::fflush(stdout);
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return status;
}
