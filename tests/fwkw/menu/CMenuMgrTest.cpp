// The menu manager: menu files parsed into item records (fields, accelerators, icons), the
// faults a hostile or careless file must not cause, the tree walk, hot keys, inserted items and
// the built-in menu sets.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IScriptMgr.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "tests/support/RecordingObject.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

void LoadDefaultResources();

namespace {

std::wstring Text(const wchar_t* t)
{
    return t ? std::wstring(t) : L"-";
}

class CMenuMgrTest : public WinAppTest {
protected:
    MRESULT Load(const std::wstring& text) { return GPSend(GP_MENU_MGR, MENU_LOAD_TEXT, const_cast<wchar_t*>(text.c_str())); }
    // The records of a set up to the terminator.
    static std::vector<MENUITEM> Items(uint32_t set)
    {
        std::vector<MENUITEM> out;
        auto* item = reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(set)));
        for (; item && item->menu != 0; ++item)
            out.push_back(*item);
        return out;
    }
};

TEST_F(CMenuMgrTest, ParsesSeparatorsHeadersItemsAndArrows)
{
    ASSERT_EQ(Load(L"3 Test\r\n// comment\r\n\r\n2\r\n2,-1,1,Main...,main,\r\n2,0,0,Save\t^S,,|SAVE;\r\n"
                   L"2,0,0,< Unnest Layer,,|UNNEST;\r\n2,-4,0,> Nest,,CEN;^D;\r\n"),
        1);
    std::vector<MENUITEM> items = Items(3);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].menu, 2);  // a separator: every other field 0
    EXPECT_EQ(items[0].label, nullptr);
    EXPECT_EQ(items[0].command, nullptr);
    EXPECT_EQ(items[1].link, -1);
    EXPECT_EQ(items[1].itemId, 1);
    EXPECT_EQ(Text(items[1].label), L"Main...");
    EXPECT_EQ(Text(items[1].imageName), L"main");
    EXPECT_EQ(items[1].image, nullptr);
    EXPECT_EQ(Text(items[1].command), L"");  // reached, empty
    EXPECT_EQ(Text(items[2].label), L"Save");
    EXPECT_EQ(Text(items[2].accel), L"^S");
    EXPECT_EQ(items[2].key, 0x13u);
    EXPECT_EQ(items[2].flags, MENU_F_CONTROL);
    EXPECT_EQ(Text(items[3].label), L"\u2190 Unnest Layer");
    EXPECT_EQ(Text(items[4].label), L"\u2192 Nest");
    EXPECT_EQ(Text(items[4].command), L"CEN;^D;");  // commas and all to the line end
}

TEST_F(CMenuMgrTest, AcceleratorKeysAndModifiers)
{
    struct Case {
        const wchar_t* accel;
        uint32_t key;
        uint16_t flags;
    };
    const Case cases[] = { { L"F1", 0xF101, 0 }, { L"F10", 0xF10A, 0 }, { L"F12", 0xF10C, 0 }, { L"F5", 0xF105, 0 },
        { L"f", 0x46, 0 }, { L"^O", 15, 4 }, { L"CTRL+SHIFT+C", 0x43, 6 }, { L"alt+F4", 0xF104, 8 },
        { L"DEL", 'D', 0 } };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(L"4 Keys\n1,0,0,Item\t" + std::wstring(c.accel) + L",,X;\n"), 1);
        std::vector<MENUITEM> items = Items(4);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].key, c.key) << Text(c.accel);
        EXPECT_EQ(items[0].flags, c.flags) << Text(c.accel);
    }
}

TEST_F(CMenuMgrTest, ShortAndBadLinesFailTheLoadButTheRestLoads)
{
    struct Case {
        const wchar_t* text;
        MRESULT result;
        size_t count;  // records before the terminator
    };
    const Case cases[] = {
        { L"5 T\n2,0,0,Label,icon\n2,0,0,Next,,N;\n", 0, 2 },  // a short line is kept
        { L"5 T\nrubbish\n2,0,0,Next,,N;\n", 0, 1 },           // no number: skipped, not a terminator
        { L"5 T\n0,0,0,Zero,,Z;\n2,0,0,Next,,N;\n", 0, 1 },    // menu 0 would end the set
        { L"5 T\n2,0,0,Next,,N;\n2,0,0,Last,,L;", 1, 2 },      // a last line without its line end is kept
        { L"5 T\r2,5\r2,0,0,Next,,N;\r", 0, 2 },               // CR alone; "2,5" is short
        { L"5 T\n1,-2147483648,0,File,,\n2,0,0,Next,,N;\n", 0, 1 },  // no menu -link: refused
        { L"5 T\n1,-2147483647,0,File,,\n", 1, 1 },             // the lowest link there is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.text), c.result) << Text(c.text);
        EXPECT_EQ(Items(5).size(), c.count) << Text(c.text);
    }
}

TEST_F(CMenuMgrTest, ASetNumberOutOfRangeChangesNothing)
{
    ASSERT_EQ(Load(L"6 Kept\n1,0,0,A,,A;\n"), 1);
    for (const wchar_t* bad : { L"64 Too far\n1,0,0,B,,B;\n", L"0 None\n1,0,0,B,,B;\n", L"x\n1,0,0,B,,B;\n" }) {
        EXPECT_EQ(Load(bad), 0);
        ASSERT_EQ(Items(6).size(), 1u);
        EXPECT_EQ(Text(Items(6)[0].label), L"A");
    }
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(64)), 0);
}

TEST_F(CMenuMgrTest, TheCheckedFlagNeverDecidesWhatIsReleased)
{
    LoadDefaultResources();
    // "20" names a resource image, which stays the resource manager's; "close.bmp" is a pack
    // image that the set made and releases.
    ASSERT_EQ(Load(L"7 Icons\n1,0,5,Res,20,A;\n1,0,6,Pack,close.bmp,B;\n"), 1);
    std::vector<MENUITEM> items = Items(7);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_NE(items[0].image, nullptr);
    ASSERT_NE(items[1].image, nullptr);
    EXPECT_EQ(items[0].flags & MENU_F_CHECKED, 0);
    IImage* resource = items[0].image;
    const MRESULT before = resource->RefCount();
    // Checking the pack image and unchecking the resource image must neither leak the first nor
    // free the second when the set goes (the sanitizer build sees either).
    MSGS_MenuSetFlag check { 7, 6, MENU_F_CHECKED, 1 };
    GPSend(GP_MENU_MGR, MENU_SET_FLAG, &check);
    MSGS_MenuSetFlag uncheck { 7, 5, MENU_F_CHECKED, 0 };
    GPSend(GP_MENU_MGR, MENU_SET_FLAG, &uncheck);
    EXPECT_EQ(Items(7)[1].flags, MENU_F_CHECKED);
    ASSERT_EQ(Load(L"7 Again\n1,0,0,A,,A;\n"), 1);
    EXPECT_EQ(resource->RefCount(), before);
}

class TreeLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == MENU_TREE_CB) {
            auto* cb = static_cast<const MSGS_MenuTreeCB*>(param);
            seen.push_back(Text(cb->item->label) + L"@" + std::to_wstring(cb->depth));
        }
        return 0;
    }
    std::vector<std::wstring> seen;
};

TEST_F(CMenuMgrTest, TreeWalksDepthFirstLeavesHeadersOutAndStopsOnCycles)
{
    ASSERT_EQ(Load(L"8 Tree\n1,-2,0,File,,\n1,0,0,Run,,R;\n2,-1,1,Head,,\n2,0,0,Open,,O;\n2,-3,0,Sub,,\n3,0,0,Deep,,D;\n"), 1);
    TreeLog log;
    MSGS_MenuTree tree { &log, 8, 1, 0 };
    EXPECT_NE(GPSend(GP_MENU_MGR, MENU_TREE, &tree), 0);
    EXPECT_EQ(log.seen, (std::vector<std::wstring> { L"File@0", L"Open@1", L"Sub@1", L"Deep@2", L"Run@0" }));
    // Menu 1 opens menu 2, which opens menu 1 again: each is walked once on the way down.
    ASSERT_EQ(Load(L"9 Cycle\n1,-2,0,A,,\n2,-1,0,B,,\n"), 1);
    TreeLog cycle;
    MSGS_MenuTree walk { &cycle, 9, 1, 0 };
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_TREE, &walk), 0);  // no plain item
    EXPECT_EQ(cycle.seen, (std::vector<std::wstring> { L"A@0", L"B@1" }));
    // Twenty menus of ten items, each opening the next: without a bound, 10^16 reports.
    std::wstring fan = L"9 Fan\n";
    for (int m = 1; m <= 20; ++m)
        for (int i = 0; i < 10; ++i)
            fan += std::to_wstring(m) + L"," + std::to_wstring(-(m + 1)) + L",0,X,,\n";
    ASSERT_EQ(Load(fan), 1);
    TreeLog wide;
    MSGS_MenuTree all { &wide, 9, 1, 0 };
    GPSend(GP_MENU_MGR, MENU_TREE, &all);
    EXPECT_EQ(wide.seen.size(), MENU_MAX_TREE_REPORTS);
}

TEST_F(CMenuMgrTest, TreeKeepsFileOrderWhenMenusAreInterleaved)
{
    // The lines of menus 1, 2 and 3 mixed, and a header between them: each menu's items come
    // in the order of the file, whatever lines of other menus stand between them.
    ASSERT_EQ(Load(L"8 Mixed\n2,0,0,B1,,\n1,-3,0,A1,,\n3,0,0,C1,,\n1,-2,0,A2,,\n2,-1,1,Head,,\n"
                   L"3,0,0,C2,,\n2,0,0,B2,,\n1,0,0,A3,,\n"), 1);
    TreeLog log;
    MSGS_MenuTree tree { &log, 8, 1, 0 };
    EXPECT_NE(GPSend(GP_MENU_MGR, MENU_TREE, &tree), 0);
    EXPECT_EQ(log.seen, (std::vector<std::wstring> { L"A1@0", L"C1@1", L"C2@1", L"A2@0", L"B1@1",
                            L"B2@1", L"A3@0" }));
}

TEST_F(CMenuMgrTest, InsertedTopItemsOpenANewSubMenuAndAppendsNeverUnderflow)
{
    MENUITEM extra {};
    extra.menu = 1;
    extra.label = const_cast<wchar_t*>(L"Extra");
    // A bar of plain items only: the new item must not link to menu 1 itself.
    ASSERT_EQ(Load(L"10 Bar\n1,0,0,Run,,R;\n2,0,0,Other,,O;\n"), 1);
    MSGS_MenuItemIns ins { 10, &extra };
    const MRESULT menu = GPSend(GP_MENU_MGR, MENU_INS_ITEM, &ins);
    EXPECT_GE(menu, 2);
    std::vector<MENUITEM> items = Items(10);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Text(items[1].label), L"Extra");  // right after the menu-1 records
    EXPECT_EQ(items[1].link, -int32_t(menu));
    ASSERT_EQ(Load(L"10 Bar\n1,-3,0,File,,\n2,0,0,Other,,O;\n"), 1);
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_INS_ITEM, &ins), 4);
    // A set of the terminator alone takes an appended item first.
    ASSERT_EQ(Load(L"11 Empty\n"), 1);
    MSGS_MenuItemIns apnd { 11, &extra };
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_APND_ITEM, &apnd), 1);
    ASSERT_EQ(Items(11).size(), 1u);
    ASSERT_EQ(Load(L"11 Two\n1,0,0,A,,A;\n1,0,0,B,,B;\n"), 1);
    GPSend(GP_MENU_MGR, MENU_APND_ITEM, &apnd);
    items = Items(11);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Text(items[1].label), L"Extra");  // the set's last item stays last
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_APND_ITEM, MsgParam(0)), 0);
    // A link no menu number answers is refused, as the parser refuses it.
    extra.link = INT32_MIN;
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_APND_ITEM, &apnd), 0);
    EXPECT_EQ(Items(11).size(), 3u);
}

TEST_F(CMenuMgrTest, HotKeysPlayTheFirstMatchingCommand)
{
    RecordingObject player;
    IMObject* realPlayer = GPObj(GP_SCRIPT_PLAYER);
    pgp[GP_SCRIPT_PLAYER] = &player;
    ASSERT_EQ(Load(L"12 Keys\n1,0,0,Empty\tF2,,\n1,0,0,Save\tF3,,|SAVE;\n1,0,0,Shifted\tSHIFT+F4,,|S;\n"), 1);
    MSGS_MenuHotKey f3 { 12, 0xF103 }, f2 { 12, 0xF102 }, f4 { 12, 0xF104 };
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_CHK_HOT_KEY, &f3), 1);
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_CHK_HOT_KEY, &f2), 0);  // an empty command
    EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_CHK_HOT_KEY, &f4), 0);  // Shift is not down
    EXPECT_EQ(player.CountOf(SCRIPT_TEXT), 1u);
    pgp[GP_SCRIPT_PLAYER] = realPlayer;
}

TEST_F(CMenuMgrTest, TheBuiltInPackHoldsSetsOneTwoAndFive)
{
    LoadDefaultResources();
    auto top = [](uint32_t set) {
        size_t n = 0;
        for (const MENUITEM& item : Items(set))
            n += item.menu == MENU_TOP && item.itemId != MENU_ID_HEADER;
        return n;
    };
    EXPECT_EQ(top(1), 1u);
    EXPECT_EQ(top(5), 14u);
    EXPECT_FALSE(Items(2).empty());
    size_t circle = 0, frameIcons = 0;
    for (const MENUITEM& item : Items(5))
        circle += item.menu == 201;
    for (const MENUITEM& item : Items(1))
        frameIcons += item.menu == MENU_FRAME_ICONS && item.image != nullptr;
    EXPECT_EQ(circle, 17u);  // the centre and sixteen sectors
    EXPECT_EQ(frameIcons, 2u);
}

} // namespace
