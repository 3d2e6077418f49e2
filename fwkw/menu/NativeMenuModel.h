#pragma once
// The application menu bar that a desktop with a global menu bar would show. Linux has none, so
// the bars are kept as a model that can be read back: one bar per menu set, built once from the
// set's item records and shared by every window that uses the set; a window's activation makes
// its bar the current one. The in-window CMenuBar is what users click; this model is what the
// platform layer would hand to a native menu bar.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MSGS_MenuTreeCB;

class NativeMenuModel {
public:
    // Command of an item that opens a sub-menu, and of the standard window menu's items.
    static constexpr uint32_t CMD_SUBMENU = 0x3f3f3f3f; // '????'
    static constexpr uint32_t CMD_MINIMIZE = 0x6d696e69; // 'mini'
    static constexpr uint32_t CMD_ZOOM = 0x7a6f6f6d; // 'zoom'
    static constexpr uint32_t CMD_FRONT = 0x62667274; // 'bfrt'
    // Menu ids: the help menu has its own, every other menu takes the next free one.
    static constexpr int32_t HELP_MENU_ID = 199;
    // At most this many distinct menu sets get a bar.
    static constexpr size_t MAX_BARS = 60;

    struct Item {
        std::wstring label;
        uint32_t command = 0;
        int submenu = -1; // index into Bar::menus, or -1
    };
    struct Menu {
        int32_t id = 0;
        std::wstring title;
        std::vector<Item> items;
    };
    struct Bar {
        uint32_t set = 0;
        std::vector<Menu> menus; // top menus and sub-menus
        std::vector<int> top; // indices of the top menus, left to right
        // The command of every record of the set when the bar was built: a set loaded again or
        // grown since is built again, so that every item keeps a command the bar knows.
        std::vector<uint32_t> recordCommands;
    };

    static NativeMenuModel& Instance();

    // Makes the bar of the set the current one, building it first when the set has none yet.
    // Null when the set has no items or the table is full.
    const Bar* Install(IMObject* window, uint32_t set);
    // One item reported by the menu manager's tree walk while a bar is being built.
    MRESULT OnTreeItem(const MSGS_MenuTreeCB* cb);
    // A command chosen in the current bar: the item of the bar's set with that command id plays
    // its script text. False when the command is not one of ours or no item has it.
    bool DoMenuCommand(uint32_t command) const;

    const Bar* Find(uint32_t set) const;
    const Bar* Current() const { return m_current; }
    // The first bar ever built.
    const Bar* Root() const { return m_root; }
    size_t Count() const { return m_bars.size(); }
    // Forgets every bar (tests, and a fresh start of the window layer).
    void Clear();

private:
    NativeMenuModel() = default;
    const Bar* Build(IMObject* window, uint32_t set, Bar* into);
    static bool Stale(const Bar& bar);
    int AddMenu(const wchar_t* title, int32_t id);
    void AppendWindowMenu();

    std::vector<std::unique_ptr<Bar>> m_bars;
    const Bar* m_current = nullptr;
    const Bar* m_root = nullptr;
    // While a bar is built: the bar, the menu that takes the items of each nesting level, and
    // the counters of menu ids and generated command ids.
    Bar* m_building = nullptr;
    std::vector<int> m_levels;
    int32_t m_nextMenuId = 1;
    uint32_t m_nextCommand = 0;
};
