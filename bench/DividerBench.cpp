// One drag step of a divider bar against a plain repaint of the same window. The window holds
// a label docked at the top, the bar under it, and a container of 200 labels (20 rows of 10)
// below; each step moves the bar by one pixel (down, then back up), which lays the window's
// content out again and repaints it. The plain repaint paints the same content without a layout
// (CTL_CHANGED on the same container). Both run headless in turn, round after round; the best
// round of each is reported with the ratio (step / repaint) and the step's budget of 16 ms (one
// frame at 60 Hz). The window is shown and its first frame drawn before anything is timed: a
// window paints nothing until then, and timing a paint that does not happen would report a
// budget met for nothing. So the bench checks that painting really changes the image: a
// repaint over a cleared image fills it again, and one step moves the bar (the image differs).
// After an even number of steps the content is where it started, and the image must be the
// plain repaint's, byte for byte. Any of these failing fails the bench (status 1).
//
//   bench_divider [ROUNDS]

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IDividerBar.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/ctlprobe/CtlDescription.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLabels = 200, kColumns = 10;
constexpr double kBudgetMs = 16.0;

std::wstring Description()
{
    std::wstring text = L"WINDOW,7,0,0,800,600,0\n{\nCONTAINER,1\n{\n"
                        L"LABEL,10,TOP,0,0,0,0,100,\"Docked above the divider\",NONE\n"
                        L"DIVIDERBAR,802,TOP,0,0,0,0,6,0,0\nCONTAINER,2\n{\n";
    for (int i = 0; i < kLabels; ++i) {
        const int x = 10 + (i % kColumns) * 78, y = 10 + (i / kColumns) * 22;
        text += L"LABEL," + std::to_wstring(100 + i) + L",PARENT," + std::to_wstring(x) + L"," + std::to_wstring(y)
            + L",74,20,0,\"Label " + std::to_wstring(i) + L"\",NONE\n";
    }
    return text + L"}\n}\n}\nEND\n";
}

IMObject* FindId(IMObject* root, unsigned id)
{
    auto* end = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(root->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr)))
        if (c->Msg(DBOBJECT_GET_ID, nullptr) == MRESULT(id))
            return c;
    return nullptr;
}

std::vector<unsigned char> Pixels(IMObject* window)
{
    auto* image = reinterpret_cast<IMObject*>(window->Msg(DRAW_GET_IMAGE, nullptr));
    auto* info = reinterpret_cast<const IMGINFO*>(SendMsg(image, IMG_GET_INFO));
    if (!info || !info->pixels)
        return {};
    return std::vector<unsigned char>(info->pixels, info->pixels + info->size);
}

// Clears the window's image, so that a paint that does not happen shows.
void ClearImage(IMObject* window)
{
    auto* image = reinterpret_cast<IMObject*>(window->Msg(DRAW_GET_IMAGE, nullptr));
    auto* info = reinterpret_cast<const IMGINFO*>(SendMsg(image, IMG_GET_INFO));
    if (info && info->pixels)
        std::memset(info->pixels, 0, info->size);
}

double BestMs(int rounds, int reps, const std::function<void()>& work, double& best)
{
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < reps; ++k)
            work();
        std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count() / reps);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "bench_divider: the window layer did not start\n");
        return 1;
    }
    LoadDefaultResources();
    CtlDescription desc;
    IMObject* window = desc.Build(Description());
    if (!window) {
        std::fprintf(stderr, "bench_divider: %s\n", desc.error.c_str());
        return 1;
    }
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    // The window's first frame: until it is drawn, the window does not paint.
    if (auto* headless = platform::Headless())
        headless->PumpUntilIdle();
    IMObject* content = FindId(window, 1);
    IMObject* bar = FindId(window, 802);
    if (!content || !bar) {
        std::fprintf(stderr, "bench_divider: the window lacks its controls\n");
        return 1;
    }
    auto* r = reinterpret_cast<const RECT*>(bar->Msg(CTL_GET_RECT, nullptr));
    const int32_t x = (r->left + r->right) / 2, y = (r->top + r->bottom) / 2;
    MOUSEPKT pkt { MOUSE_LEFT_DOWN, x, y, 0, nullptr, window, 0, x, y };
    bar->Msg(CTL_MOUSE_EVENT, &pkt);
    pkt.event = MOUSE_LEFT_DRAG;
    bool down = true;
    auto step = [&] {
        pkt.y = down ? y + 1 : y;
        down = !down;
        bar->Msg(CTL_MOUSE_EVENT, &pkt);
    };
    auto repaint = [&] { content->Msg(CTL_CHANGED, MsgParam(1)); };

    // Painting must change the image before its time means anything.
    ClearImage(window);
    const std::vector<unsigned char> cleared = Pixels(window);
    repaint();
    const std::vector<unsigned char> painted = Pixels(window);
    step();
    const bool paints = !painted.empty() && painted != cleared && Pixels(window) != painted;
    step();
    if (!paints) {
        std::fprintf(stderr, "bench_divider: nothing was painted: no time to report\n");
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
        RunWinApp();
        return 1;
    }

    double bestStep = 1e300, bestRepaint = 1e300;
    for (int i = 0; i < rounds; ++i) {
        BestMs(1, 10, step, bestStep);  // an even count: the bar ends where it began
        BestMs(1, 10, repaint, bestRepaint);
    }
    step();
    step();
    const std::vector<unsigned char> afterSteps = Pixels(window);
    repaint();
    const bool same = !afterSteps.empty() && afterSteps == Pixels(window);
    pkt.event = MOUSE_LEFT_UP;
    bar->Msg(CTL_MOUSE_EVENT, &pkt);

    std::printf("divider step (relayout + repaint), %d labels: %.3f ms\n", kLabels, bestStep);
    std::printf("plain repaint of the same window:        %.3f ms\n", bestRepaint);
    std::printf("ratio step / repaint: %.2f; budget %.0f ms: %s; images %s\n", bestStep / bestRepaint, kBudgetMs,
        bestStep <= kBudgetMs ? "met" : "MISSED", same ? "equal" : "DIFFER");
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return same && bestStep <= kBudgetMs ? 0 : 1;
}
