// The data grid in a headless window: the cell store (inserting and removing rows and columns,
// typed accessors, flags, limits), layout (the last column fills the grid, closed groups, frozen
// headers under the wheel), the edge drag, editing in place with Tab and Return, and owners that
// empty the grid while hearing of it.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CDataGrid2.h"
#include "fwkw/sdk/IDataGrid.h"

#include <functional>
#include <string>

namespace {

// Records the grid's notifications as (message, row, column); may act on the grid while hearing.
class GridLog : public IMObject {
public:
    // The defaulted equality lets a whole list of entries be compared in one EXPECT_EQ, so a test
    // checks the number and the order of the notifications along with their cells.
    struct Entry {
        unsigned int msg;
        uint32_t row;
        uint32_t col;
        bool operator==(const Entry&) const = default;
    };
    // Answers 0 to everything and keeps only the two grid notifications; the null check comes
    // before the cast because the row and column are read through param.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if ((msg == DG2_CHANGED || msg == DG2_MOUSE_NOTIFY) && param) {
            auto* n = static_cast<const MSGS_DG2Notify*>(param);
            // Recorded before onNotify runs, with the numbers copied out, so the entry stays valid
            // even when the handler empties or releases the grid.
            entries.push_back({ msg, n->row, n->col });
            if (onNotify)
                onNotify(msg);
        }
        return 0;
    }
    std::vector<Entry> entries;
    // Left empty by default, in which case Msg skips it. A test sets it to change the grid from
    // inside the notification.
    std::function<void(unsigned int)> onNotify;
};

// GoogleTest uses this to print entries when a comparison fails. The message is shown in hex, then
// the stream goes back to decimal for row and column.
std::ostream& operator<<(std::ostream& o, const GridLog::Entry& e)
{
    return o << std::hex << e.msg << std::dec << " " << e.row << "," << e.col;
}

class CDataGrid2Test : public CtlTest {
protected:
    // The grid of the description line, rows x cols, every cell's text "r,c"; laid out.
    CDataGrid2* Grid(uint32_t rows, uint32_t cols, bool texts = true)
    {
        // By the PARENT rule the grid spans 10,70 to 389,289: the client area of a 400 x 300
        // window ends at 399,299 and the negative numbers count back from there. Each call
        // overwrites window, so a test that builds several grids releases the previous window
        // first.
        window = Build(L"WINDOW,7,100,100,400,300,0\n{\nCONTAINER,1\n{\n"
                       L"DATAGRID,801,PARENT,10,70,-10,-10,0\n}\n}\nEND\n");
        // A failed build, a missing control and a control of another class all end as null here,
        // which is why callers assert on the result before using it.
        auto* grid = window ? dynamic_cast<CDataGrid2*>(Find(window, 801)) : nullptr;
        if (!grid)
            return nullptr;
        grid->Msg(CTL_SET_NOTIFY, &glog);
        // Both ranges insert at 0. With cols 0 the rows go into a grid that has no columns, the
        // state ColumnsComeAndGoInAGridOfRowsWithoutColumns starts from.
        MSGS_DG2Range c { 0, cols }, r { 0, rows };
        grid->Msg(DG2_ADD_COLUMNS, &c);
        grid->Msg(DG2_ADD_ROWS, &r);
        if (texts)
            FillTexts(grid);
        // Cell rectangles come from the layout, and At and Wheel read them, so the grid is handed
        // out only after one pass.
        Relayout();
        return grid;
    }
    // The text names the cell's original place, so after rows or columns move, the text found in a
    // cell tells where it came from. The string t lives for one pass of the loop while tests read
    // the texts much later, so the grid has to keep its own copy.
    static void FillTexts(CDataGrid2* grid)
    {
        for (uint32_t r = 0; r < grid->Rows(); ++r) {
            for (uint32_t c = 0; c < grid->Cols(); ++c) {
                std::wstring t = std::to_wstring(r) + L"," + std::to_wstring(c);
                MSGS_DG2CellText set { r, c, t.c_str() };
                grid->Msg(DG2_SET_ITEM_TEXT, &set);
            }
        }
    }
    // Needed after changing sizes, levels or the number of lines and before reading rectangles or
    // clicking by them. The pump then runs whatever the message left queued.
    void Relayout()
    {
        window->Msg(WIN_CTRLS_CHANGED, nullptr);
        backend->PumpUntilIdle();
    }
    static std::wstring Text(CDataGrid2* grid, uint32_t r, uint32_t c)
    {
        MSGS_DG2Cell cell { r, c };
        auto* t = reinterpret_cast<const wchar_t*>(grid->Msg(DG2_GET_ITEM_TEXT, &cell));
        return t ? t : L"<none>";
    }
    // The centre of a cell in the window's content.
    static std::string At(CDataGrid2* grid, uint32_t r, uint32_t c)
    {
        // The cell must exist and be laid out, since the pointer is used unchecked. Edges 10 and
        // 89 give 99 / 2 = 49.
        const DGITEM* cell = grid->Item(r, c);
        return std::to_string((cell->left + cell->right) / 2) + " " + std::to_string((cell->top + cell->bottom) / 2);
    }
    // Hands the packet straight to the grid instead of playing it through the window. It aims 5
    // pixels inside cell 1,1, so the grid needs at least two rows and two columns. The cell is
    // looked up on each call, so the point follows it as it scrolls.
    static void Wheel(CDataGrid2* grid, int delta)
    {
        MOUSEPKT pkt {};
        pkt.event = MOUSE_WHEEL;
        pkt.wheel = delta;
        const DGITEM* cell = grid->Item(1, 1);
        pkt.x = cell->left + 5;
        pkt.y = cell->top + 5;
        grid->Msg(CTL_MOUSE_EVENT, &pkt);
    }
    static void Flag(CDataGrid2* grid, unsigned int msg, uint32_t r, uint32_t c, bool on = true)
    {
        MSGS_DG2CellFlag f { r, c, uint8_t(on) };
        grid->Msg(msg, &f);
    }

    CWindowMac* window = nullptr;
    GridLog glog;
};

using GridEntries = std::vector<GridLog::Entry>;

TEST_F(CDataGrid2Test, ANewGridHasCellsOfWidth80WithEmptyTexts)
{
    CDataGrid2* grid = Grid(2, 3, false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Msg(DG2_GET_ROWS, nullptr), 2);
    EXPECT_EQ(grid->Msg(DG2_GET_COLS, nullptr), 3);
    for (uint32_t r = 0; r < 2; ++r) {
        for (uint32_t c = 0; c < 3; ++c) {
            EXPECT_EQ(Text(grid, r, c), L"");
            // The layout stretches the last column to fill the grid, so column 2 is compared with
            // itself and only columns 0 and 1 are held to 80.
            EXPECT_EQ(grid->Item(0, c)->width, c == 2 ? grid->Item(0, c)->width : 80);
        }
    }
}

TEST_F(CDataGrid2Test, InsertedColumnsAndRowsKeepEveryCellAtItsRowAndColumn)
{
    // Positions cover the start, the middle, the end and, with 99, far past the end, which has to
    // act as an append.
    struct Case {
        bool columns;
        uint32_t at;
    } cases[] = { { true, 0 }, { true, 2 }, { true, 4 }, { true, 99 }, { false, 0 }, { false, 1 }, { false, 3 } };
    for (const Case& k : cases) {
        CDataGrid2* grid = Grid(3, 4);
        ASSERT_NE(grid, nullptr);
        MSGS_DG2Range add { k.at, 2 };
        const MRESULT answer = grid->Msg(k.columns ? DG2_ADD_COLUMNS : DG2_ADD_ROWS, &add);
        // The answer is the position really used: a request at 99 in four columns is cut to 4 and
        // answers 4.
        const uint32_t at = std::min(k.at, k.columns ? 4u : 3u);
        EXPECT_EQ(answer, MRESULT(at));
        EXPECT_EQ(grid->Rows(), k.columns ? 3u : 5u);
        EXPECT_EQ(grid->Cols(), k.columns ? 6u : 4u);
        for (uint32_t r = 0; r < grid->Rows(); ++r) {
            for (uint32_t c = 0; c < grid->Cols(); ++c) {
                // Maps each cell back to its place before the insertion. With two columns added at
                // 2, columns 2 and 3 must be empty, column 1 is still column 1, and column 5 holds
                // the former column 3.
                const uint32_t i = k.columns ? c : r;
                const bool added = i >= at && i < at + 2;
                const uint32_t orow = k.columns ? r : (r >= at + 2 ? r - 2 : r);
                const uint32_t ocol = k.columns ? (c >= at + 2 ? c - 2 : c) : c;
                const std::wstring want = added ? L"" : std::to_wstring(orow) + L"," + std::to_wstring(ocol);
                EXPECT_EQ(Text(grid, r, c), want) << k.columns << " at " << k.at << " cell " << r << "," << c;
            }
        }
        // The next round builds its own window, so this one goes first, and clearing the pointer
        // keeps a stale one out of the fixture.
        window->Release();
        window = nullptr;
    }
}

TEST_F(CDataGrid2Test, RemovalsCloseUpAndOutOfRangeRemovalsChangeNothing)
{
    CDataGrid2* grid = Grid(4, 4);
    ASSERT_NE(grid, nullptr);
    // Three requests that cover nothing: a start just past the last line, a count of zero, and a
    // start far outside.
    MSGS_DG2Range none[] = { { 4, 1 }, { 1, 0 }, { 99, 3 } };
    for (auto& r : none) {
        grid->Msg(DG2_RMV_COLUMNS, &r);
        grid->Msg(DG2_RMV_ROWS, &r);
    }
    EXPECT_EQ(grid->Rows(), 4u);
    EXPECT_EQ(grid->Cols(), 4u);
    // Columns 1 and 2 go. The row request starts inside the grid but counts 99, so it is cut to
    // rows 2 and 3.
    MSGS_DG2Range cols { 1, 2 }, rows { 2, 99 };
    grid->Msg(DG2_RMV_COLUMNS, &cols);
    grid->Msg(DG2_RMV_ROWS, &rows);
    EXPECT_EQ(grid->Cols(), 2u);
    EXPECT_EQ(grid->Rows(), 2u);
    EXPECT_EQ(Text(grid, 1, 0), L"1,0");
    // The old column 3 has closed up to column 1, and its text still names the old place.
    EXPECT_EQ(Text(grid, 1, 1), L"1,3");
}

TEST_F(CDataGrid2Test, TypedValuesReadBackAndMinusFiveGivesTheSameBitsSignedAndUnsigned)
{
    CDataGrid2* grid = Grid(2, 2);
    ASSERT_NE(grid, nullptr);
    MSGS_DG2CellI set { 1, 1, -5 };
    grid->Msg(DG2_SET_ITEM_INT, &set);
    int32_t i = 0;
    uint32_t u = 0;
    // -5 in 32 bits is 2^32 - 5, or 0xFFFFFFFB. The integer reads give the value both in the
    // answer and through the pointer, so a null pointer still yields it.
    MSGS_DG2CellOut gi { 1, 1, &i }, gu { 1, 1, &u }, nullOut { 1, 1, nullptr };
    EXPECT_EQ(int32_t(grid->Msg(DG2_GET_ITEM_INT, &gi)), -5);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(uint32_t(grid->Msg(DG2_GET_ITEM_UINT, &gu)), 0xFFFFFFFBu);
    EXPECT_EQ(u, 0xFFFFFFFBu);
    EXPECT_EQ(int32_t(grid->Msg(DG2_GET_ITEM_INT, &nullOut)), -5);
    // Unlike the integer read, this one answers 0 when there is nowhere to write the number.
    EXPECT_EQ(grid->Msg(DG2_GET_ITEM_DBL, &nullOut), 0);
    // 2.5 is exact in both float and double, so the comparisons below need no tolerance.
    MSGS_DG2CellDbl d { 1, 0, 2.5 };
    grid->Msg(DG2_SET_ITEM_DBL, &d);
    double dv = 0;
    float fv = 0;
    MSGS_DG2CellOut gd { 1, 0, &dv }, gf { 1, 0, &fv };
    grid->Msg(DG2_GET_ITEM_DBL, &gd);
    grid->Msg(DG2_GET_ITEM_FLOAT, &gf);
    EXPECT_EQ(dv, 2.5);
    EXPECT_EQ(fv, 2.5f);
    // A text that does not scan reads as 0.
    MSGS_DG2CellText text { 0, 0, L"abc" };
    grid->Msg(DG2_SET_ITEM_TEXT, &text);
    // Preset to something other than 0, so the check on i proves that the failed scan wrote a 0
    // instead of leaving the variable alone.
    i = 7;
    MSGS_DG2CellOut g0 { 0, 0, &i };
    EXPECT_EQ(grid->Msg(DG2_GET_ITEM_INT, &g0), 0);
    EXPECT_EQ(i, 0);
}

TEST_F(CDataGrid2Test, TheDividerValueSetsTheLinesAboveAndBelow)
{
    CDataGrid2* grid = Grid(2, 2);
    ASSERT_NE(grid, nullptr);
    // The low byte governs the line above and the high byte the line below. The cases run on the
    // same cell in turn, so they also prove clearing: after both lines are set, 0x0100 must take
    // the upper one away, and 0 the rest.
    struct {
        uint16_t value;
        uint32_t flags;
    } cases[] = { { 0x0101, DG2F_DIVIDER_ABOVE | DG2F_DIVIDER_BELOW }, { 0x0100, DG2F_DIVIDER_BELOW }, { 0, 0 },
        { 0x0001, DG2F_DIVIDER_ABOVE } };
    for (auto& k : cases) {
        MSGS_DG2CellDivider set { 1, 0, k.value };
        grid->Msg(DG2_SET_ITEM_DIVIDER, &set);
        EXPECT_EQ(grid->Item(1, 0)->flags & (DG2F_DIVIDER_ABOVE | DG2F_DIVIDER_BELOW), k.flags) << k.value;
    }
}

TEST_F(CDataGrid2Test, RequestsOutsideTheGridAndOutOfBoundValuesAreRefused)
{
    CDataGrid2* grid = Grid(3, 3);
    ASSERT_NE(grid, nullptr);
    // Valid rows are 0 to 2, so row 3 is the first one outside.
    MSGS_DG2Cell outside { 3, 0 };
    EXPECT_EQ(grid->Msg(DG2_GET_ITEM_TEXT, &outside), 0);
    EXPECT_EQ(grid->Msg(DG2_GET_ITEM_STR, &outside), 0);
    MSGS_DG2CellText set { 0, 7, L"x" };
    EXPECT_EQ(grid->Msg(DG2_SET_ITEM_TEXT, &set), 0);
    // Row 0 has no level and no group; levels above 255 are refused.
    MSGS_DG2Size level0 { 0, 2 }, level1 { 1, 256 };
    MSGS_DG2RowOpen open0 { 0, 1 };
    grid->Msg(DG2_SET_ROW_NEST_LEVEL, &level0);
    grid->Msg(DG2_SET_ROW_NEST_LEVEL, &level1);
    grid->Msg(DG2_SET_ROW_NEST_OPEN, &open0);
    EXPECT_EQ(grid->Item(0, 0)->level, 0u);
    EXPECT_EQ(grid->Item(1, 0)->level, 0u);
    EXPECT_EQ(grid->Item(0, 0)->flags & DG2F_OPEN, 0u);
    // Widths and heights stay in 1..32767.
    MSGS_DG2Size w { 1, -40 }, h { 1, 100000 };
    grid->Msg(DG2_SET_COL_WIDTH, &w);
    grid->Msg(DG2_SET_ROW_HEIGHT, &h);
    // A column's width is read on its cell in row 0 and a row's height on its cell in column 0.
    // -40 is raised to 1 and 100000 cut to the maximum.
    EXPECT_EQ(grid->Item(0, 1)->width, 1);
    EXPECT_EQ(grid->Item(1, 0)->height, DG2_MAX_SIZE);
    // An insertion past the cell cap is refused and changes nothing.
    MSGS_DG2Range huge { 0, uint32_t(DG2_MAX_CELLS) };
    // An accepted insertion at position 0 would answer 0 as well, so it is the unchanged counts
    // below that prove the refusal.
    EXPECT_EQ(grid->Msg(DG2_ADD_ROWS, &huge), 0);
    EXPECT_EQ(grid->Msg(DG2_ADD_COLUMNS, &huge), 0);
    EXPECT_EQ(grid->Rows(), 3u);
    EXPECT_EQ(grid->Cols(), 3u);
}

TEST_F(CDataGrid2Test, AfterResizeTheLastColumnEndsAtTheGridsRightEdge)
{
    CDataGrid2* grid = Grid(6, 4);
    ASSERT_NE(grid, nullptr);
    const RECT r = Rect(grid);
    EXPECT_EQ(grid->Item(0, 3)->right, r.right);
    EXPECT_EQ(grid->Item(5, 3)->right, r.right);
    // Rows line up: every cell of a row has the header's top and bottom.
    MSGS_DG2Size h { 2, 40 };
    grid->Msg(DG2_SET_ROW_HEIGHT, &h);
    Relayout();
    // A cell's bottom minus its top equals the row height exactly, without the extra 1 of
    // inclusive edges.
    EXPECT_EQ(grid->Item(2, 3)->bottom - grid->Item(2, 3)->top, 40);
    EXPECT_EQ(grid->Item(3, 2)->top, grid->Item(3, 0)->top);
}

TEST_F(CDataGrid2Test, AColumnEdgeDraggedFarLeftStopsAt16Pixels)
{
    CDataGrid2* grid = Grid(6, 4);
    ASSERT_NE(grid, nullptr);
    const DGITEM* head = grid->Item(0, 1);
    // Kept before the drag, because the column's left edge must not move while its right edge
    // does.
    const int32_t left = head->left;
    const std::string y = std::to_string((head->top + head->bottom) / 2);
    // The pointer reaches the edge before the button goes down, then goes 200 pixels left of the
    // column's own start, where the width would be negative without a lower limit.
    Play("move " + std::to_string(head->right) + " " + y + "\ndown " + std::to_string(head->right) + " " + y
        + "\nmove " + std::to_string(left - 200) + " " + y + "\nup " + std::to_string(left - 200) + " " + y + "\n");
    EXPECT_EQ(grid->Item(0, 1)->width, 16);
    EXPECT_EQ(grid->Item(0, 1)->right - grid->Item(0, 1)->left, 16);
    EXPECT_EQ(grid->Item(3, 1)->left, left);
}

TEST_F(CDataGrid2Test, AClosedGroupHidesItsRowsAndTabSkipsThem)
{
    CDataGrid2* grid = Grid(6, 4);
    ASSERT_NE(grid, nullptr);
    // Giving rows 2 and 3 level 1 makes row 1 the head of their group. Nobody opens it, so it
    // starts closed.
    for (uint32_t r : { 2u, 3u }) {
        MSGS_DG2Size level { r, 1 };
        grid->Msg(DG2_SET_ROW_NEST_LEVEL, &level);
    }
    Relayout();
    // Hidden rows keep their cells but get no height, so top and bottom coincide.
    for (uint32_t r : { 2u, 3u })
        EXPECT_EQ(grid->Item(r, 1)->bottom, grid->Item(r, 1)->top) << r;
    EXPECT_TRUE(grid->Item(1, 0)->flags & DG2F_HAS_NESTED);
    // Key 9 is Tab. It moves the edit down the column, and with rows 2 and 3 hidden the next stop
    // after row 1 is row 4.
    Play("click " + At(grid, 1, 1) + "\nkey 9\n");
    EXPECT_TRUE(grid->Item(4, 1)->flags & DG2F_EDITING);
    EXPECT_FALSE(grid->Item(1, 1)->flags & DG2F_EDITING);
    // Opening the group by its expander shows the rows again.
    const DGITEM* head = grid->Item(1, 0);
    Play("click " + std::to_string(head->left + 8) + " " + std::to_string((head->top + head->bottom) / 2) + "\n");
    EXPECT_GT(grid->Item(2, 1)->bottom, grid->Item(2, 1)->top);
}

TEST_F(CDataGrid2Test, ReturnAfterTypingReportsTheCellOnceAndReturnAloneNothing)
{
    CDataGrid2* grid = Grid(6, 4);
    ASSERT_NE(grid, nullptr);
    // Key 13 is Return. The edit ends with its text unchanged, so the owner must hear nothing.
    Play("click " + At(grid, 2, 2) + "\nkey 13\n");
    EXPECT_EQ(glog.entries, GridEntries {});
    Play("click " + At(grid, 2, 2) + "\ntext xy\nkey 13\n");
    EXPECT_EQ(glog.entries, (GridEntries { { DG2_CHANGED, 2, 2 } }));
    // Typing starts after the existing text, so "xy" is added to "2,2" and does not replace it.
    EXPECT_EQ(Text(grid, 2, 2), L"2,2xy");
    EXPECT_FALSE(grid->Item(2, 2)->flags & DG2F_EDITING);
}

TEST_F(CDataGrid2Test, AnOwnerMayEmptyOrRefillTheGridWhileHearingOfAnEdit)
{
    CDataGrid2* grid = Grid(6, 4);
    ASSERT_NE(grid, nullptr);
    // The grid is emptied while it is still inside its own commit, so after notifying it may no
    // longer use a cell it looked up earlier.
    glog.onNotify = [&](unsigned int) { grid->Msg(DG2_EMPTY, nullptr); };
    Play("click " + At(grid, 2, 2) + "\ntext a\nkey 13\n");
    EXPECT_EQ(grid->Rows(), 0u);
    // Refilled while a row insertion ends the edit: the insertion works on the new cells.
    glog.onNotify = [&](unsigned int) {
        MSGS_DG2Range c { 0, 2 }, r { 0, 2 };
        grid->Msg(DG2_ADD_COLUMNS, &c);
        grid->Msg(DG2_ADD_ROWS, &r);
    };
    MSGS_DG2Range c { 0, 3 }, r { 0, 3 };
    grid->Msg(DG2_ADD_COLUMNS, &c);
    grid->Msg(DG2_ADD_ROWS, &r);
    Relayout();
    Play("click " + At(grid, 1, 1) + "\ntext b\n");
    MSGS_DG2Range more { 1, 1 };
    grid->Msg(DG2_ADD_ROWS, &more);
    // Starting from 3 x 3, the insertion first ends the edit, the handler then adds two rows and
    // two columns, and last comes the requested row: 3 + 2 + 1 = 6 rows and 3 + 2 = 5 columns. A
    // second notification would give more.
    EXPECT_EQ(grid->Rows(), 6u);
    EXPECT_EQ(grid->Cols(), 5u);
    // A right click commits the edit, and the owner may empty the grid in either notification.
    glog.onNotify = [&](unsigned int) { grid->Msg(DG2_EMPTY, nullptr); };
    Relayout();
    Play("click " + At(grid, 1, 1) + "\ntext c\n");
    MOUSEPKT pkt {};
    pkt.event = MOUSE_RIGHT_DOWN;
    grid->Msg(CTL_MOUSE_EVENT, &pkt);
    EXPECT_EQ(grid->Rows(), 0u);
}

TEST_F(CDataGrid2Test, AnOwnerMayReleaseTheGridWhileHearingOfAnEdit)
{
    CDataGrid2* grid = Grid(3, 3);
    ASSERT_NE(grid, nullptr);
    bool released = false;
    glog.onNotify = [&](unsigned int) {
        // Only the first notification may act; unlinking and releasing twice would drop a
        // reference the test does not own.
        if (std::exchange(released, true))
            return;
        // Unlinked first, so the container no longer lists the grid when its reference goes. After
        // the script only released and the log are read, because the grid may be gone.
        grid->Msg(DBOBJECT_UNLINK, nullptr);
        grid->Release();
    };
    Play("click " + At(grid, 1, 1) + "\ntext z\nkey 13\n");
    EXPECT_TRUE(released);
    EXPECT_EQ(glog.entries, (GridEntries { { DG2_CHANGED, 1, 1 } }));
}

TEST_F(CDataGrid2Test, EmptyingAGridBeingEditedReleasesTheTool)
{
    CDataGrid2* grid = Grid(3, 3);
    ASSERT_NE(grid, nullptr);
    Play("click " + At(grid, 1, 1) + "\ntext q\n");
    // Makes sure an edit is really open; otherwise emptying the grid would prove nothing about
    // ending one.
    ASSERT_TRUE(grid->Item(1, 1)->flags & DG2F_EDITING);
    grid->Msg(DG2_EMPTY, nullptr);
    EXPECT_EQ(grid->Rows(), 0u);
    EXPECT_EQ(grid->Cols(), 0u);
    // Keys no longer reach a tool.
    EXPECT_EQ(grid->Msg(CTL_KEY, MsgParam('x')), 0);
}

TEST_F(CDataGrid2Test, ShowingTheGridShowsOnlyTheBarsItsContentNeeds)
{
    CDataGrid2* grid = Grid(2, 2);
    ASSERT_NE(grid, nullptr);
    // Hidden first and then shown, because showing a control could bring up its scroll bars too,
    // even though a 2 x 2 grid fits without them.
    grid->Msg(CTL_SHOW, nullptr);
    grid->Msg(CTL_SHOW, MsgParam(1));
    int bars = 0, shown = 0;
    // The grid's children form a list that ends at the object returned here, not only at null, so
    // the walk checks for both.
    auto* end = reinterpret_cast<IMObject*>(grid->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(grid->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        bars += 1;
        shown += c->Msg(CTL_IS_VISIBLE, nullptr) ? 1 : 0;
    }
    // Finding both bars matters: with no children at all, the count of visible ones would be 0 as
    // well.
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(shown, 0);
}

TEST_F(CDataGrid2Test, FrozenHeadersStayInPlaceUnderTheWheel)
{
    CDataGrid2* grid = Grid(40, 4);
    ASSERT_NE(grid, nullptr);
    grid->Msg(DG2_SET_4417, MsgParam(1));
    Relayout();
    // Copied by value, since a pointer would show the cell as it is after scrolling.
    const DGITEM before = *grid->Item(0, 2);
    const int32_t row1 = grid->Item(1, 0)->top;
    for (int i = 0; i < 5; ++i)
        Wheel(grid, -120);  // toward the user: toward the end
    backend->PumpUntilIdle();
    EXPECT_EQ(grid->Item(0, 2)->top, before.top);
    EXPECT_EQ(grid->Item(0, 0)->top, before.top);
    EXPECT_EQ(grid->Item(0, 2)->covered, 0u);
    // Each notch of 120 moves by one row, so after five row 1 stands five row heights higher. Rows
    // 1 to 5 have passed under the header, and row 6 is the first one in view.
    EXPECT_EQ(grid->Item(1, 0)->top, row1 - 5 * (grid->Item(1, 0)->bottom - grid->Item(1, 0)->top));
    EXPECT_EQ(grid->Item(1, 0)->covered, 1u);
    EXPECT_EQ(grid->Item(6, 0)->covered, 0u);
    // Back up past the start: a position outside the range is ignored.
    for (int i = 0; i < 7; ++i)
        Wheel(grid, 120);
    // Five of the seven notches undo the scrolling; the two left over must not push row 1 below
    // its starting place.
    EXPECT_EQ(grid->Item(1, 0)->top, row1);
}

TEST_F(CDataGrid2Test, ColumnsComeAndGoInAGridOfRowsWithoutColumns)
{
    CDataGrid2* grid = Grid(3, 0, false);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 3u);
    ASSERT_EQ(grid->Cols(), 0u);
    MSGS_DG2Range two { 0, 2 };
    // The answer is the insertion position, 0, not a refusal, as the column count on the next line
    // shows.
    EXPECT_EQ(grid->Msg(DG2_ADD_COLUMNS, &two), 0);
    ASSERT_EQ(grid->Cols(), 2u);
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(grid->Item(r, 1)->width, 80);
        EXPECT_EQ(Text(grid, r, 1), L"");
    }
    MSGS_DG2CellText set { 2, 1, L"kept" };
    grid->Msg(DG2_SET_ITEM_TEXT, &set);
    MSGS_DG2Range first { 0, 1 };
    grid->Msg(DG2_RMV_COLUMNS, &first);
    EXPECT_EQ(Text(grid, 2, 0), L"kept");
    // The count of 5 is cut to the one column left. The rows must survive losing their last
    // column.
    MSGS_DG2Range all { 0, 5 };
    grid->Msg(DG2_RMV_COLUMNS, &all);
    EXPECT_EQ(grid->Cols(), 0u);
    EXPECT_EQ(grid->Rows(), 3u);
    // Laying out rows that have no columns must work too.
    Relayout();
    EXPECT_EQ(grid->Msg(DG2_ADD_COLUMNS, &first), 0);
    // The new column starts empty and must not bring back the text "kept" from the removed one.
    EXPECT_EQ(Text(grid, 2, 0), L"");
}

TEST_F(CDataGrid2Test, WidthsAndHeightsPastThirtyTwoBitsKeepTheirOrder)
{
    // 70000 lines of the largest size reach past 2^31 pixels; the layout never runs backwards.
    constexpr uint32_t LINES = 70000;
    struct Case {
        const char* name;
        uint32_t rows, cols;
        bool across;
    } cases[] = { { "columns", 1, LINES, true }, { "rows", LINES, 1, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataGrid2* grid = Grid(c.rows, c.cols, false);
        ASSERT_NE(grid, nullptr);
        // 70000 x 32767 is 2293690000, past the signed 32-bit limit of 2147483647, which is
        // reached after 65538 lines.
        for (uint32_t i = 0; i < LINES; ++i) {
            MSGS_DG2Size size { i, DG2_MAX_SIZE };
            grid->Msg(c.across ? DG2_SET_COL_WIDTH : DG2_SET_ROW_HEIGHT, &size);
        }
        Relayout();
        int32_t last = INT32_MIN;
        // Looking at every 997th line is enough: the samples from 65802 on lie beyond the limit,
        // where a wrapped sum would turn negative. Equal edges pass, so positions held at a
        // maximum are accepted.
        for (uint32_t i = 0; i < LINES; i += 997) {
            const DGITEM* cell = c.across ? grid->Item(0, i) : grid->Item(i, 0);
            const int32_t edge = c.across ? cell->left : cell->top;
            EXPECT_GE(edge, last) << i;
            last = edge;
        }
        window->Release();
        window = nullptr;
    }
}

} // namespace
