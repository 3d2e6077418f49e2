// The palette manager: lookups through the default palettes, each display option, storing
// colours, shared palettes 3 to 255, the outside provider, reference loops, contrast and
// scaling.

#include "fwkc/image/CPaletteMgr.h"
#include "fwkc/sdk/Geom.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"

#include <algorithm>
#include <cstring>

namespace {

class CPaletteMgrTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The default palettes and the options are process-wide; each test gets them fresh.
        std::memcpy(savedS, ColorTableS, sizeof savedS);
        std::memcpy(saved7, ColorTable7, sizeof saved7);
        std::memcpy(savedA, ACADPal, sizeof savedA);
        savedOptions = OptionFlags;
        mgr = MakePaletteMgr();
    }
    void TearDown() override
    {
        mgr->Release();
        std::memcpy(ColorTableS, savedS, sizeof savedS);
        std::memcpy(ColorTable7, saved7, sizeof saved7);
        std::memcpy(ACADPal, savedA, sizeof savedA);
        OptionFlags = savedOptions;
        GPFixture::TearDown();
    }
    uint32_t Lookup(uint32_t value)
    {
        return static_cast<uint32_t>(mgr->Msg(PALETTEMGR_LOOKUP_COLOR, MsgParam(value)));
    }
    MRESULT Send(unsigned int msg, uintptr_t value = 0) { return mgr->Msg(msg, MsgParam(value)); }

    IMObject* mgr = nullptr;
    uint32_t savedS[256], saved7[256], savedA[256], savedOptions = 0;
};

TEST_F(CPaletteMgrTest, LivesInSlot4UntilReleased)
{
    EXPECT_EQ(GPObj(GP_PALETTE_MGR), mgr);
    EXPECT_EQ(Send(PALETTEMGR_QUERY), 1);
    IMObject* other = new CPaletteMgr;
    other->Release();
    EXPECT_EQ(GPObj(GP_PALETTE_MGR), mgr); // only the manager in the slot clears it
}

TEST_F(CPaletteMgrTest, LooksUpDirectColoursAndReferencesThroughTheDefaults)
{
    const struct {
        uint32_t value, color;
    } cases[] = {
        { 0, 0 },
        { 0xFF123456, 0xFF123456 },
        { 0x01000000, 0x01000000 },
        { 0x00000105, 0xFFFFFF00 }, // drawing palette entry 5
        { 0x00010105, 0xFFFFFF00 }, // bits 16-23 do not matter for an own palette
        { 0x000001FF, 0xFFE8E8E8 }, // last grey
        { 0x000001F0, 0xFF1C1C1C }, // first grey
        { 0x00000100, 0xFF000000 },
        { 0x00000101, 0xFF00FF00 },
        { 0x00000102, 0xFF0000E0 },
        { 0x00000103, 0xFFFF0000 },
        { 0x0000010F, 0xFFFFFFFF },
        { 0x00000120, 0xFF0B1625 }, // first ramp, darkest
        { 0x0000012F, 0xFFE6EBF3 }, // first ramp, lightest
        { 0x00000039, 0xFFC0C0C0 }, // 57 -> 49 -> 48 -> 1
        { 0x00000030, 0xFFC0C0C0 }, // the controls' default colour
        { 0x00000080, 0xFF808080 },
        { 0x0000001C, 0xFFFFFFFF }, // 28 to 31: the 3-D frame's white, light grey, grey, black
        { 0x0000001D, 0xFFC0C0C0 },
        { 0x0000001E, 0xFF808080 },
        { 0x0000001F, 0xFF000000 },
        { 0x00000025, 0 }, // 37 is transparent
        { 0x000000D1, 0 }, // 209 too
        { 0x0000000D, 0x81FFFEFD }, // an unused interface entry
        { 0x00001405, 0xFF808080 }, // palette 20 without a provider
        { 0x00000305, 0xFF808080 }, // the shared palette refers to palette 0 entry 128
        { 0x00000200, 0xFF000000 }, // CAD colour index
        { 0x00000201, 0xFFFF0000 },
        { 0x00000207, 0xFFFFFFFF },
        { 0x00000208, 0xFF868686 },
        { 0x00000209, 0xFFBBBBBB },
        { 0x000002FA, 0xFF333333 },
        { 0x000002FB, 0xFF353535 },
        { 0x000002FC, 0xFF5D5D5D },
        { 0x000002FF, 0xFFFFFFFF },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lookup(c.value), c.color) << std::hex << c.value;
    // Entry 194 refers to drawing palette entry 79.
    EXPECT_EQ(ColorTableS[194], 0x14Fu);
    EXPECT_EQ(Lookup(194), ColorTable7[79]);
}

TEST_F(CPaletteMgrTest, DefaultPalettesAreCompleteAndOpaque)
{
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(ColorTable7[i] >> 24, 0xFFu) << i;
        EXPECT_EQ(ACADPal[i] >> 24, 0xFFu) << i;
        // Every interface entry ends in a direct colour.
        uint32_t c = Lookup(i);
        EXPECT_TRUE(c == 0 || c > 0xFFFFFF) << i;
    }
    // Each ramp runs from dark to light, each hue group of the CAD palette from light to dark.
    auto sum = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    for (int r = 0; r < 13; ++r)
        for (int k = 1; k < 16; ++k)
            EXPECT_GE(sum(ColorTable7[32 + 16 * r + k]), sum(ColorTable7[31 + 16 * r + k]));
    for (int g = 0; g < 24; ++g)
        EXPECT_GT(sum(ACADPal[10 + 10 * g]), sum(ACADPal[18 + 10 * g])) << g;
}

TEST_F(CPaletteMgrTest, OptionsChangeEveryLookupAndReportTheirOldValue)
{
    EXPECT_EQ(Send(PALETTEMGR_ALL_BLACK, 1), 0);
    for (uint32_t v : { 0u, 0x105u, 0xFFFFFFFFu, 0x80123456u })
        EXPECT_EQ(Lookup(v), 0xFF000000u) << std::hex << v;
    EXPECT_EQ(Send(PALETTEMGR_ALL_BLACK, 0), 1);
    EXPECT_EQ(Lookup(0x105), 0xFFFFFF00u);

    EXPECT_EQ(Send(PALETTEMGR_WHITE_AS_BLACK, 1), 0);
    EXPECT_EQ(Lookup(0xFFFFFFFF), 0xFF000000u);
    EXPECT_EQ(Lookup(0x10F), 0xFF000000u);
    EXPECT_EQ(Lookup(0xFFFFFFFE), 0xFFFFFFFEu);
    EXPECT_EQ(Lookup(0x7FFFFFFF), 0x7FFFFFFFu);
    EXPECT_EQ(Send(PALETTEMGR_WHITE_AS_BLACK, 0), 1);

    EXPECT_EQ(Send(PALETTEMGR_GET_DIM), 0);
    Send(PALETTEMGR_DIM_ON);
    EXPECT_EQ(Send(PALETTEMGR_GET_DIM), 1);
    EXPECT_EQ(Lookup(0xFFFFFFFF), 0x7FFFFFFFu);
    EXPECT_EQ(Lookup(0x80123456), 0x40123456u);
    Send(PALETTEMGR_ALL_BLACK, 1);
    EXPECT_EQ(Lookup(0x105), 0x7F000000u);
    Send(PALETTEMGR_ALL_BLACK, 0);
    Send(PALETTEMGR_DIM_OFF);
    EXPECT_EQ(Lookup(0xFFFFFFFF), 0xFFFFFFFFu);
}

TEST_F(CPaletteMgrTest, StoringAColourResolvesReferencesButKeepsNoDisplayOption)
{
    MSGS_PalSetColor set { 0x0307, 0x0105 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SET_COLOR, &set), 0);
    EXPECT_EQ(Lookup(0x0307), 0xFFFFFF00u);
    EXPECT_EQ(Lookup(0x0F07), 0xFFFFFF00u); // palettes 3 to 15 share one palette

    Send(PALETTEMGR_DIM_ON);
    Send(PALETTEMGR_ALL_BLACK, 1);
    set = { 0x0308, 0xFF112233 };
    mgr->Msg(PALETTEMGR_SET_COLOR, &set);
    Send(PALETTEMGR_DIM_OFF);
    Send(PALETTEMGR_ALL_BLACK, 0);
    EXPECT_EQ(Lookup(0x0308), 0xFF112233u);

    set = { 0x01000005, 0xFF112233 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SET_COLOR, &set), 0);
    EXPECT_EQ(Lookup(0x0005), 0xFF000000u);
}

TEST_F(CPaletteMgrTest, PalettesLoadSaveAndShare)
{
    uint32_t pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = 0xFF000000u + static_cast<uint32_t>(i);
    MSGS_PalCopy save { 0x0300, pal };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SAVE_PAL, &save), 1);
    auto* p200 = reinterpret_cast<const uint32_t*>(Send(PALETTEMGR_GET_PAL, 0xC800));
    ASSERT_NE(p200, nullptr);
    EXPECT_EQ(p200[42], 0xFF00002Au);
    uint32_t back[256] = {};
    MSGS_PalCopy load { 0xFF00, back };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_LOAD_PAL, &load), 1);
    EXPECT_TRUE(std::equal(back, back + 256, pal));
    EXPECT_EQ(Lookup(0x0A2A), 0xFF00002Au);

    EXPECT_EQ(Send(PALETTEMGR_GET_CUR_PAL_ID), 0x100);
    EXPECT_EQ(Send(PALETTEMGR_GET_CUR_PAL_PTR), reinterpret_cast<MRESULT>(&ColorTable7[0]));
    Send(PALETTEMGR_SET_CUR_PAL_ID, 0x200);
    EXPECT_EQ(Send(PALETTEMGR_GET_CUR_PAL_PTR), reinterpret_cast<MRESULT>(&ACADPal[0]));
    EXPECT_EQ(Send(PALETTEMGR_ASSIGN_PAL), 0);

    for (auto [v, is] : { std::pair { 0u, 0 }, { 1u, 1 }, { 0xFFFFFFu, 1 }, { 0x1000000u, 0 } })
        EXPECT_EQ(Send(PALETTEMGR_IS_PAL, v), is) << v;
    MSGS_PalSetColor match { 0x105, 0x1234 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_MATCH_COLOR, &match), 0x1234);
}

TEST_F(CPaletteMgrTest, ReferenceLoopsEndOnGrey)
{
    ColorTableS[5] = 0x06;
    ColorTableS[6] = 0x05;
    EXPECT_EQ(Lookup(0x05), 0xFF808080u);
    // A loop through the unresolved entry itself ends too.
    ColorTableS[128] = 0x1405;
    EXPECT_EQ(Lookup(0x1405), 0xFF808080u);
    ColorTableS[128] = 0x80;
    EXPECT_EQ(Lookup(0x0380), 0xFF808080u);
}

TEST_F(CPaletteMgrTest, OutsideReferencesGoToTheProvider)
{
    RecordingObject provider;
    Send(PALETTEMGR_SET_PROVIDER, reinterpret_cast<uintptr_t>(&provider));
    EXPECT_EQ(Lookup(0x1505), 0xFF808080u); // not ready
    provider.answers[PALPROV_IS_READY] = 1;
    provider.answers[PALPROV_LOOKUP] = 0xFF00AA00;
    EXPECT_EQ(Lookup(0x1505), 0xFF00AA00u);
    EXPECT_EQ(ParamValue(provider.calls.back().param), 0x0505u);
    provider.answers[PALPROV_LOOKUP] = 0x105; // may answer with an own reference
    EXPECT_EQ(Lookup(0x1505), 0xFFFFFF00u);
    provider.answers[PALPROV_LOOKUP] = 128;
    EXPECT_EQ(Lookup(0x1505), 0xFF808080u);
    provider.answers[PALPROV_LOOKUP] = 0x1505; // a provider that answers with itself
    EXPECT_EQ(Lookup(0x1505), 0xFF808080u);

    // Storing to an outside palette: the provider gets the reference less 0x1000 and the
    // resolved colour, and its answer says whether it took it.
    struct Store : RecordingObject {
        MRESULT Msg(unsigned int msg, void* param) override
        {
            if (msg == PALPROV_SET_COLOR)
                seen = *static_cast<MSGS_PalSetColor*>(param);
            return RecordingObject::Msg(msg, param);
        }
        MSGS_PalSetColor seen {};
    } store;
    Send(PALETTEMGR_SET_PROVIDER, reinterpret_cast<uintptr_t>(&store));
    MSGS_PalSetColor set { 0x2001, 0x0103 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SET_COLOR, &set), 0);
    EXPECT_EQ(store.seen.reference, 0x1001u);
    EXPECT_EQ(store.seen.color, 0xFFFF0000u);
    store.answers[PALPROV_SET_COLOR] = 7;
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SET_COLOR, &set), 1);
    Send(PALETTEMGR_SET_PROVIDER, 0);
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SET_COLOR, &set), 0);
}

TEST_F(CPaletteMgrTest, ContrastAndScaling)
{
    EXPECT_EQ(Send(PALETTEMGR_REL_COLOR, 0xFF000000), 0xFF302020);
    EXPECT_EQ(Send(PALETTEMGR_REL_COLOR, 0xFFFFFFFF), 0xFFEFEFDF);
    EXPECT_EQ(Send(PALETTEMGR_REL_COLOR, 0x40707172), 0x40A06152); // 113 is the first light value

    const struct {
        unsigned (*fn)(unsigned, unsigned);
        unsigned v, f, out;
    } scales[] = {
        { ScaleV80, 200, 128, 200 },
        { ScaleV80, 100, 0, 0 },
        { ScaleV80, 100, 255, 255 },
        { ScaleV80, 100, 64, 50 },
        { ScaleV0, 200, 255, 200 },
        { ScaleV0, 255, 128, 128 },
        { ScaleV0, 200, 0, 0 },
        { ScaleV255, 0, 255, 255 },
        { ScaleV255, 0, 128, 128 },
        { ScaleV255, 200, 0, 200 },
    };
    for (const auto& s : scales)
        EXPECT_EQ(s.fn(s.v, s.f), s.out) << s.v << " " << s.f;

    MSGS_PalScaleColor rec { 0xFFFFFFFF, 0x80808080, PAL_SCALE_V0 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SCALE_COLOR, &rec), 0x80808080);
    rec = { 0x00000000, 0xFF80FF00, PAL_SCALE_V255 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SCALE_COLOR, &rec), 0xFF80FF00);
    rec = { 0x80C86400, 0x8080FF00, PAL_SCALE_V80 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SCALE_COLOR, &rec), 0x80C8FF00);
    rec = { 0x00000105, 0, 9 };
    EXPECT_EQ(mgr->Msg(PALETTEMGR_SCALE_COLOR, &rec), 0x105); // not resolved, not scaled
}

} // namespace
