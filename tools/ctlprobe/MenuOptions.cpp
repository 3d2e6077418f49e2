#include "tools/ctlprobe/MenuOptions.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "tools/common/Printable.h"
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

// The set a menu file's first line names, read as the menu manager reads it: its text decoded
// by the services toolbox and the number at its start scanned. -1 when the text does not decode,
// 0 when the first line does not start with a number.
int32_t MenuSetOf(const std::wstring& name)
{
    Ref<IStr> text(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(name.c_str()))));
    if (!text)
        return -1;
    const auto* cursor = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
    int32_t set = 0;
    MSGS_SvcScanInt scan { &cursor, &set, nullptr };
    return cursor && GPSend(GP_SERVICES, SVC_SCAN_INT, &scan) ? set : 0;
}

// Prints the records of the menu file's set and the load's result; false, with one line on
// standard error, for a file that is not a menu file or does not load.
bool PrintMenuFile(const std::string& path)
{
    const std::wstring name = SysText::FromOs(path);
    const int32_t set = MenuSetOf(name);
    auto refuse = [&](const char* why) {
        std::fprintf(stderr, "ctlprobe: %s: %s\n", toolio::Printable(path).c_str(), why);
        return false;
    };
    if (set < 0)
        return refuse("does not load: its text does not decode");
    if (set < 1 || set >= int32_t(MENU_SETS))
        return refuse("not a menu file: its first line does not start with a set number from 1 to 63");
    MSGS_MenuLoadFile load { name.c_str(), MENU_LOAD_FLAG };
    const MRESULT result = GPSend(GP_MENU_MGR, MENU_LOAD_FILE, &load);
    auto* items = reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(uintptr_t(set))));
    // A load that stopped short still gives the records it read; one that gave none read no menu.
    if (!result && (!items || items->menu == 0))
        return refuse("not a menu file: no line of it is a menu item");
    for (const MENUITEM* item = items; item && item->menu != 0; ++item) {
        std::printf("menu %d %d %d %u 0x%X %s %s %s %s\n", item->menu, item->link, item->itemId, unsigned(item->flags),
            unsigned(item->key), Field(item->label).c_str(), Field(item->accel).c_str(),
            Field(item->imageName).c_str(), Field(item->command).c_str());
    }
    std::printf("result %d\n", int(result));
    std::fflush(stdout);
    return true;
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

bool MenuOptions::Start()
{
    // The key log lives until the program ends; the stand-in application is released at shutdown
    // with the application's slot.
    static KeyLog keys;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, &keys);
    if (!m_mnu.empty() && !PrintMenuFile(m_mnu))
        return false;
    if (m_popup) {
        if (!GPObj(GP_APP))
            pgp[GP_APP] = new PopupApp(m_set, m_menu);
    }
    return true;
}
