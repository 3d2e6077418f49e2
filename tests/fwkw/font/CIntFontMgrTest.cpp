/*
 * Exercises how the integer font manager turns a face name into a face object, and what it falls
 * back on when the name leads nowhere. Tests that need their own font files or session state set
 * these up before MakeManager. AddBuiltInPack comes after it, because it sends its notice to the
 * manager's global slot. Faces got through Face and fonts got through Font are held by the fixture
 * until teardown, so tests can compare raw pointers without releasing them.
 */
#include "tests/fwkw/font/FontFixture.h"

#include "fwkc/sdk/IStrList.h"

#include <ft2build.h>
#include FT_FREETYPE_H

TEST_F(FontTest, PreferredListHoldsTheSixFacesInOrderAndTheSessionIsTold)
{
    MakeManager();
    auto* list = reinterpret_cast<IMObject*>(mgr->Msg(INTFONT_GET_FACE_LIST, nullptr));
    ASSERT_NE(list, nullptr);
    const wchar_t* expected[] = { L"unicode.ttf", L"verdana.ttf", L"arial.ttf", L"trebuc.ttf",
        L"DejaVuSans.ttf", L"DejaVuSansMono.ttf" };
    // Stops the test on a wrong count, so the loop below never asks for an index the list lacks.
    ASSERT_EQ(list->Msg(STRLIST_COUNT, nullptr), 6);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(list->Msg(STRLIST_GET_STR, MsgParam(i))),
            expected[i]);
    EXPECT_EQ(session.CountOf(SESSION_FONT_MGR_INIT), 1u);
    EXPECT_EQ(GPObj(GP_INT_FONT_MGR), mgr.get());
}

TEST_F(FontTest, WithoutAnyFontFileEveryRequestFailsUntilThePackBringsDejaVuSans)
{
    MakeManager();
    EXPECT_EQ(Face(L"nosuch.ttf"), nullptr);
    EXPECT_EQ(mgr->Msg(INTFONT_MAKE_FONT, const_cast<wchar_t*>(L"nosuch.ttf")), 0);
    AddBuiltInPack();
    // The same name failed above, so this also shows that an earlier failure is not remembered.
    EXPECT_EQ(FaceName(Face(L"nosuch.ttf")), L"DejaVuSans.ttf");
    EXPECT_EQ(FaceName(Face(L"nosuch")), L"DejaVuSans.ttf");
}

TEST_F(FontTest, AFontInTheFontsFolderBeforeThePackBecomesTheFallback)
{
    // Two folders below the fonts folder, so the face is found only if the search goes down into
    // sub-folders.
    PutFont("DejaVuSansMono.ttf", "DejaVuSansMono.ttf", "deep/er");
    MakeManager();
    EXPECT_EQ(FaceName(Face(L"nosuch.ttf")), L"DejaVuSansMono.ttf");
    // The pack keeps the fallback that exists, and serves the faces it holds.
    AddBuiltInPack();
    EXPECT_EQ(FaceName(Face(L"nosuch.ttf")), L"DejaVuSansMono.ttf");
    EXPECT_EQ(FaceName(Face(L"DejaVuSerif.ttf")), L"DejaVuSerif.ttf");
}

TEST_F(FontTest, FacesAreFoundInTheResourceFoldersOfTheHomeFolder)
{
    // "%AppData/rsc/" is the fonts folder itself, which the tests above cover.
    const std::string home = NarrowName(NamedPath(L"%Home").c_str());
    const struct { std::string folder; const char* face; const wchar_t* name; const char* family; }
    places[] = {
        { home + "/Quillmoor/rsc", "DejaVuSansMono.ttf", L"two.ttf", "DejaVu Sans Mono" },
        { home + "/qolm/fwkw/rsc", "DejaVuSerif.ttf", L"three.ttf", "DejaVu Serif" },
    };
    for (auto& p : places) {
        std::filesystem::create_directories(p.folder);
        // The copy gets a new file name, so the name checked below comes from the file while the
        // family name proves which font data was loaded.
        std::filesystem::copy_file(DejaVuFile(p.face), p.folder + "/" + NarrowName(p.name));
    }
    MakeManager();
    for (auto& p : places) {
        IMObject* face = Face(p.name);
        ASSERT_NE(face, nullptr) << p.family;
        EXPECT_EQ(FaceName(face), p.name);
        EXPECT_STREQ(reinterpret_cast<FT_Face>(face->Msg(FFACE_GET_FT_FACE, nullptr))->family_name,
            p.family);
    }
}

TEST_F(FontTest, NamesFindOneFaceWhateverTheirCaseOrMissingType)
{
    MakeManager();
    AddBuiltInPack();
    IMObject* face = Face(L"DejaVuSans.ttf");
    ASSERT_NE(face, nullptr);
    // Compares pointers, not names: a second face object made from the same file would fail here.
    EXPECT_EQ(Face(L"dejavusans.TTF"), face);
    EXPECT_EQ(Face(L"DejaVuSans"), face);
    EXPECT_EQ(mgr->Msg(INTFONT_FIND_FONT_FACE, const_cast<wchar_t*>(L"DEJAVUSANS.TTF")),
        reinterpret_cast<MRESULT>(face));
    // Find takes the name as the face was made: without its type it finds nothing.
    EXPECT_EQ(mgr->Msg(INTFONT_FIND_FONT_FACE, const_cast<wchar_t*>(L"DejaVuSans")), 0);
}

TEST_F(FontTest, NullAndEmptyNamesTakeTheSessionDefault)
{
    // Differs from the pack's fallback, DejaVuSans.ttf; with the fixture's own default the test
    // could not tell the two apart.
    SetDefaultFace(L"DejaVuSansMono.ttf");
    MakeManager();
    AddBuiltInPack();
    EXPECT_EQ(FaceName(Face(nullptr)), L"DejaVuSansMono.ttf");
    EXPECT_EQ(FaceName(Face(L"")), L"DejaVuSansMono.ttf");
}

TEST_F(FontTest, AnEmptySessionSlotIsTolerated)
{
    ClearSlot(GP_SESSION_MGR);
    MakeManager();
    AddBuiltInPack();
    EXPECT_EQ(FaceName(Face(nullptr)), L"DejaVuSans.ttf");  // the fallback
}

TEST_F(FontTest, MonosIsTheMonospacedDejaVuFace)
{
    MakeManager();
    AddBuiltInPack();
    IMObject* monos = Face(L"monos.ttf");
    ASSERT_NE(monos, nullptr);
    EXPECT_EQ(FaceName(monos), L"monos.ttf");
    auto face = reinterpret_cast<FT_Face>(monos->Msg(FFACE_GET_FT_FACE, nullptr));
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans Mono");
}

TEST_F(FontTest, ANameTooLongForItsTypeIsNotLookedForAndFallsBack)
{
    MakeManager();
    AddBuiltInPack();
    // Adding ".ttf" to FWK_MAX_PATH - 3 characters gives FWK_MAX_PATH + 1, too long even before
    // the terminator.
    std::wstring name(FWK_MAX_PATH - 3, L'a');
    EXPECT_EQ(FaceName(Face(name.c_str())), L"DejaVuSans.ttf");
    std::wstring huge(5000, L'b');
    EXPECT_EQ(FaceName(Face(huge.c_str())), L"DejaVuSans.ttf");
}

TEST_F(FontTest, BytesThatAreNoFontFallBackAndAreFreed)
{
    // The name matches a file, so the request fails only when its 17 bytes of text are opened as a
    // font.
    ASSERT_TRUE(WriteFileBytes(fontsFolder + "/broken.ttf", "not a font at all"));
    MakeManager();
    AddBuiltInPack();
    EXPECT_EQ(FaceName(Face(L"broken.ttf")), L"DejaVuSans.ttf");
}

TEST_F(FontTest, AFaceReadFromAFileLivesWhileAFontUsesIt)
{
    PutFont("DejaVuSerif.ttf", "serif.ttf");
    MakeManager();
    IMObject* font = Font(L"serif.ttf", 16);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FaceName(font), L"serif.ttf");
    // The manager may go first: the font keeps its face and the face its library.
    mgr.reset();
    // From here on Face and Font must not be called, as both go through the released manager.
    MSGS_FtTextSize size { L"Hello", nullptr };
    // Zeroed so that a positive width can only come from the message.
    int32_t wh[2] = {};
    size.size = wh;
    EXPECT_EQ(font->Msg(FTFONT_TEXT_SIZE, &size), 1);
    EXPECT_GT(wh[0], 0);
}
