// The circular pop-up's background: the style's circle icon on a fresh machine, replaced by a
// picture the user puts at "%RscPath/customcmenu.png".

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IMenuMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr uint32_t CUSTOM_COLOUR = 0xFF20C040;

class CPopupMenuCTest : public WinAppTest {
protected:
    // The circle of a two-item menu around (150, 100) of a window; the pixel at (x, y) of its
    // pop-up window as shown.
    uint32_t CirclePixel(int32_t x, int32_t y)
    {
        EXPECT_EQ(GPSend(GP_MENU_MGR, MENU_LOAD_TEXT,
                      const_cast<wchar_t*>(L"14 C\n2,0,0,Cut,,X;\n2,0,0,Copy,,C;\n")),
            1);
        reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA))->rbType = 1;
        CWindowMac* w = Open(300, 200);
        MSGS_WinMgrPopup rec { w, 150, 100, reinterpret_cast<IMObject*>(uintptr_t(14)),
            reinterpret_cast<IMObject*>(uintptr_t(2)) };
        GPSend(GP_WINMGR, WINMGR_MAKE_POPUP, &rec);
        backend->PumpUntilIdle();
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        const platform::WindowId circle = backend->FrontWindow();
        EXPECT_NE(circle, w->PlatformId());
        EXPECT_TRUE(backend->Surface(circle, pixels, width, height));
        EXPECT_EQ(width, 141);
        if (const char* dir = getenv("FWK_SNAP_DIR"))
            backend->SavePng(
                circle, std::string(dir) + "/circle-" + std::to_string(++snaps) + ".png");
        platform::Event escape = platform::MakeEvent(platform::EventKind::Key, 0);
        escape.key = platform::KEY_ESCAPE;
        Inject(w, escape);
        w->Release();
        return width > x && height > y ? pixels[size_t(y * width + x)] : 0;
    }
    // Writes a one-colour picture as the custom background.
    void PutCustomBackground()
    {
        wchar_t folder[FWK_MAX_PATH] = {};
        MSGS_SysNamedPath path { L"%RscPath", folder };
        GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &path);
        ASSERT_NE(folder[0], 0);
        const std::wstring wide(folder);
        const std::string narrow(wide.begin(), wide.end());
        std::string made;
        for (size_t at = 1; at != std::string::npos; at = narrow.find('/', at + 1)) {
            made = narrow.substr(0, narrow.find('/', at + 1));
            mkdir(made.c_str(), 0700);
        }
        IImage* image = MakeImage(141, 141);
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        for (uint32_t i = 0; i < info->size / 4; ++i) {
            for (int b = 0; b < 4; ++b)
                info->pixels[i * 4 + b] = uint8_t(CUSTOM_COLOUR >> (8 * b));
        }
        const std::wstring file = wide + L"/customcmenu.png";
        EXPECT_EQ(image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(file.c_str())), 1);
        image->Release();
    }
    int snaps = 0;
};

TEST_F(CPopupMenuCTest, AFileAtTheResourcePathReplacesTheCirclesBackground)
{
    // A corner of the square stays outside every sector and the centre: it shows the background.
    const uint32_t fresh = CirclePixel(3, 3);
    EXPECT_NE(fresh, CUSTOM_COLOUR);
    PutCustomBackground();
    EXPECT_EQ(CirclePixel(3, 3), CUSTOM_COLOUR);
}

} // namespace
