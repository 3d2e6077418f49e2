/*
 * Turns colour values into displayable colours and manages the palettes they may refer to. A value
 * from 1 to 0xFFFFFF is a reference, with the entry in its low byte and the palette in the byte
 * above; anything else is a colour already. Resolve follows references through the manager's own
 * tables or the provider, and OnLookupColor then applies the display options and dimming to the
 * result. The options live in the global OptionFlags, whereas dimming, the provider and the
 * current palette id belong to the manager.
 */
#include "fwkc/image/CPaletteMgr.h"

#include "fwkc/sdk/Geom.h"
#include "fwkc/sdk/GlobalPtrs.h"

#include <cstring>

// Read afresh at each lookup, so switching an option takes effect without rewriting palette
// entries.
uint32_t OptionFlags = 0;

namespace {

constexpr uint32_t LAST_REFERENCE = 0xFFFFFF;
// No sound chain is longer than the entries of the 16 own palettes; a longer one loops.
constexpr int MAX_REFERENCE_STEPS = 16 * 256 + 1;
// What a reference that loops back on itself shows: the default unresolved grey, fixed so
// that a loop through palette 0 entry 128 itself still ends.
constexpr uint32_t LOOP_GREY = 0xFF808080;

// Zero is not a reference, so entry 0 of palette 0 cannot be reached by looking up its number.
bool IsReference(uint32_t value)
{
    return value >= 1 && value <= LAST_REFERENCE;
}

// Tests bits 12 to 15 only: 0x0105 is entry 5 of own palette 1, while 0x1005 belongs to the
// provider.
bool IsOwnPalette(uint32_t reference)
{
    return (reference & 0xF000) == 0;
}

unsigned int PaletteIndex(uint32_t reference)
{
    return (reference >> 8) & 0xFF;
}

} // namespace

IMObject* MakePaletteMgr()
{
    return GPInstall(GP_PALETTE_MGR, new CPaletteMgr);
}

CPaletteMgr::CPaletteMgr()
{
    for (uint32_t& e : m_shared)
        e = PAL_UNRESOLVED;
    // These are pointers to the program-wide tables, not copies, so a colour stored through the
    // manager changes the table for everyone who reads it.
    m_palettes[0] = ColorTableS;
    m_palettes[1] = ColorTable7;
    m_palettes[2] = ACADPal;
    for (int i = 3; i < 256; ++i)
        m_palettes[i] = m_shared;
}

CPaletteMgr::~CPaletteMgr()
{
    // A different manager placed in the slot since then is left alone.
    if (GPObj(GP_PALETTE_MGR) == this)
        pgp[GP_PALETTE_MGR] = nullptr;
}

MRESULT CPaletteMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case PALETTEMGR_QUERY:
        return 1;
    case PALETTEMGR_LOOKUP_COLOR:
        return OnLookupColor(param);
    case PALETTEMGR_SET_COLOR:
        return OnSetColor(param);
    case PALETTEMGR_MATCH_COLOR:
        return OnMatchColor(param);
    case PALETTEMGR_LOAD_PAL:
        return OnLoadPal(param);
    case PALETTEMGR_SAVE_PAL:
        return OnSavePal(param);
    case PALETTEMGR_ASSIGN_PAL:
        return OnAssignPal(param);
    case PALETTEMGR_GET_PAL:
        return OnGetPal(param);
    case PALETTEMGR_IS_PAL:
        return OnIsPal(param);
    case PALETTEMGR_SET_CUR_PAL_ID:
        return OnSetCurPalId(param);
    case PALETTEMGR_GET_CUR_PAL_ID:
        return OnGetCurPalId(param);
    case PALETTEMGR_GET_CUR_PAL_PTR:
        return OnGetCurPalPtr(param);
    case PALETTEMGR_ALL_BLACK:
        return OnAllBlack(param);
    case PALETTEMGR_WHITE_AS_BLACK:
        return OnWhiteAsBlack(param);
    case PALETTEMGR_REL_COLOR:
        return OnRelColor(param);
    case PALETTEMGR_DIM_ON:
        return OnDimOn(param);
    case PALETTEMGR_DIM_OFF:
        return OnDimOff(param);
    case PALETTEMGR_GET_DIM:
        return OnGetDim(param);
    case PALETTEMGR_SCALE_COLOR:
        return OnScaleColor(param);
    case PALETTEMGR_SET_PROVIDER:
        return OnSetProvider(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

uint32_t* CPaletteMgr::Palette(uint32_t reference) const
{
    return m_palettes[PaletteIndex(reference)];
}

// Replaces the value by what it refers to until a direct colour turns up. With the default tables
// 0x31 reads 0x30, which reads 1, whose entry holds 0xFFC0C0C0.
uint32_t CPaletteMgr::Resolve(uint32_t value) const
{
    for (int step = 0; IsReference(value); ++step) {
        if (step == MAX_REFERENCE_STEPS)
            return LOOP_GREY;
        if (IsOwnPalette(value)) {
            const uint32_t* pal = Palette(value);
            value = pal ? pal[value & 0xFF] : PAL_UNRESOLVED;
            continue;
        }
        uint32_t answer = PAL_UNRESOLVED;
        // With no provider, or one that is not ready, the reference becomes PAL_UNRESOLVED. The
        // provider counts its references from 0, so 0x1005 is passed as 5. Its answer goes round
        // the loop again and may be a reference too.
        if (m_provider && m_provider->Msg(PALPROV_IS_READY, nullptr))
            answer
                = static_cast<uint32_t>(m_provider->Msg(PALPROV_LOOKUP, MsgParam(value - 0x1000)));
        value = answer;
    }
    return value;
}

MRESULT CPaletteMgr::OnLookupColor(void* param)
{
    uint32_t c = Resolve(static_cast<uint32_t>(ParamValue(param)));
    // The order matters. All-black replaces every colour, even a fully transparent one. The white
    // test needs the full alpha, so dimming comes last: it halves the alpha alone, turning
    // 0xFF000000 into 0x7F000000.
    if (OptionFlags & PAL_OPT_ALL_BLACK)
        c = 0xFF000000;
    if ((OptionFlags & PAL_OPT_WHITE_AS_BLACK) && c == 0xFFFFFFFF)
        c = 0xFF000000;
    if (m_dim)
        c = (c & 0x00FFFFFF) | (((c >> 24) >> 1) << 24);
    return c;
}

MRESULT CPaletteMgr::OnSetColor(void* param)
{
    auto* rec = static_cast<MSGS_PalSetColor*>(param);
    // The stored entry keeps the colour itself: the display options belong to each lookup,
    // and baking them in would leave the entry black or dim after they are switched off.
    uint32_t color = Resolve(rec->color);
    if (rec->reference > LAST_REFERENCE)
        return 0;
    // The colour was resolved above, so the entry receives a direct colour. It does not follow
    // later changes to whatever it was taken from, and a store made here cannot create a loop.
    if (IsOwnPalette(rec->reference)) {
        if (uint32_t* pal = Palette(rec->reference))
            pal[rec->reference & 0xFF] = color;
        return 0;
    }
    if (!m_provider)
        return 0;
    MSGS_PalSetColor out { rec->reference - 0x1000, color };
    return m_provider->Msg(PALPROV_SET_COLOR, &out) ? 1 : 0;
}

MRESULT CPaletteMgr::OnMatchColor(void* param)
{
    // Does no search: the caller's colour comes back unchanged.
    return static_cast<MSGS_PalSetColor*>(param)->color;
}

MRESULT CPaletteMgr::OnLoadPal(void* param)
{
    auto* rec = static_cast<MSGS_PalCopy*>(param);
    const uint32_t* pal = Palette(rec->reference);
    if (!pal || !rec->entries)
        return 0;
    // Copies from the palette to the caller. Entries go out raw, with references left unresolved.
    std::memcpy(rec->entries, pal, 256 * sizeof(uint32_t));
    return 1;
}

MRESULT CPaletteMgr::OnSavePal(void* param)
{
    auto* rec = static_cast<MSGS_PalCopy*>(param);
    uint32_t* pal = Palette(rec->reference);
    if (!pal || !rec->entries)
        return 0;
    // Copies from the caller into the palette, again raw, so references can be stored this way.
    // The source may be the very table OnGetPal handed out, and memmove allows that overlap.
    std::memmove(pal, rec->entries, 256 * sizeof(uint32_t));
    return 1;
}

MRESULT CPaletteMgr::OnAssignPal(void*)
{
    ++m_palCount;
    return 0;
}

MRESULT CPaletteMgr::OnGetPal(void* param)
{
    // Hands out the live table: writes through the pointer show in later lookups. Only the palette
    // byte counts, so 0x0100 and 0x0105 give the same table.
    return reinterpret_cast<MRESULT>(Palette(static_cast<uint32_t>(ParamValue(param))));
}

MRESULT CPaletteMgr::OnIsPal(void* param)
{
    return IsReference(static_cast<uint32_t>(ParamValue(param)));
}

MRESULT CPaletteMgr::OnSetCurPalId(void* param)
{
    // The id has the form of a reference: the initial 0x100 selects palette 1. It decides what
    // OnGetCurPalPtr returns and has no part in resolving colours.
    m_curPalId = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CPaletteMgr::OnGetCurPalId(void*)
{
    return m_curPalId;
}

MRESULT CPaletteMgr::OnGetCurPalPtr(void*)
{
    return reinterpret_cast<MRESULT>(Palette(m_curPalId));
}

namespace {

MRESULT SwitchOption(uint32_t bit, void* param)
{
    // The previous state is taken before the change and returned, so a caller can put it back
    // afterwards.
    MRESULT old = (OptionFlags & bit) ? 1 : 0;
    if (ParamValue(param))
        OptionFlags |= bit;
    else
        OptionFlags &= ~bit;
    return old;
}

} // namespace

MRESULT CPaletteMgr::OnAllBlack(void* param)
{
    return SwitchOption(PAL_OPT_ALL_BLACK, param);
}

MRESULT CPaletteMgr::OnWhiteAsBlack(void* param)
{
    return SwitchOption(PAL_OPT_WHITE_AS_BLACK, param);
}

MRESULT CPaletteMgr::OnRelColor(void* param)
{
    uint32_t c = static_cast<uint32_t>(ParamValue(param));
    // Per byte (blue, green, red): a fixed step that lands light on dark and dark on light.
    static constexpr uint32_t lowStep[3] = { 32, 32, 48 };
    static constexpr uint32_t highStep[3] = { 224, 240, 240 };
    uint32_t out = c & 0xFF000000;
    for (int i = 0; i < 3; ++i) {
        uint32_t b = (c >> (8 * i)) & 0xFF;
        // Masking to a byte makes the high steps subtractions: 224 acts as -32 and 240 as -16.
        // Blue 100 becomes 132, and blue 200 becomes 424 & 0xFF = 168. The split at 113 keeps
        // either direction from wrapping past the ends.
        b = (b + (b < 113 ? lowStep[i] : highStep[i])) & 0xFF;
        out |= b << (8 * i);
    }
    return out;
}

MRESULT CPaletteMgr::OnDimOn(void*)
{
    // A flag, not a count: one OnDimOff ends dimming however often it was switched on.
    m_dim = 1;
    return 0;
}

MRESULT CPaletteMgr::OnDimOff(void*)
{
    m_dim = 0;
    return 0;
}

MRESULT CPaletteMgr::OnGetDim(void*)
{
    return m_dim;
}

MRESULT CPaletteMgr::OnScaleColor(void* param)
{
    auto* rec = static_cast<MSGS_PalScaleColor*>(param);
    unsigned int (*scale)(unsigned int, unsigned int) = nullptr;
    switch (rec->mode) {
    case PAL_SCALE_V80:
        scale = ScaleV80;
        break;
    case PAL_SCALE_V255:
        scale = ScaleV255;
        break;
    case PAL_SCALE_V0:
        scale = ScaleV0;
        break;
    default:
        // An unknown mode leaves the colour as it is.
        return rec->color;
    }
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned int v = (rec->color >> (8 * i)) & 0xFF;
        unsigned int f = (rec->factors >> (8 * i)) & 0xFF;
        // Each byte, alpha included, is scaled by the factor byte in the same position; the mask
        // keeps a result from spilling into the next channel.
        out |= (scale(v, f) & 0xFF) << (8 * i);
    }
    return out;
}

MRESULT CPaletteMgr::OnSetProvider(void* param)
{
    // Only the pointer is kept, so the provider must outlive its use here or be replaced first.
    // Null removes it.
    m_provider = static_cast<IMObject*>(param);
    return 0;
}
