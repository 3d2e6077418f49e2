#include "tools/ctlprobe/MenuOptions.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A text field: quoted, TAB written as \t so a line stays a line, "-" for null.
std::string Field(const wchar_t* text)
{
    if (!text)
        return "-";
    std::string out = "\"";
    for (char c : NarrowText(text)) {
        if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out + "\"";
}

std::wstring WidenLatin1(const std::string& s)
{
    std::wstring out;
    for (unsigned char c : s)
        out.push_back(wchar_t(c));
    return out;
}

// Prints each key the keystroke script player plays.
class KeyLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != SCRIPT_KEY)
            return 0;
        std::printf("key %u\n", unsigned(ParamValue(param)));
        std::fflush(stdout);
        return 0;
    }
};

// Stands in for the application: a right-button release over no control opens the pop-up menu.
class PopupApp : public IMObject {
public:
    PopupApp(unsigned set, unsigned menu) : m_set(set), m_menu(menu) {}
    MRESULT Msg(unsigned int msg, void* param) override
    {
        auto* pkt = static_cast<const MOUSEPKT*>(param);
        if (msg != CTL_MOUSE_EVENT || !pkt || pkt->event != MOUSE_RIGHT_UP || !pkt->window)
            return 0;
        MSGS_WinMgrPopup rec { pkt->window, pkt->x, pkt->y, reinterpret_cast<IMObject*>(uintptr_t(m_set)),
            reinterpret_cast<IMObject*>(uintptr_t(m_menu)) };
        GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
        return 0;
    }

private:
    unsigned m_set, m_menu;
};

void PrintMenuFile(const std::string& path, const std::string& text)
{
    // The set is the number that starts the file's first line.
    const std::string first = text.substr(0, text.find('\n'));
    const long set = std::strtol(first.c_str(), nullptr, 10);
    std::wstring name = WidenLatin1(path);
    MSGS_MenuLoadFile load { name.c_str(), MENU_LOAD_FLAG };
    const MRESULT result = GPSend(GP_MENU_MGR, MENU_LOAD_FILE, &load);
    auto* items = set > 0 && set < long(MENU_SETS)
        ? reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(uintptr_t(set))))
        : nullptr;
    for (const MENUITEM* item = items; item && item->menu != 0; ++item) {
        std::printf("menu %d %d %d %u 0x%X %s %s %s %s\n", item->menu, item->link, item->itemId, unsigned(item->flags),
            unsigned(item->key), Field(item->label).c_str(), Field(item->accel).c_str(),
            Field(item->imageName).c_str(), Field(item->command).c_str());
    }
    std::printf("result %d\n", int(result));
    std::fflush(stdout);
}

} // namespace

bool MenuOptions::Take(int& i, int argc, char** argv)
{
    const char* a = argv[i];
    if (std::strncmp(a, "--mnu=", 6) == 0) {
        m_mnu = a + 6;
        return !m_mnu.empty();
    }
    if (std::strcmp(a, "--popup") != 0 || i + 1 >= argc)
        return false;
    const char* value = argv[++i];
    char* end = nullptr;
    m_set = unsigned(std::strtoul(value, &end, 10));
    if (*end != ',')
        return false;
    m_menu = unsigned(std::strtoul(end + 1, &end, 10));
    m_popup = !*end;
    return m_popup;
}

void MenuOptions::Start(const std::string& menuText)
{
    // The key log lives until the program ends; the stand-in application is released at shutdown
    // with the application's slot.
    static KeyLog keys;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, &keys);
    if (!m_mnu.empty())
        PrintMenuFile(m_mnu, menuText);
    if (m_popup) {
        if (!GPObj(GP_APP))
            pgp[GP_APP] = new PopupApp(m_set, m_menu);
    }
}
