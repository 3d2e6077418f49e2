#include "tests/fwkw/font/Font2Fixture.h"

#include "fwkc/sdk/IStr.h"
#include "fwkw/font/CBiDi.h"
#include "fwkw/font/CFTFontTypeMgr2.h"
#include "fwkw/font/CFontMgr2.h"
#include "fwkw/font/CGlyphCache.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/TestFiles.h"

namespace {

class CFontMgr2Test : public FontMgr2Fixture { };

// Keeps the names it is sent with FM_ENUM_ADD.
class Collector : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == FM_ENUM_ADD)
            names.push_back(static_cast<const wchar_t*>(param));
        return 0;
    }
    std::vector<std::wstring> names;
};

} // namespace

TEST_F(CFontMgr2Test, StartsWithTheCoreAloneAndEndsWithItsServices)
{
    EXPECT_EQ(GPObj(GP_FONT_MGR), mgr.get());
    EXPECT_EQ(hIFontMgr2I, mgr.get());
    EXPECT_NE(hGlyphCache, nullptr);
    EXPECT_NE(hBiDi, nullptr);
    EXPECT_NE(hFTLibrary, nullptr);
    // Dropping the manager must also clear the shared pointers, or code running after it would
    // reach freed objects through them.
    mgr.reset();
    EXPECT_EQ(GPObj(GP_FONT_MGR), nullptr);
    EXPECT_EQ(hIFontMgr2I, nullptr);
    EXPECT_EQ(hGlyphCache, nullptr);
    EXPECT_EQ(hBiDi, nullptr);
    EXPECT_EQ(hFTLibrary, nullptr);
}

TEST_F(CFontMgr2Test, FacesAreMadeOnceWithIdsInRegistrationOrder)
{
    Made sans = MakeFace(L"DejaVuSans");  // ".ttf" is added
    EXPECT_EQ(sans.result, 1);
    EXPECT_EQ(sans.id, 1u);
    EXPECT_EQ(NameOf(FaceById(1)), L"DejaVuSans.ttf");
    Made mono = MakeFace(L"DejaVuSansMono.ttf");
    EXPECT_EQ(mono.result, 1);
    EXPECT_EQ(mono.id, 2u);
    // Other letter case, with or without the extension: the same face.
    for (const wchar_t* name : { L"dejavusans.TTF", L"DEJAVUSANS" }) {
        Made again = MakeFace(name);
        EXPECT_EQ(again.result, 1);
        EXPECT_EQ(again.id, 1u);
    }
    EXPECT_EQ(FaceById(3), nullptr);
    EXPECT_EQ(reinterpret_cast<IMObject*>(
                  mgr->Msg(FM_FIND_FONT_FACE_BY_NAME, const_cast<wchar_t*>(L"dejavusansmono.ttf"))),
        FaceById(2));
}

TEST_F(CFontMgr2Test, AnUnknownExtensionGetsTheDefaultFaceOnce)
{
    // The pack goes in before the first request: without an arial.ttf to find, DejaVuSans.ttf
    // would stand in and the name check would fail.
    AddArialPack();
    Made first = MakeFace(L"fancy.otf");
    // The result is 0 although a usable face was made: it says the asked-for name was not met,
    // while the id leads to the default face.
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(NameOf(FaceById(first.id)), L"arial.ttf");
    Made second = MakeFace(L"other.otf");
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(FaceById(2), nullptr);  // no second default face
}

TEST_F(CFontMgr2Test, AFaceThatCannotBeMadeIsStoodInForUnderItsName)
{
    AddArialPack();
    Made made = MakeFace(L"missing.ttf");
    EXPECT_EQ(made.result, 0);
    EXPECT_EQ(made.id, 0xDEADu);  // no id is stored for a stand-in
    IMObject* face = FaceById(1);
    EXPECT_EQ(NameOf(face), L"arial.ttf");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(SendMsg(face, FFACE_GET_SPEC_NAME)), L"missing.ttf");
    MSGS_FmMakeFont byName { L"missing.ttf", nullptr };
    Ref<IMObject> font(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_NAME, &byName)));
    ASSERT_TRUE(font);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(font->Msg(FTFONT_GET_METRIC2, nullptr)),
        L"arial.ttf - substituted for missing.ttf");
}

TEST_F(CFontMgr2Test, TheSubstitutionNameIsCutToItsBuffer)
{
    AddArialPack();
    std::wstring asked(2000, L'n');
    MSGS_FmMakeFont byName { asked.c_str(), nullptr };
    Ref<IMObject> font(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_NAME, &byName)));
    ASSERT_TRUE(font);
    std::wstring answer = reinterpret_cast<const wchar_t*>(font->Msg(FTFONT_GET_METRIC2, nullptr));
    // 519 characters and the closing null make 520. The lead-in up to "for " takes 28 of them,
    // which leaves 491 of the 2000 letters.
    EXPECT_EQ(answer.size(), 519u);
    EXPECT_EQ(answer.substr(0, 30), L"arial.ttf - substituted for nn");
}

TEST_F(CFontMgr2Test, WithTheBuiltInPackAloneItsSansFaceStandsInForTheDefault)
{
    // The built-in pack holds no "arial.ttf": DejaVuSans stands in, made once, under the name
    // that was asked for.
    Made missing = MakeFace(L"missing.ttf");
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.id, 0xDEADu);
    IMObject* face = FaceById(1);
    EXPECT_EQ(NameOf(face), L"DejaVuSans.ttf");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(SendMsg(face, FFACE_GET_SPEC_NAME)), L"missing.ttf");
    for (const wchar_t* name : { L"arial", L"fancy.otf", L"" }) {
        Made other = MakeFace(name);
        EXPECT_EQ(other.result, 0);
    }
    // The spec name is not fixed when the face is made. Face 1 answered missing.ttf above, and the
    // later requests it served left the default's name there. The font made next for missing.ttf
    // must again show the name of its own request.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(SendMsg(face, FFACE_GET_SPEC_NAME)), L"arial.ttf");
    EXPECT_EQ(FaceById(2), nullptr);
    MSGS_FmMakeFont byName { L"missing.ttf", nullptr };
    Ref<IMObject> font(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_NAME, &byName)));
    ASSERT_TRUE(font);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(font->Msg(FTFONT_GET_METRIC2, nullptr)),
        L"DejaVuSans.ttf - substituted for missing.ttf");
}

TEST_F(CFontMgr2Test, WithoutTheDefaultFaceThereIsNoFaceAndNoEndlessRetry)
{
    // Neither "missing.ttf", "arial.ttf" nor the built-in face exists anywhere.
    ClearSlot(GP_PACK_MGR);
    // With the pack manager's slot empty, neither the name nor its replacements can be found. A
    // failed search for the default face must not start another search for it, or this call would
    // not return.
    EXPECT_EQ(MakeFace(L"missing.ttf").result, 0);
    EXPECT_EQ(MakeFace(L"fancy.otf").result, 0);
    EXPECT_EQ(FaceById(1), nullptr);
    MSGS_FmMakeFont byName { L"missing.ttf", nullptr };
    EXPECT_EQ(mgr->Msg(FM_MAKE_FONT_BY_NAME, &byName), 0);
    EXPECT_EQ(mgr->Msg(FM_MAKE_FONT_BY_ID, MsgParam(1)), 0);
    SetSlot(GP_PACK_MGR, packs.get());
}

TEST_F(CFontMgr2Test, FontsByIdFallBackToFaceOne)
{
    // The order matters: DejaVuSans becomes face 1, which the unused id 7 falls back to, and
    // DejaVuSansMono becomes face 2.
    MakeFace(L"DejaVuSans");
    MakeFace(L"DejaVuSansMono");
    for (uint32_t id : { 2u, 7u }) {
        Ref<IMObject> font(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_ID, MsgParam(id))));
        ASSERT_TRUE(font);
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(font->Msg(FTFONT_GET_METRIC2, nullptr)),
            id == 2 ? L"DejaVuSansMono.ttf" : L"DejaVuSans.ttf");
    }
}

TEST_F(CFontMgr2Test, AvailableFontsAreExactlyTwoNames)
{
    Collector collector;
    EXPECT_EQ(mgr->Msg(FM_ENUM_AVAIL_FONTS, &collector), 0);
    EXPECT_EQ(collector.names, (std::vector<std::wstring> { L"unicode.ttf", L"verdana.ttf" }));
}

TEST_F(CFontMgr2Test, FontFilesComeFromPacksThenTheFontsFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("mine.ttf"), "not really a font"));
    Ref<IStr> folder(MakeStr((dir.wfile("")).c_str()));
    auto load = [&](const wchar_t* name, IStr* fonts) {
        Ref<IStr> str(MakeStr(name));
        // Starts with junk values, so the checks below show that the manager wrote the fields,
        // also on failure, where the pointer must become null.
        FONTBFR2 buffer { reinterpret_cast<unsigned char*>(1), 9, 9 };
        MSGS_FmLoadFontFile rec { str.get(), fonts, &buffer };
        MRESULT found = mgr->Msg(FM_LOAD_FONT_FILE, &rec);
        return std::make_pair(found, buffer);
    };
    auto [inPack, packBytes] = load(L"DejaVuSans.ttf", folder.get());
    EXPECT_EQ(inPack, 1);
    // A set fromPack marks bytes held by the pack, which are not freed here. Bytes read from a
    // file belong to the caller, who gives them back with SYSTEM_MEM_FREE as below.
    EXPECT_EQ(packBytes.fromPack, 1u);
    EXPECT_GT(packBytes.size, 100000u);

    auto [inFolder, fileBytes] = load(L"mine.ttf", folder.get());
    EXPECT_EQ(inFolder, 1);
    EXPECT_EQ(fileBytes.fromPack, 0u);
    ASSERT_EQ(fileBytes.size, 17u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fileBytes.data), 17), "not really a font");
    GPSend(GP_SYSTEM, SYSTEM_MEM_FREE, fileBytes.data);

    // The file is still there, but with a null folder only the packs are searched.
    auto [nowhere, none] = load(L"mine.ttf", nullptr);
    EXPECT_EQ(nowhere, 0);
    EXPECT_EQ(none.data, nullptr);
    // A folder and name too long for a path is not tried.
    auto [tooLong, cut] = load((std::wstring(300, L'x') + L".ttf").c_str(), folder.get());
    EXPECT_EQ(tooLong, 0);
}

TEST_F(CFontMgr2Test, FacesAreMadeFromTheFontsFolder)
{
    // A face read from a file owns its bytes: the fixture finds no block left after the
    // manager is gone.
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("Other.ttf"), ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf")));
    // The first manager goes before the second is made, because both use the same global pointers.
    // The path is set in between, so that it is in place when the new manager looks for its fonts
    // folder.
    mgr.reset();
    sys.namedPaths[L"%Fonts"] = WideName(dir.path());
    mgr.reset(MakeFontMgr2());
    Made made = MakeFace(L"Other");
    EXPECT_EQ(made.result, 1);
    EXPECT_EQ(NameOf(FaceById(made.id)), L"Other.ttf");
}

TEST_F(CFontMgr2Test, TheTypeManagerRegistersForTtfWithTheFontsFolder)
{
    // Registers with a stand-in manager, which keeps what it is given.
    class Registry : public IFontMgr2I {
    public:
        MRESULT Msg(unsigned int msg, void* param) override
        {
            if (msg == FM_REG_FONT_TYPE_MGR) {
                auto* rec = static_cast<MSGS_FmRegTypeMgr*>(param);
                ext = rec->ext;
                // Takes over the type manager and releases it when the registry goes, so the plain
                // pointer returned to the test must not be released there.
                typeMgr.reset(rec->typeMgr);
            }
            return 0;
        }
        std::wstring ext;
        Ref<IMObject> typeMgr;
    };
    mgr.reset();  // one FreeType library at a time
    sys.namedPaths[L"%Fonts"] = L"/usr/share/fonts";
    Registry registry;
    CFTFontTypeMgr2* typeMgr = MakeFTFontTypeMgr2(&registry);
    EXPECT_EQ(registry.typeMgr.get(), typeMgr);
    EXPECT_EQ(registry.ext, L".ttf");
    auto* folder = reinterpret_cast<IStr*>(typeMgr->Msg(FTM_GET_FONTS_DIR, nullptr));
    ASSERT_NE(folder, nullptr);
    // The named path has no closing slash; one is added, so a file name can be appended directly.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(folder->Msg(STR_GET_TEXT_W, nullptr)),
        L"/usr/share/fonts/");
}
