#pragma once
// A drawing context on a window-image double, with the session-manager double in slot 18, and
// helpers that print pixels as text pictures for exact golden comparisons.

#include "fwkw/sdk/IDraw.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SessionMgrDouble.h"
#include "tests/support/WinImageDouble.h"

#include <algorithm>
#include <string>
#include <vector>
#include <type_traits>

struct Canvas {
    WinImageDouble img;
    IMObject* dc;

    Canvas(uint32_t w, uint32_t h, bool device = true) : img(w, h, device), dc(MakeDraw(&img)) {}
    ~Canvas() { dc->Release(); }
    MRESULT operator()(unsigned int msg, void* param = nullptr) { return dc->Msg(msg, param); }
    template <class T>
        requires std::is_integral_v<T>
    MRESULT operator()(unsigned int msg, T value)
    {
        return dc->Msg(msg, MsgParam(uintptr_t(value)));
    }

    // '#' where the pixel differs from bg, '.' elsewhere; rows end with '\n'.
    std::string Picture(uint32_t bg = 0xFF000000u) const
    {
        std::string s;
        for (uint32_t y = 0; y < img.info.height; ++y) {
            for (uint32_t x = 0; x < img.info.width; ++x)
                s += img.Pixel(int32_t(x), int32_t(y)) == bg ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

// How many times each pixel was written with the ink 0x40FFFFFF in mode 0 over opaque black:
// every write moves byte 0 one step along a fixed sequence (0, 64, 112, 148, ...).
inline std::vector<int> WriteCounts(const WinImageDouble& img)
{
    std::vector<int> steps { 0 };
    for (int i = 0; i < 12; ++i)
        steps.push_back(int((255 * 64 + steps.back() * 191 + 127) / 255));
    std::vector<int> counts;
    for (uint32_t word : img.Pixels()) {
        auto it = std::find(steps.begin(), steps.end(), int(word & 0xFF));
        counts.push_back(it == steps.end() ? -1 : int(it - steps.begin()));
    }
    return counts;
}

// The counts as a picture: a digit per pixel, rows end with '\n'.
inline std::string CountPicture(const WinImageDouble& img)
{
    std::vector<int> counts = WriteCounts(img);
    std::string s;
    for (size_t i = 0; i < counts.size(); ++i) {
        s += counts[i] < 0 ? '?' : char('0' + counts[i]);
        if ((i + 1) % img.info.width == 0)
            s += '\n';
    }
    return s;
}

constexpr uint32_t kCountInk = 0x40FFFFFF;

class DrawTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        SetSlot(GP_SESSION_MGR, &session);
    }
    SessionMgrDouble session;
};
