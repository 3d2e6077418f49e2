// The list box in a real headless window: sorted and insertion order, duplicate texts, clicks
// and double clicks with their notifications, the scroll bar and the wheel, columns, the
// reorder drag, and what a copy of the items is.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/INameTree.h"
#include "fwkw/sdk/IListCtl.h"

#include <string>
#include <vector>

// Drives a list box through messages and scripted mouse input, then compares its answers, the rows
// it drew and the notifications in the log. Make comes first, since the other helpers use the
// window and list it stores. Drawn forces a repaint and reads back every row; DrawnRow only reads
// what the last paint left, so a paint has to come before it. Clicks are aimed with those
// rectangles.
class ListTest : public CtlTest {
protected:
    // A list box 200 x 120 at (10, 10) in a window 240 x 200.
    IMObject* Make()
    {
        w = Build(L"WINDOW,7,100,100,240,200,0\n{\nCONTAINER,1\n{\nLISTBOX,5,PARENT,10,10,210,130,0\n}\n}\nEND\n");
        list = w ? Find(w, 5) : nullptr;
        return list;
    }
    void Add(const std::wstring& text, uint32_t data)
    {
        // The item only points at the caller's text, which may be a temporary that is gone after
        // this call.
        MSGS_ListAddItem item { text.c_str(), data };
        list->Msg(LI_ADD_ITEM, &item);
    }
    void AddNumbered(int n)
    {
        // Starting at 100 keeps the numbers three digits long, so text order equals number order:
        // 30 items run from "item 100" to "item 129" in sorted lists too, with data words 0 to 29.
        for (int i = 0; i < n; ++i)
            Add(L"item " + std::to_wstring(100 + i), static_cast<uint32_t>(i));
    }
    std::wstring TextAt(uint32_t i)
    {
        auto* t = reinterpret_cast<const wchar_t*>(list->Msg(LI_GET_ITEM_TEXT, MsgParam(i)));
        // A wstring must not be built from a null pointer, so a missing item becomes a visible
        // text.
        return t ? t : L"(null)";
    }
    // The texts of the rows the last paint drew.
    std::vector<std::wstring> Drawn()
    {
        // The change only shows in the rows once the pump has let the paint run.
        list->Msg(CTL_CHANGED, MsgParam(1));
        backend->PumpUntilIdle();
        std::vector<std::wstring> rows;
        for (MSGS_DrawnRow row { 0, 0, {}, nullptr, 0 }; list->Msg(LI_DRAWN_ROW, &row); ++row.n)
            rows.push_back(row.text);
        return rows;
    }
    MSGS_DrawnRow DrawnRow(uint32_t n)
    {
        // The answer is not checked, so n has to be a row that the last paint drew.
        MSGS_DrawnRow row { n, 0, {}, nullptr, 0 };
        list->Msg(LI_DRAWN_ROW, &row);
        return row;
    }
    void Snap(const std::string& name)
    {
        backend->PumpUntilIdle();
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(w->PlatformId(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }

    CWindowMac* w = nullptr;
    IMObject* list = nullptr;
};

TEST_F(ListTest, SortedAndInsertionOrderWithDuplicateTexts)
{
    ASSERT_TRUE(Make());
    struct Case {
        bool sorted;
        std::vector<std::wstring> rows;
    } cases[] = {
        { true, { L"apple", L"Fig", L"pear" } },
        { false, { L"pear", L"apple", L"Fig" } },
    };
    // The sorted case runs first because nothing in the loop turns sorting on again after
    // LI_NO_SORT.
    for (const Case& c : cases) {
        list->Msg(LI_CLEAR_LIST, nullptr);
        if (!c.sorted)
            list->Msg(LI_NO_SORT, nullptr);
        Add(L"pear", 1);
        Add(L"apple", 2);
        // Sorted, Fig lands between apple and pear, so case is ignored; by plain character codes
        // the capital F would come first.
        Add(L"Fig", 3);
        Add(L"pear", 9); // the same text: one row, the new data word
        EXPECT_EQ(Drawn(), c.rows);
        const auto pear = list->Msg(LI_FIND_ITEM, const_cast<wchar_t*>(L"pear"));
        EXPECT_EQ(list->Msg(LI_GET_ITEM_DATA, MsgParam(static_cast<uintptr_t>(pear))), 9);
        // Data word 3 belongs to Fig, which is row 1 when sorted (apple, Fig, pear) and row 2 as
        // inserted (pear, apple, Fig).
        EXPECT_EQ(list->Msg(LI_FIND_DATA, MsgParam(3)), c.sorted ? 1 : 2);
        EXPECT_EQ(list->Msg(LI_FIND_ITEM, const_cast<wchar_t*>(L"plum")), -1);
        // The second pear added no row, so the indexes end at 2 and 3 has no text.
        EXPECT_EQ(TextAt(3), L"(null)");
    }
}

TEST_F(ListTest, CopyOfTheItemsBelongsToTheCaller)
{
    ASSERT_TRUE(Make());
    EXPECT_EQ(list->Msg(LI_COPY_LIST, nullptr), 0); // the sorted store is not handed out
    list->Msg(LI_NO_SORT, nullptr);
    Add(L"b", 1);
    Add(L"a", 2);
    Ref<IMObject> copy(reinterpret_cast<IMObject*>(list->Msg(LI_COPY_LIST, nullptr)));
    ASSERT_TRUE(copy);
    // The list is emptied before the copy is read, so the two names found below cannot come from
    // the list's own store.
    list->Msg(LI_CLEAR_LIST, nullptr);
    EXPECT_EQ(copy->Msg(NL_COUNT, nullptr), 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(copy->Msg(NL_IX_NAME, MsgParam(0)))), L"b");
}

TEST_F(ListTest, ClickDoubleClickAndAPressBelowTheItems)
{
    ASSERT_TRUE(Make());
    Add(L"a", 0);
    Add(L"b", 0);
    Add(L"c", 0);
    Drawn();
    // The distance between two tops is the full row step, including any gap between rows.
    const int32_t rowH = DrawnRow(1).rect.top - DrawnRow(0).rect.top;
    ASSERT_GT(rowH, 0);
    // Mouse positions count from the window, so the list's top of 10 is added to one and a half
    // rows.
    const int y1 = 10 + rowH + rowH / 2; // row 1
    Play("click 30 " + std::to_string(y1) + "\ndclick 30 " + std::to_string(y1) + "\nclick 30 "
        + std::to_string(y1) + "\nclick 30 120\n");
    using E = NotifyLog::Entry;
    EXPECT_EQ(log.entries, (std::vector<E> { { 5, LI_CLICKED, 1 }, { 5, LI_CLICKED, 1 }, { 5, LI_DOUBLE_CLICKED, 1 },
                               { 5, LI_CLICKED, 1 }, { 5, LI_CLICKED, 1 } }));
    // The last click, at y 120, hit no item and left row 1 selected.
    EXPECT_EQ(list->Msg(LI_GET_SEL_ITEM, nullptr), 1);
    // A selection set past the items is stored but not answered.
    list->Msg(LI_SET_SEL_ITEM, MsgParam(7));
    EXPECT_EQ(list->Msg(LI_GET_SEL_ITEM, nullptr), -1);
    MSGS_ListSetIcon icon { 3, 5 };
    EXPECT_EQ(list->Msg(LI_SET_ICON, &icon), 0);
    // 2 is the last index of three items, so this time the icon is accepted.
    icon.index = 2;
    EXPECT_EQ(list->Msg(LI_SET_ICON, &icon), 1);
}

TEST_F(ListTest, RowHeightIsKnownBeforeAnyPaint)
{
    // This list has no window and is never painted, so the row height cannot come from a paint.
    // The test releases it itself.
    IMObject* early = reinterpret_cast<IMObject*>(MakeListCtl(nullptr, 3, nullptr));
    MOUSEPKT pkt {};
    pkt.event = MOUSE_LEFT_DOWN;
    pkt.x = 5;
    pkt.y = 5000;
    early->Msg(CTL_SHOW, MsgParam(1));
    early->Msg(CTL_MOUSE_EVENT, &pkt); // divides by the row height
    EXPECT_EQ(early->Msg(LI_GET_SEL_ITEM, nullptr), -1);
    early->Release();
}

TEST_F(ListTest, WheelAndScrollBarStopAtTheLastItems)
{
    ASSERT_TRUE(Make());
    AddNumbered(30);
    std::vector<std::wstring> rows = Drawn();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), L"item 100");
    std::string script;
    // 40 steps are more than 30 items need, so the surplus has to be stopped at the end.
    for (int i = 0; i < 40; ++i)
        script += "wheel 50 50 -1\n";
    Play(script);
    rows = Drawn();
    EXPECT_EQ(rows.back(), L"item 129");
    // Several rows must remain in view: the list stops with a filled page, not with the last item
    // alone at the top.
    EXPECT_GE(rows.size(), 5u);
    // The bar at its end shows the same.
    IMObject* bar = Find(w, 6);
    ASSERT_TRUE(bar);
    // A position far past any range here, which the bar has to bring back to its end.
    double pos = 1e6;
    bar->Msg(SB_SET_POS, &pos);
    // The list is told by hand to take over the position just set in the bar.
    list->Msg(SB_CHANGE, nullptr);
    EXPECT_EQ(Drawn(), rows);
    Play("wheel 50 50 3\n");
    // A drawn row's n counts from the top of the view, its index from the start of the list; after
    // scrolling the two differ, and the index must still lead to the text drawn.
    EXPECT_EQ(Drawn().front(), TextAt(static_cast<uint32_t>(DrawnRow(0).index)));
    Snap("list-scrolled.png");
}

TEST_F(ListTest, ColumnsPickTheItemDrawnUnderTheClickAndScrollToTheLastColumn)
{
    ASSERT_TRUE(Make());
    AddNumbered(30);
    list->Msg(LI_SET_COLUMN_WIDTH, MsgParam(60));
    Drawn();
    // Every drawn row is hit where it is drawn.
    for (uint32_t n = 0; n < 12; n += 5) {
        MSGS_DrawnRow row = DrawnRow(n);
        // Cleared each time, so that the single entry expected belongs to this click.
        log.entries.clear();
        Play("click " + std::to_string(row.rect.left + 5) + " " + std::to_string(row.rect.top + 5) + "\n");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].value, row.index) << n;
    }
    std::string script;
    for (int i = 0; i < 20; ++i)
        script += "wheel 50 50 -1\n";
    Play(script);
    std::vector<std::wstring> rows = Drawn();
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"item 129"), rows.end());
    // The rows leave the bottom bar its room.
    IMObject* bar = Find(w, 6);
    ASSERT_TRUE(bar);
    for (uint32_t n = 0; n < rows.size(); ++n)
        EXPECT_LT(DrawnRow(n).rect.bottom, Rect(bar).top);
    // Wider than tall: with columns the bar lies along the bottom.
    EXPECT_GT(Rect(bar).right - Rect(bar).left, Rect(bar).bottom - Rect(bar).top);
    Snap("list-columns.png");
    // A negative width is one column again.
    list->Msg(LI_SET_COLUMN_WIDTH, MsgParam(static_cast<uintptr_t>(-5)));
    rows = Drawn();
    // Equal left edges mean the second row is below the first, not in a column beside it.
    EXPECT_EQ(DrawnRow(1).rect.left, DrawnRow(0).rect.left);
}

TEST_F(ListTest, CapturedPointerAboveOrLeftNamesNoItem)
{
    ASSERT_TRUE(Make());
    AddNumbered(3);
    Drawn();
    // The list starts at 10,10, so y 2 is above it and x 2 is left of it. The press selects item
    // 0, and neither the moves nor the release outside may change that.
    Play("down 30 20\nmove 30 2\nmove 2 20\nup 2 2\n");
    EXPECT_EQ(list->Msg(LI_GET_SEL_ITEM, nullptr), 0);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].value, 0);
}

TEST_F(ListTest, ReorderDragMovesTheItemInInsertionOrder)
{
    ASSERT_TRUE(Make());
    list->Msg(LI_NO_SORT, nullptr);
    list->Msg(LI_SET_FLAG, nullptr);
    AddNumbered(4);
    Drawn();
    // Both rectangles are taken before the drag, while they still describe the last paint.
    const RECT r0 = DrawnRow(0).rect, r2 = DrawnRow(2).rect;
    Play("down 30 " + std::to_string(r0.top + 5) + "\nmove 30 " + std::to_string(r2.top + 5) + "\nup 30 "
        + std::to_string(r2.top + 5) + "\n");
    // Item 100 leaves row 0, 101 and 102 move up one, and it lands at index 2, with the selection
    // following it.
    EXPECT_EQ(Drawn(), (std::vector<std::wstring> { L"item 101", L"item 102", L"item 100", L"item 103" }));
    EXPECT_EQ(list->Msg(LI_GET_SEL_ITEM, nullptr), 2);
}

TEST_F(ListTest, OwnerMayReleaseTheListWhileItIsTold)
{
    // The owner drops the list on the click it is told about.
    class Dropper : public IMObject {
    public:
        MRESULT Msg(unsigned int msg, void*) override
        {
            if (msg == LI_CLICKED && list) {
                list->Msg(DBOBJECT_UNLINK, nullptr);
                // The pointer is cleared before the release, so the owner holds no stale pointer
                // while the list goes away.
                std::exchange(list, nullptr)->Release();
            }
            return 0;
        }
        IMObject* list = nullptr;
    } dropper;
    ASSERT_TRUE(Make());
    AddNumbered(2);
    Drawn();
    dropper.list = list;
    list->Msg(CTL_SET_NOTIFY, &dropper);
    MOUSEPKT pkt {};
    // A release without a press before it is enough to bring LI_CLICKED.
    pkt.event = MOUSE_LEFT_UP;
    // The owner lets go of the list inside this call, so the fixture's own list pointer must not
    // be used afterwards.
    list->Msg(CTL_MOUSE_EVENT, &pkt);
    EXPECT_EQ(dropper.list, nullptr);
}
