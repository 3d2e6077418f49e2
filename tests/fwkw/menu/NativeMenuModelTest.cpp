// The menu model that stands in for the desktop's application menu bar: one bar per menu set
// built from the set's records (top menus, sub-menus, generated command ids kept in the records,
// the standard window menu), installed by a window's activation, and a chosen command played.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IScriptMgr.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/menu/NativeMenuModel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Cmd(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16
        | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

// File (with a separator, a header and a Recent sub-menu), help and a bar item without a menu.
constexpr const wchar_t* MODEL_SET
    = L"12 Model\n1,-2,0,File,,\n1,-4,0,help,,\n1,0,0,Run,,R;\n"
      L"2,-1,1,Head,,\n2,0,0,Open,,O;\n2\n2,-3,0,Recent,,\n3,0,0,One,,1;\n"
      L"2,0,0,Save\t^S,,S;\n4,0,0,About,,AB;\n";

class KeyLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SCRIPT_KEY)
            keys += wchar_t(ParamValue(param));
        return 0;
    }
    std::wstring keys;
};

class NativeMenuModelTest : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        model().Clear();
    }
    void TearDown() override
    {
        model().Clear();
        WinAppTest::TearDown();
    }
    static NativeMenuModel& model() { return NativeMenuModel::Instance(); }
    static void Load(const std::wstring& text)
    {
        ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(text.c_str())), 1);
    }
    static std::vector<std::wstring> Titles(const NativeMenuModel::Bar& bar)
    {
        std::vector<std::wstring> titles;
        for (int m : bar.top)
            titles.push_back(bar.menus[size_t(m)].title);
        return titles;
    }
    static const MENUITEM* Record(uint32_t set, const wchar_t* label)
    {
        auto* item
            = reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(set)));
        for (; item && item->menu != 0; ++item) {
            if (item->label && std::wstring(item->label) == label)
                return item;
        }
        return nullptr;
    }
};

TEST_F(NativeMenuModelTest, TheBarHoldsTopMenusSubMenusGeneratedCommandsAndTheWindowMenu)
{
    Load(MODEL_SET);
    CWindowMac* w = Open();
    w->Msg(WIN_USE_MENU, MsgParam(12));
    const NativeMenuModel::Bar* bar = model().Current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->set, 12u);
    EXPECT_EQ(Titles(*bar), (std::vector<std::wstring> { L"File", L"help", L"Run", L"Window" }));
    const NativeMenuModel::Menu& file = bar->menus[size_t(bar->top[0])];
    EXPECT_EQ(
        bar->menus[size_t(bar->top[1])].id, NativeMenuModel::HELP_MENU_ID); // "help" in any case
    EXPECT_NE(file.id, NativeMenuModel::HELP_MENU_ID);
    EXPECT_TRUE(bar->menus[size_t(bar->top[2])].items.empty());
    // The header and the separator are left out; items are numbered in the order of the walk.
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].label, L"Open");
    EXPECT_EQ(file.items[0].command, Cmd("M001"));
    EXPECT_EQ(file.items[1].label, L"Recent");
    EXPECT_EQ(file.items[1].command, NativeMenuModel::CMD_SUBMENU);
    ASSERT_GE(file.items[1].submenu, 0);
    const NativeMenuModel::Menu& recent = bar->menus[size_t(file.items[1].submenu)];
    ASSERT_EQ(recent.items.size(), 1u);
    EXPECT_EQ(recent.items[0].label, L"One");
    EXPECT_EQ(recent.items[0].command, Cmd("M002"));
    EXPECT_EQ(file.items[2].command, Cmd("M003"));
    EXPECT_EQ(bar->menus[size_t(bar->top[1])].items.at(0).command, Cmd("M004"));
    const NativeMenuModel::Menu& window = bar->menus[size_t(bar->top.back())];
    ASSERT_EQ(window.items.size(), 3u);
    EXPECT_EQ(window.items[0].command, NativeMenuModel::CMD_MINIMIZE);
    // The ids are kept in the item records, where a chosen command is looked up.
    ASSERT_NE(Record(12, L"Save"), nullptr);
    EXPECT_EQ(Record(12, L"Save")->commandId, Cmd("M003"));
    EXPECT_EQ(Record(12, L"Recent")->commandId, 0u);
    w->Release();
}

TEST_F(NativeMenuModelTest, ActivationInstallsTheWindowsBarAndAChosenCommandPlaysItsText)
{
    Load(MODEL_SET);
    Load(L"13 Other\n1,-2,0,Edit,,\n2,0,0,Cut,,X;\n");
    KeyLog keys;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, &keys);
    CWindowMac* a = Open();
    CWindowMac* b = Open();
    a->Msg(WIN_USE_MENU, MsgParam(12));
    b->Msg(WIN_USE_MENU, MsgParam(13));
    EXPECT_EQ(model().Current()->set, 13u);
    EXPECT_EQ(model().Root()->set, 12u);
    Inject(a, platform::MakeEvent(platform::EventKind::Activate, 0));
    EXPECT_EQ(model().Current(), model().Find(12));
    EXPECT_EQ(model().Count(), 2u); // installed from the table, not built again
    EXPECT_TRUE(model().DoMenuCommand(Cmd("M004")));
    backend->PumpUntilIdle();
    EXPECT_EQ(keys.keys, L"AB\r");
    // A command of another set's bar, of the window menu, or none at all plays nothing.
    keys.keys.clear();
    EXPECT_FALSE(model().DoMenuCommand(Cmd("M009")));
    EXPECT_FALSE(model().DoMenuCommand(NativeMenuModel::CMD_ZOOM));
    backend->PumpUntilIdle();
    EXPECT_EQ(keys.keys, L"");
    Inject(b, platform::MakeEvent(platform::EventKind::Activate, 0));
    EXPECT_TRUE(model().DoMenuCommand(Cmd("M001")));
    backend->PumpUntilIdle();
    EXPECT_EQ(keys.keys, L"X\r");
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, nullptr);
    a->Release();
    b->Release();
}

TEST_F(NativeMenuModelTest, ASetLoadedAgainOrGrownIsBuiltAgainWithoutReusingACommand)
{
    Load(MODEL_SET);
    KeyLog keys;
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, &keys);
    CWindowMac* w = Open();
    w->Msg(WIN_USE_MENU, MsgParam(12));
    // Loaded again, the records carry no commands: the next activation gives them new ones.
    Load(MODEL_SET);
    Inject(w, platform::MakeEvent(platform::EventKind::Activate, 0));
    EXPECT_EQ(model().Count(), 1u);
    EXPECT_EQ(Record(12, L"Open")->commandId, Cmd("M001"));
    EXPECT_TRUE(model().DoMenuCommand(Cmd("M001")));
    backend->PumpUntilIdle();
    EXPECT_EQ(keys.keys, L"O\r");
    // An item added to File keeps the others' commands and takes a fresh one.
    wchar_t label[] = L"Close", command[] = L"C;";
    MENUITEM extra {};
    extra.menu = 2;
    extra.label = label;
    extra.command = command;
    MSGS_MenuItemIns apnd { 12, &extra };
    ASSERT_EQ(GPSend(GP_MENU_MGR, MENU_APND_ITEM, &apnd), 1);
    Inject(w, platform::MakeEvent(platform::EventKind::Activate, 0));
    EXPECT_EQ(Record(12, L"Open")->commandId, Cmd("M001"));
    EXPECT_EQ(Record(12, L"Close")->commandId, Cmd("M005"));
    const NativeMenuModel::Menu& file = model().Current()->menus[size_t(model().Current()->top[0])];
    EXPECT_EQ(file.items.size(), 4u);
    GPSend(GP_SCRIPT_PLAYER, SCRIPT_SET_TARGET, nullptr);
    w->Release();
}

TEST_F(NativeMenuModelTest, WindowsWithoutASetOrWithAnEmptySetInstallNothingAndTheTableStopsAtSixty)
{
    CWindowMac* w = Open();
    Inject(w, platform::MakeEvent(platform::EventKind::Activate, 0));
    w->Msg(WIN_USE_MENU, MsgParam(40)); // not loaded: no bar, so a later load still gets one
    EXPECT_EQ(model().Current(), nullptr);
    EXPECT_EQ(model().Count(), 0u);
    for (int set = 1; set <= 61; ++set) {
        Load(std::to_wstring(set) + L" S\n1,-2,0,M,,\n2,0,0,I,,I;\n");
        w->Msg(WIN_USE_MENU, MsgParam(uintptr_t(set)));
    }
    EXPECT_EQ(model().Count(), NativeMenuModel::MAX_BARS);
    EXPECT_EQ(model().Find(61), nullptr);
    EXPECT_EQ(model().Current()->set, 60u); // the last bar that could be built stays
    w->Release();
}

} // namespace
