#pragma once
// Fonts under test: a real system object (home in a private folder, so "%Fonts" is a folder the
// test controls), the session double in slot 18 (default face "DejaVuSans.ttf"), and the
// integer font manager made on demand, after the test has put font files where it wants them.
// The built-in pack is registered only when a test asks for it.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "tests/fwkc/system/CSystemMacFixture.h"
#include "tests/support/SessionMgrDouble.h"

#include <filesystem>
#include <string>

// The DejaVu faces that the build packs, straight from the package, for independent checks.
inline std::string DejaVuFile(const std::string& face)
{
    return "/usr/share/fonts/truetype/dejavu/" + face;
}

class FontTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        SetSlot(GP_SESSION_MGR, &session);
        fontsFolder = NarrowName(NamedPath(L"%Fonts").c_str());
        std::filesystem::create_directories(fontsFolder);
    }

    void TearDown() override
    {
        fonts.clear();
        keep.clear();
        mgr.reset();
        StopSystem();
        GPFixture::TearDown();
    }

    // Copies a DejaVu face into the fonts folder (or a sub-folder of it) under a name.
    void PutFont(const std::string& face, const std::string& as, const std::string& sub = "")
    {
        std::string dir = sub.empty() ? fontsFolder : fontsFolder + "/" + sub;
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(DejaVuFile(face), dir + "/" + as);
    }

    void SetDefaultFace(const wchar_t* name) { session.defaultFont = name; }

    void MakeManager() { mgr.reset(MakeIntFontMgr()); }

    // Registers the built-in pack and tells the font manager, as the window manager does.
    void AddBuiltInPack()
    {
        LoadDefaultResources();
        GPSend(GP_INT_FONT_MGR, WINMGR_EMBEDDED_PB_ADDED);
    }

    // A face (one reference, released at the end of the test) and its file name.
    IMObject* Face(const wchar_t* name)
    {
        auto* face = reinterpret_cast<IMObject*>(
            mgr->Msg(INTFONT_GET_FONT_FACE, const_cast<wchar_t*>(name)));
        if (face)
            keep.push_back(Ref<IMObject>(face));
        return face;
    }
    static std::wstring FaceName(IMObject* faceOrFont)
    {
        if (!faceOrFont)
            return L"<none>";
        auto* name = reinterpret_cast<IMObject*>(faceOrFont->Msg(FTFONT_GET_FACE_NAME, nullptr));
        return name ? reinterpret_cast<const wchar_t*>(name->Msg(STR_GET_TEXT_W, nullptr)) : L"";
    }

    // A font on a face with a style set; the fixture keeps it.
    IMObject* Font(const wchar_t* name, int32_t height, int32_t gap = 0, int32_t angle = 0)
    {
        auto* font = reinterpret_cast<IMObject*>(
            mgr->Msg(INTFONT_MAKE_FONT, const_cast<wchar_t*>(name)));
        if (!font)
            return nullptr;
        fonts.push_back(Ref<IMObject>(font));
        MSGS_FtTextStyle style { height, gap, angle, 0 };
        font->Msg(FTFONT_SET_TEXT_STYLE, &style);
        return font;
    }

    SessionMgrDouble session;
    std::string fontsFolder;
    Ref<IMObject> mgr;
    std::vector<Ref<IMObject>> keep;
    std::vector<Ref<IMObject>> fonts;
};
