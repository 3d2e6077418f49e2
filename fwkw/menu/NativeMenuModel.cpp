#include "fwkw/menu/NativeMenuModel.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkw/sdk/IMenuMgr.h"

#include <algorithm>
#include <cwctype>

namespace {

// The command ids the platform hands back for our items: 'M000' to 'M999' as 32-bit numbers.
constexpr uint32_t FIRST_OWN_COMMAND = 0x4d303030;
constexpr uint32_t LAST_OWN_COMMAND = 0x4d393939;

bool IsHelp(const wchar_t* title)
{
    const wchar_t* help = L"help";
    for (; *title && *help; ++title, ++help) {
        if (std::towlower(wint_t(*title)) != wint_t(*help))
            return false;
    }
    return !*title && !*help;
}

MENUITEM* SetItems(uint32_t set)
{
    return reinterpret_cast<MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(set)));
}

std::vector<uint32_t> CommandsOf(const MENUITEM* item)
{
    std::vector<uint32_t> commands;
    for (; item && item->menu != 0; ++item)
        commands.push_back(item->commandId);
    return commands;
}

// The number of the highest generated command the records already carry ('M' and three
// digits), so that a bar built again never hands out a command twice.
uint32_t LastCommandNumber(const MENUITEM* item)
{
    uint32_t last = 0;
    for (; item && item->menu != 0; ++item) {
        const uint32_t c = item->commandId;
        if (c < FIRST_OWN_COMMAND || c > LAST_OWN_COMMAND)
            continue;
        const uint32_t n
            = ((c >> 16) & 0xff) * 100 + ((c >> 8) & 0xff) * 10 + (c & 0xff) - '0' * 111;
        last = std::max(last, n);
    }
    return last;
}

} // namespace

NativeMenuModel& NativeMenuModel::Instance()
{
    static NativeMenuModel model;
    return model;
}

const NativeMenuModel::Bar* NativeMenuModel::Find(uint32_t set) const
{
    for (const auto& bar : m_bars) {
        if (bar->set == set)
            return bar.get();
    }
    return nullptr;
}

const NativeMenuModel::Bar* NativeMenuModel::Install(IMObject* window, uint32_t set)
{
    const Bar* bar = Find(set);
    if (!bar)
        bar = Build(window, set, nullptr);
    else if (Stale(*bar))
        bar = Build(window, set, const_cast<Bar*>(bar));
    if (bar)
        m_current = bar;
    return bar;
}

const NativeMenuModel::Bar* NativeMenuModel::Build(IMObject* window, uint32_t set, Bar* into)
{
    // A bar is built never for a set without items, so a set loaded later still gets its bar;
    // a build never starts inside another one. A bar built again keeps its place in the table.
    const MENUITEM* records = SetItems(set);
    if (m_building || !window || !records)
        return into;
    if (!into && m_bars.size() >= MAX_BARS) {
        SysLogW(L"Menu bar table full, no bar for a further menu set", nullptr);
        return nullptr;
    }
    auto bar = std::make_unique<Bar>();
    bar->set = set;
    m_building = bar.get();
    m_levels.clear();
    m_nextMenuId = 1;
    m_nextCommand = LastCommandNumber(records);
    // The tree walk reports to the window, which hands every item to OnTreeItem.
    MSGS_MenuTree tree { window, set, MENU_TOP, 0 };
    GPSend(GP_MENU_MGR, MENU_TREE, &tree);
    AppendWindowMenu();
    m_building = nullptr;
    bar->recordCommands = CommandsOf(records);
    if (into) {
        *into = std::move(*bar);
        return into;
    }
    m_bars.push_back(std::move(bar));
    if (!m_root)
        m_root = m_bars.back().get();
    return m_bars.back().get();
}

bool NativeMenuModel::Stale(const Bar& bar)
{
    return CommandsOf(SetItems(bar.set)) != bar.recordCommands;
}

int NativeMenuModel::AddMenu(const wchar_t* title, int32_t id)
{
    Menu menu;
    menu.id = id;
    menu.title = title;
    m_building->menus.push_back(std::move(menu));
    return int(m_building->menus.size() - 1);
}

MRESULT NativeMenuModel::OnTreeItem(const MSGS_MenuTreeCB* cb)
{
    if (!m_building || !cb || !cb->item)
        return 0;
    MENUITEM* item = cb->item;
    if (!item->label || !item->label[0])
        return 0;
    const uint32_t level = cb->depth;
    if (level == 0) {
        const int menu = AddMenu(item->label, IsHelp(item->label) ? HELP_MENU_ID : m_nextMenuId++);
        m_building->top.push_back(menu);
        m_levels.assign(1, menu);
        return 0;
    }
    // The walk reports a menu's items right after the item that opens it, so the menu of each
    // level is the one opened last at the level above.
    if (level > m_levels.size())
        return 0;
    m_levels.resize(level);
    Item entry;
    entry.label = item->label;
    if (item->link < 0) {
        const int sub = AddMenu(item->label, m_nextMenuId++);
        entry.command = CMD_SUBMENU;
        entry.submenu = sub;
        m_levels.push_back(sub);
    } else {
        if (!item->commandId) {
            MSGS_SvcGenId id { 'M', ++m_nextCommand };
            item->commandId = uint32_t(GPSend(GP_SERVICES, SVC_GEN_ID, &id));
        }
        entry.command = item->commandId;
    }
    m_building->menus[size_t(m_levels[level - 1])].items.push_back(std::move(entry));
    return 0;
}

void NativeMenuModel::AppendWindowMenu()
{
    const int menu = AddMenu(L"Window", m_nextMenuId++);
    m_building->menus[size_t(menu)].items = {
        { L"Minimize", CMD_MINIMIZE, -1 },
        { L"Zoom", CMD_ZOOM, -1 },
        { L"Bring All to Front", CMD_FRONT, -1 },
    };
    m_building->top.push_back(menu);
}

bool NativeMenuModel::DoMenuCommand(uint32_t command) const
{
    if (!m_current || command < FIRST_OWN_COMMAND || command > LAST_OWN_COMMAND)
        return false;
    for (const MENUITEM* item = SetItems(m_current->set); item && item->menu != 0; ++item) {
        if (item->commandId != command)
            continue;
        if (item->command && item->command[0])
            GPSend(GP_SCRIPT_PLAYER, SCRIPT_TEXT, item->command);
        return true;
    }
    return false;
}

void NativeMenuModel::Clear()
{
    m_bars.clear();
    m_current = nullptr;
    m_root = nullptr;
}
