// Both tree lists in a real headless window: levels and the closed first item, expander clicks,
// selection and its notifications, finding, deleting, renaming and tooltips, flat and tree rows,
// and an owner that lets the tree go while it is told.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/ITreeCtl.h"

#include <string>
#include <vector>

namespace {

// Keeps one number for each notification, taken from where that message carries it: the parameter
// itself, the click packet's event or the common packet's value.
class Recorder : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // Here the parameter is the tree's id and not a pointer, so this case must come before any
        // cast to a packet.
        if (msg == TREE_DROP_CLOSED)
            heard.push_back({ msg, static_cast<int64_t>(ParamValue(param)) });
        else if (msg == TREE_ITEM_CLICKED)
            heard.push_back({ msg, static_cast<MSGS_TreeClicked*>(param)->event });
        else if (param)
            heard.push_back({ msg, static_cast<MSGS_CtlNotify*>(param)->value });
        return 0;
    }
    std::vector<std::pair<unsigned int, int64_t>> heard;
};

} // namespace

// Runs each TEST_P once for each tree class, with the description keyword as the parameter.
// Second() picks the expected value where the two classes differ.
class TreeTest : public CtlTest, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    // Puts the tree at 10,10 with a size of 200 by 150 and sends its notifications to rec instead
    // of the fixture's log. Returns null when the window or the tree was not made, so callers
    // assert on it.
    IMObject* Make(const wchar_t* keyword)
    {
        w = Build(std::wstring(L"WINDOW,7,100,100,240,200,0\n{\nCONTAINER,1\n{\n") + keyword
            + L",5,PARENT,10,10,200,150,0\n}\n}\nEND\n");
        tree = w ? Find(w, 5) : nullptr;
        if (tree)
            tree->Msg(CTL_SET_NOTIFY, &rec);
        return tree;
    }
    bool Second() const { return std::wstring(GetParam()) == L"TREELIST2"; }
    void Add(const wchar_t* text, uint32_t level, bool open, uint32_t data = 0)
    {
        MSGS_TreeAddItem item { text, data, nullptr, level, uint8_t(open) };
        tree->Msg(TREE_ADD_ITEM, &item);
    }
    // The texts of the rows on screen, from top to bottom. It forces a repaint first, because the
    // rows are those of the last paint, then asks for row 0, 1, 2 and so on until the tree answers
    // 0. Items that are scrolled away or under a closed parent are absent.
    std::vector<std::wstring> Drawn()
    {
        tree->Msg(CTL_CHANGED, MsgParam(1));
        backend->PumpUntilIdle();
        std::vector<std::wstring> rows;
        for (MSGS_DrawnRow row { 0, 0, {}, nullptr, 0 }; tree->Msg(TREE_DRAWN_ROW, &row); ++row.n)
            rows.push_back(row.text);
        return rows;
    }
    // Call it after Drawn. For a row that was not drawn the answer is ignored and the rectangle
    // stays as initialised, all zero.
    MSGS_DrawnRow Row(uint32_t n)
    {
        MSGS_DrawnRow row { n, 0, {}, nullptr, 0 };
        tree->Msg(TREE_DRAWN_ROW, &row);
        return row;
    }
    // Where the expander of a level-0 row is for this class.
    int32_t ExpanderX() const { return Second() ? 10 + 14 : 10 + 30; }
    // Saves a picture to the directory in FWK_SNAP_DIR, or to the test's temporary directory when
    // that is not set.
    void Snap(const std::string& name)
    {
        backend->PumpUntilIdle();
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(w->PlatformId(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }

    CWindowMac* w = nullptr;
    IMObject* tree = nullptr;
    Recorder rec;
};

INSTANTIATE_TEST_SUITE_P(BothTrees, TreeTest, ::testing::Values(L"TREELIST", L"TREELIST2"));

TEST_P(TreeTest, LevelsWithTheFirstClosedShowTwoRowsAndTheExpanderOpensIt)
{
    ASSERT_TRUE(Make(GetParam()));
    Add(L"Root", 0, false);
    Add(L"Child a", 1, false);
    Add(L"Child b", 1, false);
    Add(L"Other", 0, false);
    EXPECT_EQ(Drawn(), (std::vector<std::wstring> { L"Root", L"Other" }));
    Snap(std::string(Second() ? "tree2" : "tree") + "-closed.png");
    // The click position comes from the drawn rectangle, so the test does not depend on the row
    // height.
    const int32_t y = (Row(0).rect.top + Row(0).rect.bottom) / 2;
    Play("click " + std::to_string(ExpanderX()) + " " + std::to_string(y) + "\n");
    EXPECT_EQ(Drawn(), (std::vector<std::wstring> { L"Root", L"Child a", L"Child b", L"Other" }));
    EXPECT_TRUE(rec.heard.empty()); // an expander click selects nothing
    // With Root open, no item is hidden and row numbers equal item numbers: row 2 is Child b,
    // reported as item 2.
    const int32_t y2 = (Row(2).rect.top + Row(2).rect.bottom) / 2;
    Play("click 150 " + std::to_string(y2) + "\n");
    ASSERT_EQ(rec.heard.size(), 1u);
    EXPECT_EQ(rec.heard[0], std::make_pair(TREE_SELECTED, int64_t(2)));
    EXPECT_EQ(tree->Msg(TREE_GET_SEL_ITEM_NR, nullptr), 2);
    Snap(std::string(Second() ? "tree2" : "tree") + "-open.png");
}

TEST_P(TreeTest, FindSelectAndReadItems)
{
    ASSERT_TRUE(Make(GetParam()));
    // TREELIST answers 0 for a miss, which is also the number of its first item. That is why the
    // successful search below looks for item 1.
    const MRESULT miss = Second() ? -1 : 0;
    EXPECT_EQ(tree->Msg(TREE_FIND_ITEM_NR, const_cast<wchar_t*>(L"x")), miss);
    Add(L"Alpha", 0, true, 10);
    Add(L"beta", 0, true, 20);
    // The search ignores case: BETA finds beta.
    EXPECT_EQ(tree->Msg(TREE_FIND_ITEM_NR, const_cast<wchar_t*>(L"BETA")), 1);
    EXPECT_EQ(tree->Msg(TREE_FIND_ITEM_NR, const_cast<wchar_t*>(L"gamma")), miss);
    EXPECT_EQ(tree->Msg(TREE_GET_ITEM_DATA, MsgParam(1)), 20);
    EXPECT_EQ(tree->Msg(TREE_GET_ITEM_DATA, MsgParam(2)), 0);
    EXPECT_EQ(tree->Msg(TREE_GET_ITEM_TEXT, MsgParam(2)), 0);
    // Item 7 does not exist among two. TREELIST2 then reports item 0 as selected, TREELIST none.
    tree->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(7));
    EXPECT_EQ(tree->Msg(TREE_GET_SEL_ITEM_NR, nullptr), Second() ? 0 : -1);
    tree->Msg(TREE_CLEAR, nullptr);
    EXPECT_TRUE(Drawn().empty());
    tree->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(0));
    EXPECT_EQ(tree->Msg(TREE_GET_SEL_ITEM_NR, nullptr), -1);
    // Selecting by message tells the owner nothing; the click in the test above does.
    EXPECT_TRUE(rec.heard.empty());
}

TEST_P(TreeTest, DestroyingTellsTheTargetOnlyWhenThereIsOne)
{
    // This tree has no target, so its release must cope with having nobody to tell. The second one
    // has a target and reports its id, 9, exactly once.
    IMObject* lone = Second() ? reinterpret_cast<IMObject*>(MakeTreeList2(nullptr, 9, nullptr))
                              : reinterpret_cast<IMObject*>(MakeTreeList(nullptr, 9, nullptr));
    lone->Release();
    IMObject* told = Second() ? reinterpret_cast<IMObject*>(MakeTreeList2(nullptr, 9, nullptr))
                              : reinterpret_cast<IMObject*>(MakeTreeList(nullptr, 9, nullptr));
    told->Msg(CTL_SET_NOTIFY, &rec);
    told->Release();
    EXPECT_EQ(rec.heard, (std::vector<std::pair<unsigned int, int64_t>> { { TREE_DROP_CLOSED, 9 } }));
}

TEST_P(TreeTest, WheelScrollsToTheLastItemsAndNoFurther)
{
    ASSERT_TRUE(Make(GetParam()));
    for (int i = 0; i < 40; ++i)
        Add((L"row " + std::to_wstring(i)).c_str(), 0, true);
    std::string script;
    // Sixty notches are more than the forty rows, so the scrolling has to stop by itself. Row 39
    // must be the last one drawn, and more than three rows must remain, so the list has not run on
    // past its end.
    for (int i = 0; i < 60; ++i)
        script += "wheel 50 50 -1\n";
    Play(script);
    std::vector<std::wstring> rows = Drawn();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), L"row 39");
    EXPECT_GT(rows.size(), 3u);
}

TEST_F(CtlTest, FlatTree2PaintsListRowsUntilALevelAboveZero)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,240,200,0\n{\nCONTAINER,1\n{\nTREELIST2,5,PARENT,10,10,200,150,0\n}\n}\nEND\n");
    IMObject* tree = w ? Find(w, 5) : nullptr;
    ASSERT_TRUE(tree);
    std::vector<uint32_t> flat, nested;
    // Paints two items and returns a strip of 50 pixels, x 10 to 59 at y 20, which crosses the
    // first row. Only the second item's level varies, so a change in the strip means that the
    // whole list switched its way of painting.
    auto textLeft = [&](const wchar_t* a, uint32_t level) {
        tree->Msg(TREE_CLEAR, nullptr);
        MSGS_TreeAddItem one { a, 0, nullptr, 0, 1 };
        tree->Msg(TREE_ADD_ITEM, &one);
        MSGS_TreeAddItem two { L"x", 0, nullptr, level, 1 };
        tree->Msg(TREE_ADD_ITEM, &two);
        tree->Msg(CTL_CHANGED, MsgParam(1));
        backend->PumpUntilIdle();
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), px, width, height);
        return std::vector<uint32_t>(px.begin() + 20 * width + 10, px.begin() + 20 * width + 60);
    };
    // Tree rows indent the text past the expander column; list rows do not.
    EXPECT_NE(textLeft(L"Item", 0), textLeft(L"Item", 1));
    // The same input twice gives the same strip, so the difference above comes from the level and
    // not from repainting.
    EXPECT_EQ(textLeft(L"Item", 0), textLeft(L"Item", 0));
}

TEST_F(CtlTest, Tree2DeleteRenameAndTooltipsKeepNumbersInRange)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,240,200,0\n{\nCONTAINER,1\n{\nTREELIST2,5,PARENT,10,10,200,150,0\n}\n}\nEND\n");
    IMObject* tree = w ? Find(w, 5) : nullptr;
    ASSERT_TRUE(tree);
    const wchar_t* texts[] = { L"Root", L"A", L"B", L"Next" };
    const uint32_t levels[] = { 0, 1, 1, 0 };
    for (int i = 0; i < 4; ++i) {
        // The data words are 0, 10, 20 and 30, and only Root is closed, which hides A and B.
        MSGS_TreeAddItem item { texts[i], uint32_t(i * 10), nullptr, levels[i], uint8_t(i != 0) };
        tree->Msg(TREE_ADD_ITEM, &item);
    }
    tree->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(3));
    // Deleting the closed parent shows its children again and keeps the selected item.
    tree->Msg(TREE_DEL_ITEM, MsgParam(0));
    // There is no item 9, so this must change nothing.
    tree->Msg(TREE_DEL_ITEM, MsgParam(9));
    tree->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    std::vector<std::wstring> rows;
    for (MSGS_DrawnRow row { 0, 0, {}, nullptr, 0 }; tree->Msg(TREE_DRAWN_ROW, &row); ++row.n)
        rows.push_back(row.text);
    EXPECT_EQ(rows, (std::vector<std::wstring> { L"A", L"B", L"Next" }));
    // Next was item 3 and moved up to 2 when Root went; the selection follows the item, not the
    // number. Its data word, 30, is found at 2 as well, while Root's 0 is no longer found.
    EXPECT_EQ(tree->Msg(TREE_GET_SEL_ITEM_NR, nullptr), 2);
    EXPECT_EQ(tree->Msg(TREE_FIND_DATA_NR, MsgParam(30)), 2);
    EXPECT_EQ(tree->Msg(TREE_FIND_DATA_NR, MsgParam(0)), -1);

    MSGS_TreeRenameItem rename { L"Renamed", 1 };
    tree->Msg(TREE_RENAME_ITEM, &rename);
    // A rename past the end must leave the items as they are.
    rename.item = 50;
    tree->Msg(TREE_RENAME_ITEM, &rename);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(tree->Msg(TREE_GET_ITEM_TEXT, MsgParam(1)))), L"Renamed");

    MSGS_TreeSetTooltip tip { 50, MakeStr(L"lost") }; // past the count: let go, not kept
    tree->Msg(TREE_SET_TOOLTIP, &tip);
    // The test does not release the string after handing it over: the tree takes the reference.
    MSGS_TreeSetTooltip kept { 0, MakeStr(L"first") };
    tree->Msg(TREE_SET_TOOLTIP, &kept);
    MSGS_CtlTooltip at { tree, 40, 20 };
    // The answer is a reference that the caller must release, hence the Ref. The point lies in the
    // first row, whose item has the tooltip.
    Ref<IMObject> shown(reinterpret_cast<IMObject*>(tree->Msg(CTL_TOOLTIP, &at)));
    EXPECT_TRUE(shown);
    EXPECT_EQ(tree->Msg(CTL_TOOLTIP, &at), 0); // the same item again
    // Storage that grows or is cleared leaves no stale item behind.
    for (int i = 0; i < 300; ++i) {
        MSGS_TreeAddItem more { L"more", 0, nullptr, 0, 1 };
        tree->Msg(TREE_ADD_ITEM, &more);
    }
    // After growing by 300 items, the tree is emptied while it may still remember the item last
    // pointed at. The leave event and the tooltip request that follow must not reach that item.
    tree->Msg(TREE_CLEAR, nullptr);
    MOUSEPKT leave {};
    leave.event = MOUSE_LEAVE;
    tree->Msg(CTL_MOUSE_EVENT, &leave);
    EXPECT_EQ(tree->Msg(CTL_TOOLTIP, &at), 0);
}

TEST_F(CtlTest, OwnerMayReleaseTheTreeWhileItIsTold)
{
    // An owner that lets the tree go from inside the tree's own notification. When Msg returns,
    // the tree's click handling is still running, so the tree must not touch freed members
    // afterwards.
    class Dropper : public IMObject {
    public:
        MRESULT Msg(unsigned int msg, void*) override
        {
            if (msg == TREE_SELECTED && tree) {
                // The order matters. The tree leaves the window's chain first, then loses its
                // target so that its end is not reported here, and the pointer is cleared before
                // Release so that a nested call finds null.
                tree->Msg(DBOBJECT_UNLINK, nullptr);
                tree->Msg(CTL_SET_NOTIFY, nullptr);
                std::exchange(tree, nullptr)->Release();
            }
            return 0;
        }
        IMObject* tree = nullptr;
    } dropper;
    CWindowMac* w = Build(L"WINDOW,7,100,100,240,200,0\n{\nCONTAINER,1\n{\nTREELIST2,5,PARENT,10,10,200,150,0\n}\n}\nEND\n");
    IMObject* tree = w ? Find(w, 5) : nullptr;
    ASSERT_TRUE(tree);
    MSGS_TreeAddItem item { L"only", 0, nullptr, 0, 1 };
    tree->Msg(TREE_ADD_ITEM, &item);
    tree->Msg(CTL_CHANGED, MsgParam(1));
    dropper.tree = tree;
    tree->Msg(CTL_SET_NOTIFY, &dropper);
    Play("click 100 20\n");
    // A null pointer proves that the click selected the item and the owner let the tree go during
    // the notification.
    EXPECT_EQ(dropper.tree, nullptr);
}
