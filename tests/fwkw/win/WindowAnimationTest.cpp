// A window whose callback data names an animation kind opens animated when the session allows
// it: the content grows from the top-left corner over the 16 ms steps, then stands whole.

#include "fwkw/sdk/ISessionMgr.h"
#include "tests/fwkw/win/WinAppFixture.h"

#include <chrono>

namespace {

class WindowAnimationTest : public WinAppTest {
protected:
    void Run(int ms)
    {
        platform::MainRunLoop().RunFor(std::chrono::milliseconds(ms));
        backend->PumpUntilIdle();
    }
    uint32_t Pixel(CWindowMac* w, int32_t x, int32_t y)
    {
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), px, width, height);
        return x < width && y < height ? px[size_t(y) * width + x] : 0;
    }
};

TEST_F(WindowAnimationTest, AnOpeningCornerAnimationGrowsTheContentThenShowsItWhole)
{
    auto* session = reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    ASSERT_TRUE(session);
    session->canAnimate = 1;
    IWindow* made = MakeWindow(WINTYPE_TOOL, nullptr, 100, 50, 100, 50, false, false);
    auto* w = reinterpret_cast<CWindowMac*>(static_cast<IMObject*>(made));
    w->Msg(WIN_SET_CB_DATA, MsgParam(1));
    auto* content = new FakeControl(w, 1, { 0, 0, 100, 50 }, 0xFFFF0000);
    w->Msg(WIN_SHOW, nullptr);
    backend->PumpUntilIdle();
    Run(40);
    // Part way: the top-left corner shows the content, the bottom-right one not yet.
    EXPECT_EQ(Pixel(w, 2, 2), 0xFFFF0000u);
    EXPECT_NE(Pixel(w, 97, 47), 0xFFFF0000u);
    Run(300);
    EXPECT_EQ(Pixel(w, 97, 47), 0xFFFF0000u);
    EXPECT_GE(content->draws, 2);
    w->Msg(WIN_CLOSE, nullptr);
}

} // namespace
