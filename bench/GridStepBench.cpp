// The data grid of 100,000 rows x 10 columns in a headless 800 x 600 window, each step laid out
// and painted as a user's action would be:
//   wheel:     one wheel step down (the grid lays out every cell again and paints the rows shown);
//   jump:      the vertical bar moved to its end and back to the start (two steps, timed each);
//   edge drag: a column edge dragged by one pixel, left and right in turn.
// Each kind is repeated and its worst and median step reported against the goal of 16 ms, a
// frame at 60 Hz.
//
//   bench_gridsteps [STEPS]

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/ctl/CDataGrid2.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IWindow.h"
#include "tools/ctlprobe/CtlDescription.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRows = 100000, kCols = 10;
constexpr double kGoalMs = 16.0;

CDataGrid2* MakeGrid(IMObject*& window)
{
    CtlDescription desc;
    window = desc.Build(L"WINDOW,7,100,100,800,600,0\n{\nCONTAINER,1\n{\n"
                        L"DATAGRID,801,PARENT,10,10,-10,-10,0\n}\n}\nEND\n");
    if (!window)
        return nullptr;
    CDataGrid2* grid = nullptr;
    auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end && !grid;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr)))
        grid = dynamic_cast<CDataGrid2*>(c);
    if (!grid)
        return nullptr;
    MSGS_DG2Range cols { 0, kCols }, rows { 0, kRows };
    grid->Msg(DG2_ADD_COLUMNS, &cols);
    grid->Msg(DG2_ADD_ROWS, &rows);
    for (uint32_t r = 0; r < kRows; ++r) {
        for (uint32_t c = 0; c < kCols; ++c) {
            const std::wstring text = std::to_wstring(r) + L"," + std::to_wstring(c);
            MSGS_DG2CellText set { r, c, text.c_str() };
            grid->Msg(DG2_SET_ITEM_TEXT, &set);
        }
    }
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    return grid;
}

// The grid's vertical bar: the first scroll bar among its children.
IMObject* VerticalBar(IMObject* grid)
{
    auto* end = reinterpret_cast<IMObject*>(grid->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(grid->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        if (c->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_SCROLLBAR)
            return c;
    }
    return nullptr;
}

// Milliseconds of each step.
std::vector<double> Time(int steps, const std::function<void(int)>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        auto start = std::chrono::steady_clock::now();
        step(i);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

bool Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double worst = ms.back(), median = ms[ms.size() / 2];
    std::printf("%-10s median %6.2f ms, worst %6.2f ms (goal <= %.0f ms)%s\n", what, median, worst, kGoalMs,
        worst <= kGoalMs ? "" : "  OVER");
    return worst <= kGoalMs;
}

MOUSEPKT Packet(uint32_t event, int32_t x, int32_t y)
{
    MOUSEPKT pkt {};
    pkt.event = event;
    pkt.x = x;
    pkt.y = y;
    return pkt;
}

} // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (unsigned int error = InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "bench_gridsteps: the window layer did not start (%u)\n", error);
        return 1;
    }
    LoadDefaultResources();
    IMObject* window = nullptr;
    CDataGrid2* grid = MakeGrid(window);
    IMObject* bar = grid ? VerticalBar(grid) : nullptr;
    if (!grid || !bar) {
        std::fprintf(stderr, "bench_gridsteps: no grid\n");
        return 1;
    }
    const DGITEM* first = grid->Item(1, 1);
    bool ok = true;
    ok &= Report("wheel", Time(steps, [&](int) {
        MOUSEPKT pkt = Packet(MOUSE_WHEEL, first->left + 5, first->top + 5);
        pkt.wheel = 120;
        grid->Msg(CTL_MOUSE_EVENT, &pkt);
    }));
    ok &= Report("jump", Time(steps, [&](int i) {
        double pos = i % 2 ? 0.0 : double(kRows - 1);  // the last step: one per row
        bar->Msg(SB_SET_POS, &pos);
        MSGS_CtlNotify n { 0, reinterpret_cast<IControl*>(bar), 0 };
        grid->Msg(SB_CHANGE, &n);
    }));
    // The jump lands on the end: the last row is shown inside the grid.
    double end = double(kRows - 1);
    bar->Msg(SB_SET_POS, &end);
    MSGS_CtlNotify toEnd { 0, reinterpret_cast<IControl*>(bar), 0 };
    grid->Msg(SB_CHANGE, &toEnd);
    const RECT area = *reinterpret_cast<const RECT*>(grid->Msg(CTL_GET_RECT, nullptr));
    const DGITEM* last = grid->Item(kRows - 1, 0);
    const bool atEnd = last->top >= area.top && last->bottom <= area.bottom;
    std::printf("jump to the end shows the last row: %s\n", atEnd ? "yes" : "NO");
    ok &= atEnd;
    const DGITEM* head = grid->Item(0, 2);
    const int32_t y = (head->top + head->bottom) / 2;
    int32_t x = head->right;
    MOUSEPKT press = Packet(MOUSE_LEFT_DOWN, x, y);
    grid->Msg(CTL_MOUSE_EVENT, &press);
    ok &= Report("edge drag", Time(steps, [&](int i) {
        x += i % 2 ? -1 : 1;
        MOUSEPKT drag = Packet(MOUSE_LEFT_DRAG, x, y);
        grid->Msg(CTL_MOUSE_EVENT, &drag);
    }));
    MOUSEPKT release = Packet(MOUSE_LEFT_UP, x, y);
    grid->Msg(CTL_MOUSE_EVENT, &release);
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return ok ? 0 : 1;
}
