#pragma once
// A headless window layer for the control benchmarks: the system object, the window manager and
// the built-in resources, a window built from description text, and a timer.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/ctlprobe/CtlDescription.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ctlbench {

inline bool Start(int argc, char** argv)
{
    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr))
        return false;
    LoadDefaultResources();
    return true;
}

inline void Stop()
{
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
}

// The window of the description, laid out and painted once.
inline IMObject* Build(const std::wstring& text)
{
    CtlDescription desc;
    IMObject* window = desc.Build(text);
    if (window) {
        window->Msg(WIN_CTRLS_CHANGED, nullptr);
        platform::Headless()->PumpUntilIdle();
    }
    return window;
}

inline double Ms(const std::function<void()>& work)
{
    auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace ctlbench
