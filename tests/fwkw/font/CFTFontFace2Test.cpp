/*
 * Checks a font face against FreeType run directly on the same font bytes. The fixture creates
 * DejaVuSans as face 1 and copies its file out of the pack, so both sides read identical data.
 * Tests ask the face for glyph information and pass that record back to get the raster, then
 * compare advances, placement and coverage. Other tests cover the glyph cache shared by the faces,
 * rotation and metrics.
 */
#include "tests/fwkw/font/Font2Fixture.h"

#include "fwkw/font/CGlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

// FreeType used directly on the same bytes, as the reference the face must agree with.
class Reference {
public:
    // The bytes are copied because FT_New_Memory_Face keeps pointing into the buffer it is given,
    // so m_bytes must live as long as m_face.
    explicit Reference(const std::string& bytes) : m_bytes(bytes)
    {
        FT_Init_FreeType(&m_lib);
        FT_New_Memory_Face(m_lib, reinterpret_cast<const FT_Byte*>(m_bytes.data()),
            static_cast<FT_Long>(m_bytes.size()), 0, &m_face);
    }
    ~Reference()
    {
        // The face goes first: FT_Done_FreeType destroys the library's remaining faces, so m_face
        // would be dangling afterwards.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    // The slot belongs to the face and the next Render overwrites it, so read a result before
    // asking for another. A width of 0 makes FreeType use the height for both.
    FT_GlyphSlot Render(wchar_t c, int size)
    {
        FT_Set_Pixel_Sizes(m_face, 0, size);
        FT_Load_Char(m_face, c, FT_LOAD_RENDER);
        return m_face->glyph;
    }

private:
    std::string m_bytes;
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

class CFTFontFace2Test : public FontMgr2Fixture {
protected:
    void SetUp() override
    {
        FontMgr2Fixture::SetUp();
        ASSERT_EQ(MakeFace(L"DejaVuSans").result, 1);
        face = FaceById(1);
        uint32_t size = 0;
        MSGS_PbFindItemEx find { nullptr, L"DejaVuSans.ttf", &size };
        auto* data = reinterpret_cast<const char*>(Send(PB_FIND_ITEM_EX, &find));
        ASSERT_NE(data, nullptr);
        bytes.assign(data, size);
    }

    const GLYPHINFO* Info(wchar_t c, int size, int angle = 0, IMObject* of = nullptr)
    {
        // The spec names face 1 even when `of` is another face; the mono test relies on the
        // answering face putting its own id in the record.
        GLYPHSPEC spec { static_cast<uint16_t>(angle), 1, static_cast<uint16_t>(size),
            static_cast<uint16_t>(c) };
        return reinterpret_cast<const GLYPHINFO*>(
            (of ? of : face)->Msg(FFACE_GET_GLYPH_INFO, &spec));
    }
    GLYPHRASTER* Raster(const GLYPHINFO* info)
    {
        return reinterpret_cast<GLYPHRASTER*>(
            face->Msg(FFACE_GET_GLYPH_RASTER, const_cast<GLYPHINFO*>(info)));
    }

    IMObject* face = nullptr;
    std::string bytes;
};

} // namespace

TEST_F(CFTFontFace2Test, GlyphInformationAgreesWithFreeType)
{
    Reference ref(bytes);
    for (wchar_t c : { L'H', L'e', L'l', L' ', L'\u05D0' }) {
        const GLYPHINFO* info = Info(c, 16);
        ASSERT_NE(info, nullptr) << int(c);
        EXPECT_EQ(info->size, 32u);
        EXPECT_EQ(info->spec.chr, c);
        EXPECT_EQ(info->spec.faceId, 1);
        // No raster has been requested yet; once one is cached, this field is 0 or more.
        EXPECT_EQ(info->raster, -1);
        EXPECT_EQ(info->advX, ref.Render(c, 16)->advance.x) << int(c);
        EXPECT_EQ(info->advY, 0);
        EXPECT_EQ(Info(c, 16), info);  // the second time from the cache
    }
    // Advances are in 64ths of a pixel, so 12 pixels are 768.
    EXPECT_EQ(Info(L'H', 16)->advX, 12 * 64);
}

TEST_F(CFTFontFace2Test, RastersHoldFreeTypesCoverage)
{
    Reference ref(bytes);
    // 79 and 80 lie on either side of the limit up to which rasters are cached.
    for (int size : { 16, 79, 80 }) {
        SCOPED_TRACE(size);
        size_t blocks = sys.LiveBlocks();
        GLYPHRASTER* r = Raster(Info(L'g', size));
        ASSERT_NE(r, nullptr);
        FT_GlyphSlot slot = ref.Render(L'g', size);
        EXPECT_EQ(r->rows, static_cast<int32_t>(slot->bitmap.rows));
        EXPECT_EQ(r->width, static_cast<int32_t>(slot->bitmap.width));
        EXPECT_EQ(r->left, slot->bitmap_left);
        // FreeType measures bitmap_top up from the baseline, while top counts down from the glyph
        // height: at size 16, a bitmap_top of 9 would give 7.
        EXPECT_EQ(r->top, size - slot->bitmap_top);
        EXPECT_EQ(r->size, static_cast<uint32_t>(r->rows * r->pitch + 32));
        // Rows are compared one at a time over width bytes, since the two pitches may differ and
        // padding does not matter.
        for (int row = 0; row < r->rows; ++row)
            ASSERT_EQ(std::memcmp(r->Bits() + row * r->pitch,
                          slot->bitmap.buffer + row * slot->bitmap.pitch, r->width), 0) << row;
        if (size > 79) {
            // Held outside the cache, and freed by the release request.
            EXPECT_EQ(r->age, GLYPH_RASTER_OWN);
            EXPECT_EQ(sys.LiveBlocks(), blocks + 1);
            face->Msg(FFACE_RELEASE_GLYPH_RASTER, r);
            EXPECT_EQ(sys.LiveBlocks(), blocks);
        } else {
            EXPECT_NE(r->age, GLYPH_RASTER_OWN);
            face->Msg(FFACE_RELEASE_GLYPH_RASTER, r);  // leaves a cached raster alone
            EXPECT_EQ(Raster(Info(L'g', size)), r);
            EXPECT_GE(Info(L'g', size)->raster, 0);
        }
    }
}

TEST_F(CFTFontFace2Test, TwoFacesKeepSeparateEntries)
{
    ASSERT_EQ(MakeFace(L"DejaVuSansMono").id, 2u);
    const GLYPHINFO* sans = Info(L'i', 20);
    int32_t sansAdvance = sans->advX;
    const GLYPHINFO* mono = Info(L'i', 20, 0, FaceById(2));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->spec.faceId, 2);
    EXPECT_NE(mono->advX, sansAdvance);
    EXPECT_EQ(Info(L'i', 20)->advX, sansAdvance);
    // The repeated sans lookup found its old entry, so the same character and size in two faces
    // makes two entries, not three.
    EXPECT_EQ(hGlyphCache->Count(), 2u);
}

TEST_F(CFTFontFace2Test, RotationTurnsTheAdvanceAndAngleZeroIsTheIdentity)
{
    int32_t advance = Info(L'H', 20)->advX;
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    const GLYPHINFO* turned = Info(L'W', 20, 900);
    // Loaded right after the turned glyph: if the rotation stuck, w would be 0 and the advY check
    // below would fail.
    int32_t w = Info(L'W', 20)->advX;
    EXPECT_EQ(turned->advX, 0);  // cos 90 degrees truncates to 0
    EXPECT_EQ(Info(L'W', 20, 900)->advY, w);
    // After a rotated glyph, angle 0 loads unrotated again.
    EXPECT_EQ(Info(L'M', 20)->advY, 0);
    EXPECT_GT(Info(L'M', 20)->advX, advance);
}

TEST_F(CFTFontFace2Test, MetricsFollowThePixelSize)
{
    FFACEMETRICS m {};
    MSGS_FFaceMetrics rec { 20, &m };
    MRESULT descent = face->Msg(FFACE_METRICS, &rec);
    EXPECT_EQ(m.yPpem, 20);
    // The descender is negative below the baseline, and the message answers it as a positive
    // depth.
    EXPECT_EQ(descent, -m.descender);
    EXPECT_GT(descent, 2);
    EXPECT_GT(m.ascender, 15);
    // With no metrics record to fill, the descent is still answered.
    MSGS_FFaceMetrics bigger { 40, nullptr };
    EXPECT_GT(face->Msg(FFACE_METRICS, &bigger), descent);
}
