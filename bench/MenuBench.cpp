// The press on a menu bar item to the first frame of its drop-down, against a bare pop-up window
// of the drop-down's size shown with one filled frame: a timed program on the headless backend,
// both sides in the same process on the same backend, run interleaved. Ours is the whole road
// of the press: the window's handler, the window manager's routing, the bar, the drop-down's
// items and measuring, its window, painting through the style manager and the present. The peer
// makes the platform window, fills a frame and presents it.
//
//   bench_menu [ROUNDS]   prints the median of each side in microseconds and ours over theirs

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/win/CWindowMac.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

void LoadDefaultResources();

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Micros(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr)) {
        std::fprintf(stderr, "bench_menu: the window layer did not start\n");
        return 1;
    }
    LoadDefaultResources();
    platform::HeadlessBackend* backend = platform::Headless();
    IWindow* window = MakeWindow(WINTYPE_MAIN, nullptr, 100, 100, 400, 300, true, false);
    IControl* bar = MakeMenuBar(reinterpret_cast<IControl*>(static_cast<IMObject*>(window)), 5, 5);
    window->Msg(WIN_CTRLS_CHANGED, nullptr);
    backend->PumpUntilIdle();
    const platform::WindowId main = backend->FrontWindow();

    std::vector<double> ours, bare;
    platform::Rect size;
    for (int i = 0; i < rounds; ++i) {
        platform::Event press = platform::MakeEvent(platform::EventKind::MouseDown, main);
        press.x = 20;
        press.y = 10;
        press.button = 1;
        press.clicks = 1;
        auto t0 = Clock::now();
        backend->Inject(press);
        backend->PumpUntilIdle();
        auto t1 = Clock::now();
        const platform::WindowId popup = backend->FrontWindow();
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        if (popup == main || !backend->Surface(popup, pixels, w, h) || pixels.empty() || pixels[w * 2 + 2] == 0) {
            std::fprintf(stderr, "bench_menu: no drop-down frame after the press\n");
            return 1;
        }
        size = backend->Bounds(popup);
        ours.push_back(Micros(t0, t1));
        platform::Event release = platform::MakeEvent(platform::EventKind::MouseUp, main);
        release.x = 20;
        release.y = 10;
        release.button = 1;
        backend->Inject(release);
        bar->Msg(WIN_CLOSE_DROPDOWN, nullptr);
        backend->PumpUntilIdle();

        // The peer: a pop-up window of the same size with one filled frame.
        t0 = Clock::now();
        platform::WindowDesc desc;
        desc.cls = platform::WindowClass::Popup;
        desc.framed = false;
        desc.shadow = false;
        desc.bounds = size;
        const platform::WindowId id = backend->CreateWindow(desc);
        backend->Show(id, true);
        std::vector<uint32_t> frame(size_t(size.w) * size.h, 0xFFF0F4FA);
        platform::ImageView view { reinterpret_cast<const uint8_t*>(frame.data()), size.w, size.h, size.w * 4 };
        backend->Present(id, view, { 0, 0, size.w, size.h });
        t1 = Clock::now();
        if (!backend->Surface(id, pixels, w, h) || w != size.w || h != size.h || pixels[w * 2 + 2] == 0) {
            std::fprintf(stderr, "bench_menu: the bare window showed no frame\n");
            return 1;
        }
        bare.push_back(Micros(t0, t1));
        backend->DestroyWindow(id);
    }
    const double a = Median(ours), b = Median(bare);
    std::printf("drop-down %dx%d: press to first frame %.1f us, bare pop-up window %.1f us, ratio %.2f\n", size.w,
        size.h, a, b, b > 0 ? a / b : 0);
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return 0;
}
