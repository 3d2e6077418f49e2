// The property sheet in a headless window with three test pages: which page the keeper's answer
// shows first, deleting shown and hidden pages, the divider's limits, and every page released
// exactly once whatever state the sheet ends in.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IPropSheet.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "tests/support/TestPage.h"

#include <algorithm>

namespace {

// The application object as page keeper: answers the start-page questions as told and notes the
// titles it is told were shown.
class Keeper : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case PS_ASK_START_PAGE: return reinterpret_cast<MRESULT>(title);
        case PS_ASK_START_PAGE_DATA: return reinterpret_cast<MRESULT>(record);
        case PS_PAGE_SHOWN: shown.push_back(static_cast<const wchar_t*>(param)); return 0;
        default: return 0;
        }
    }
    const wchar_t* title = nullptr;
    PSPAGEINFO* record = nullptr;
    std::vector<std::wstring> shown;
};

class CPropSheetCtlTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        SetSlot(GP_APP, &keeper);
    }

    // A 400 x 300 window with the sheet (tree 120 wide) and pages One, Two and Three registered
    // before the first paint; painted when paint is set.
    IMObject* Sheet(bool paint = true, bool notify = true)
    {
        CtlDescription desc;
        desc.made = [&](IMObject* obj) {
            if (!window)
                window = obj;
        };
        desc.Build(L"WINDOW,7,100,100,400,300,0\n{\nCONTAINER,1\n{\n"
                   L"PSHEET,4001,ALL,0,0,0,0,0,120,LEFT\n}\n}\nEND\n");
        IMObject* sheet = window ? Find(window, 4001) : nullptr;
        if (!sheet)
            return nullptr;
        if (notify)
            sheet->Msg(CTL_SET_NOTIFY, &log);
        for (const wchar_t* title : { L"One", L"Two", L"Three" })
            pages.push_back(TestPage::Add(sheet, title, &events, 0xFFB0D0FF + uint32_t(pages.size()) * 0x2000));
        if (paint) {
            window->Msg(WIN_CTRLS_CHANGED, nullptr);
            backend->PumpUntilIdle();
        }
        return sheet;
    }
    // The page shown: the sheet's one child that is a test page.
    std::wstring Shown(IMObject* sheet)
    {
        std::wstring title;
        auto* end = reinterpret_cast<IMObject*>(sheet->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* c = reinterpret_cast<IMObject*>(sheet->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
            if (auto* page = dynamic_cast<TestPage*>(c))
                title += (title.empty() ? L"" : L"+") + std::wstring(page->info.title);
        }
        return title;
    }
    // The sheet's divider (the tree's own scroll bar may carry the same id).
    IMObject* Divider(IMObject* sheet)
    {
        auto* end = reinterpret_cast<IMObject*>(sheet->Msg(DBOBJECT_GET_SL, nullptr));
        for (auto* c = reinterpret_cast<IMObject*>(sheet->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
             c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
            if (c->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_DIVIDERBAR)
                return c;
        }
        return nullptr;
    }
    size_t Count(const std::wstring& event)
    {
        return size_t(std::count(events.begin(), events.end(), event));
    }
    // Every page released exactly once.
    void ExpectEachReleasedOnce()
    {
        for (const wchar_t* title : { L"One", L"Two", L"Three" })
            EXPECT_EQ(Count(std::wstring(title) + L" released"), 1u) << std::string(title, title + wcslen(title));
    }
    void CloseWindow()
    {
        if (window)
            std::exchange(window, nullptr)->Release();
    }
    void TearDown() override
    {
        CloseWindow();
        // The system releases what slot 0 holds when it stops; the keeper is the test's.
        ClearSlot(GP_APP);
        CtlTest::TearDown();
    }

    Keeper keeper;
    IMObject* window = nullptr;
    std::vector<TestPage*> pages;
    TestPage::Log events;
};

TEST_F(CPropSheetCtlTest, TheKeepersAnswerChoosesTheStartPageAndAnUnknownOneShowsTheFirst)
{
    PSPAGEINFO stranger { nullptr, 0, L"Stranger" };
    struct Case {
        const wchar_t* title;
        int record;  // index of the page whose record is answered, -1 none, -2 a stranger
        const wchar_t* shown;
        MRESULT item;
    } cases[] = {
        { nullptr, -1, L"One", 0 },
        { L"Three", -1, L"Three", 2 },
        { L"Nope", -1, L"One", 0 },
        { nullptr, 1, L"Two", 1 },
        { nullptr, -2, L"One", 0 },
    };
    for (const Case& k : cases) {
        keeper.title = k.title;
        keeper.record = k.record == -2 ? &stranger : nullptr;
        events.clear();
        pages.clear();
        IMObject* sheet = Sheet(k.record < 0);
        ASSERT_NE(sheet, nullptr);
        if (k.record >= 0) {
            keeper.record = &pages[size_t(k.record)]->info;
            window->Msg(WIN_CTRLS_CHANGED, nullptr);
            backend->PumpUntilIdle();
        }
        EXPECT_EQ(Shown(sheet), k.shown);
        EXPECT_EQ(sheet->Msg(TREE_GET_SEL_ITEM_NR, nullptr), k.item);
        EXPECT_EQ(keeper.shown, std::vector<std::wstring> { k.shown });
        keeper.shown.clear();
        CloseWindow();
        ExpectEachReleasedOnce();
    }
}

TEST_F(CPropSheetCtlTest, DeletingPagesShowsTheOneBeforeOrTheSecondAndTheLastLeavesNone)
{
    IMObject* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(Shown(sheet), L"One");
    PSPAGEINFO* one = &pages[0]->info;
    PSPAGEINFO* two = &pages[1]->info;
    PSPAGEINFO* three = &pages[2]->info;
    sheet->Msg(PS_PAGE_DELETE, one);  // the shown first page: the second shows
    EXPECT_EQ(Shown(sheet), L"Two");
    EXPECT_EQ(Count(L"One released"), 1u);
    sheet->Msg(PS_SWITCH_PAGE, three);
    sheet->Msg(PS_PAGE_DELETE, two);  // not shown: Three stays
    EXPECT_EQ(Shown(sheet), L"Three");
    // A record not in the sheet changes nothing.
    PSPAGEINFO stranger { nullptr, 0, L"Stranger" };
    sheet->Msg(PS_PAGE_DELETE, &stranger);
    EXPECT_EQ(Shown(sheet), L"Three");
    sheet->Msg(PS_PAGE_DELETE, three);  // the last one
    EXPECT_EQ(Shown(sheet), L"");
    uint32_t index = 0;
    EXPECT_EQ(sheet->Msg(PS_PAGE_ENUM_PAGES, &index), 0);
    ExpectEachReleasedOnce();
    CloseWindow();
    ExpectEachReleasedOnce();
}

TEST_F(CPropSheetCtlTest, ATreeSelectionShowsThatPageAndTellsTheTarget)
{
    IMObject* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    log.entries.clear();
    MSGS_CtlNotify picked { 4002, nullptr, 2 };
    EXPECT_EQ(sheet->Msg(TREE_SELECTED, &picked), 1);
    EXPECT_EQ(Shown(sheet), L"Three");
    EXPECT_EQ(Count(L"One deactivate"), 1u);
    EXPECT_EQ(Count(L"Three activate"), 1u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].msg, PS_PAGE_SWITCHED);
    EXPECT_EQ(keeper.shown, (std::vector<std::wstring> { L"One", L"Three" }));
}

TEST_F(CPropSheetCtlTest, DeletingTheShownPageInTheMiddleShowsTheOneBefore)
{
    IMObject* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    sheet->Msg(PS_SWITCH_PAGE, &pages[2]->info);
    sheet->Msg(PS_PAGE_DELETE, &pages[2]->info);
    EXPECT_EQ(Shown(sheet), L"Two");
    CloseWindow();
    ExpectEachReleasedOnce();
}

TEST_F(CPropSheetCtlTest, EachPageIsReleasedOnceWhateverStateTheSheetEndsIn)
{
    // Never painted (no notification target): the pages are still children of the sheet.
    IMObject* sheet = Sheet(true, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Shown(sheet), L"One+Two+Three");
    EXPECT_EQ(Count(L"One activate"), 0u);
    CloseWindow();
    ExpectEachReleasedOnce();
    // Painted, a page shown.
    events.clear();
    pages.clear();
    ASSERT_NE(Sheet(), nullptr);
    CloseWindow();
    ExpectEachReleasedOnce();
    EXPECT_EQ(Count(L"One deactivate"), 1u);
}

TEST_F(CPropSheetCtlTest, ASheetGoingBeforeItsFirstPaintGivesTheWindowItsDrawingBack)
{
    IMObject* sheet = Sheet(true, false);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window->Msg(CTL_IS_DRAW_ENABLED, nullptr), 0);
    sheet->Msg(DBOBJECT_UNLINK, nullptr);
    sheet->Release();
    EXPECT_EQ(window->Msg(CTL_IS_DRAW_ENABLED, nullptr), 1);
    ExpectEachReleasedOnce();
}

TEST_F(CPropSheetCtlTest, TheMenuWidthStaysBetween20AndHalfTheSheet)
{
    IMObject* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    const RECT r = Rect(sheet);
    const int32_t half = (r.right - r.left) / 2;
    struct {
        int32_t dx;
        int32_t width;
        MRESULT answer;
    } steps[] = { { 30, 150, 1 }, { 500, half, 0 }, { -50, half - 50, 1 }, { -1000, 20, 0 }, { 5, 25, 1 } };
    for (auto& s : steps) {
        MSGS_CtlDividerChg change { s.dx, 0, 4003 };
        EXPECT_EQ(sheet->Msg(CTL_DIVIDER_CHG, &change), s.answer) << s.dx;
        EXPECT_EQ(sheet->Msg(PS_GET_MENU_WIDTH, nullptr), s.width) << s.dx;
    }
    sheet->Msg(PS_SET_MENU_WIDTH, MsgParam(uintptr_t(5000)));
    EXPECT_EQ(sheet->Msg(PS_GET_MENU_WIDTH, nullptr), half);
    backend->PumpUntilIdle();
    // The tree docks at the left with the menu width, the divider right after it.
    IMObject* divider = Divider(sheet);
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(Rect(divider).left, r.left + half + 1);
}

TEST_F(CPropSheetCtlTest, ADraggedDividerMovesTheTreeEdgeNoFurtherThan20Pixels)
{
    IMObject* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    IMObject* divider = Divider(sheet);
    ASSERT_NE(divider, nullptr);
    const RECT d = Rect(divider);
    const std::string y = std::to_string((d.top + d.bottom) / 2);
    const std::string x = std::to_string(d.left + 1);
    Play("move " + x + " " + y + "\ndown " + x + " " + y + "\nmove " + std::to_string(d.left - 40) + " " + y
        + "\nmove " + std::to_string(d.left - 300) + " " + y + "\nup " + std::to_string(d.left - 300) + " " + y + "\n");
    EXPECT_EQ(sheet->Msg(PS_GET_MENU_WIDTH, nullptr), 20);
    EXPECT_EQ(Rect(divider).left, Rect(sheet).left + 21);
}

} // namespace
