// An alert box from MakeDlgAlert to its first frame, headless, against a bare window of the same
// size (340 x 200, the alert's layout without a picture) made and shown to its first frame. Both
// run in one process on the headless backend, in turn, round after round; each round is timed
// from the call to the moment the backend holds the window's first presented frame, and the
// window is closed outside the timing. The medians and the ratio (alert / bare window) are
// printed. Both frames are checked to be 340 x 200, and the alert's to hold more than one
// colour (its title, text and button), once.
//
//   bench_alert [ROUNDS]

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

platform::HeadlessBackend* Backend()
{
    return dynamic_cast<platform::HeadlessBackend*>(platform::Windows());
}

// The front window's first frame: its size, and how many colours it shows.
bool Frame(int32_t& w, int32_t& h, size_t& colours)
{
    std::vector<uint32_t> pixels;
    if (!Backend()->Surface(Backend()->FrontWindow(), pixels, w, h))
        return false;
    colours = std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::filesystem::path home = std::filesystem::temp_directory_path() / "bench_alert";
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr) || !Backend()) {
        std::fprintf(stderr, "bench_alert: the headless window layer did not start\n");
        return 1;
    }
    LoadDefaultResources();
    GPSend(GP_RSC_MGR, RSCMGR_MAKE_STD_RSC_VARS);
    wchar_t title[] = L"Alert";
    wchar_t text[] = L"The installation could not write to the folder you chose. Choose another folder.";

    std::vector<double> alertMs, bareMs;
    bool checked = false;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        IMObject* alert = MakeDlgAlert(title, text, nullptr);
        Backend()->PumpUntilIdle();
        auto t1 = Clock::now();
        int32_t w = 0, h = 0;
        size_t colours = 0;
        if (!alert || !Frame(w, h, colours) || w != 340 || h != 200 || colours < 3) {
            std::fprintf(stderr, "bench_alert: the alert's first frame is wrong (%dx%d, %zu colours)\n", w, h, colours);
            return 1;
        }
        SendMsg(reinterpret_cast<IMObject*>(alert->Msg(DLG_GET_CTL, nullptr)), DLG_END, nullptr);
        Backend()->PumpUntilIdle();

        auto t2 = Clock::now();
        IWindow* bare = MakeWindow(WINTYPE_TOOL, nullptr, 50, 50, 340, 200, true, false);
        Backend()->PumpUntilIdle();
        auto t3 = Clock::now();
        if (!bare || !Frame(w, h, colours) || w != 340 || h != 200) {
            std::fprintf(stderr, "bench_alert: the bare window's first frame is wrong (%dx%d)\n", w, h);
            return 1;
        }
        bare->Msg(WIN_CLOSE, nullptr);
        Backend()->PumpUntilIdle();
        if (GPObj(GP_ALERT_SHOWN)) {
            std::fprintf(stderr, "bench_alert: the alert did not end\n");
            return 1;
        }
        checked = true;
        alertMs.push_back(Ms(t0, t1));
        bareMs.push_back(Ms(t2, t3));
    }
    double a = Median(alertMs), b = Median(bareMs);
    std::printf("MakeDlgAlert to first frame   %8.3f ms (median of %d)\n", a, rounds);
    std::printf("bare 340x200 window           %8.3f ms\n", b);
    std::printf("ratio alert / bare window     %8.2f%s\n", a / b, checked ? "" : " (unchecked)");
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return 0;
}
