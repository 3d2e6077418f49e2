// The wheel has one meaning in every scrolling control: a turn toward the user scrolls toward
// the end, a turn away toward the start. A list, a tree and a data grid side by side in one
// window, each turned by the same wheel events played at the window.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/ctl/CDataGrid2.h"
#include "fwkw/sdk/IDataGrid.h"
#include "fwkw/sdk/IListCtl.h"
#include "fwkw/sdk/ITreeCtl.h"

#include <functional>
#include <string>

namespace {

constexpr uint32_t ROWS = 40;

// The first row a control shows.
int32_t FirstDrawn(IMObject* control, unsigned int drawnRow)
{
    control->Msg(CTL_CHANGED, MsgParam(1));
    MSGS_DrawnRow row { 0, -1, {}, nullptr, 0 };
    control->Msg(drawnRow, &row);
    return row.index;
}

int32_t FirstGridRow(IMObject* control)
{
    auto* grid = dynamic_cast<CDataGrid2*>(control);
    const int32_t top = reinterpret_cast<const RECT*>(control->Msg(CTL_GET_RECT, nullptr))->top;
    for (uint32_t r = 0; r < grid->Rows(); ++r) {
        if (grid->Item(r, 0)->bottom > top)
            return int32_t(r);
    }
    return -1;
}

} // namespace

TEST_F(CtlTest, AWheelTurnScrollsAListATreeAndAGridTheSameWay)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,620,200,0\n{\nCONTAINER,1\n{\n"
                          L"LISTBOX,10,PARENT,10,10,190,140,0\n"
                          L"TREELIST,20,PARENT,210,10,190,140,0\n"
                          L"DATAGRID,30,PARENT,410,10,190,140,0\n}\n}\nEND\n");
    ASSERT_TRUE(w);
    IMObject* list = Find(w, 10);
    IMObject* tree = Find(w, 20);
    IMObject* grid = Find(w, 30);
    ASSERT_TRUE(list && tree && grid);
    for (uint32_t i = 0; i < ROWS; ++i) {
        const std::wstring text = L"row " + std::to_wstring(100 + i);
        MSGS_ListAddItem item { text.c_str(), i };
        list->Msg(LI_ADD_ITEM, &item);
        MSGS_TreeAddItem node { text.c_str(), i, nullptr, 0, 1 };
        tree->Msg(TREE_ADD_ITEM, &node);
    }
    MSGS_DG2Range cols { 0, 2 }, rows { 0, ROWS };
    grid->Msg(DG2_ADD_COLUMNS, &cols);
    grid->Msg(DG2_ADD_ROWS, &rows);
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    backend->PumpUntilIdle();

    struct Case {
        const char* name;
        IMObject* control;
        std::function<int32_t()> first;
    } cases[] = {
        { "list", list, [&] { return FirstDrawn(list, LI_DRAWN_ROW); } },
        { "tree", tree, [&] { return FirstDrawn(tree, TREE_DRAWN_ROW); } },
        { "grid", grid, [&] { return FirstGridRow(grid); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = Rect(c.control);
        const std::string at = "wheel " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
        const int32_t top = c.first();
        ASSERT_EQ(top, 0);
        Play(at + " -2\n");  // toward the user
        backend->PumpUntilIdle();
        EXPECT_GT(c.first(), top);
        Play(at + " 2\n");  // away from the user
        backend->PumpUntilIdle();
        EXPECT_EQ(c.first(), top);
    }
    w->Release();
}
