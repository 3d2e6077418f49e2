// The property type table of the metadata manager and the fields of its composite types.

#include "fwkc/data/MetadataTypes.h"

#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IServices.h"

#include <cstddef>

namespace MetadataTypes {

namespace {

// The types whose value is a pointer (50, 51, 54, 205, 206 and 209) take their size from the
// build, 8 bytes on a 64-bit one.
constexpr uint16_t kPtr = sizeof(void*);
// The dimension style ends with its format-text string, so its size follows the pointer's.
constexpr uint16_t kDimStyleSize = sizeof(MdmDimStyle);
// The field table below gives offsets as numbers: they are those of the records in IMetadata.h.
static_assert(offsetof(MdmDimStyle, valscale) == 24 && offsetof(MdmDimStyle, arrowstyle) == 28
    && offsetof(MdmDimStyle, dtdecp) == 40 && offsetof(MdmDimStyle, txheight) == 44
    && offsetof(MdmDimStyle, fontid) == 48 && offsetof(MdmDimStyle, hpos) == 52
    && offsetof(MdmDimStyle, tolfmt) == 54 && offsetof(MdmDimStyle, fmttext) == 56);
static_assert(offsetof(MdmArrowStyle, astyle) == 8 && offsetof(MdmArrowStyle, thick) == 9);

using A = Access;
using I = Import;
using E = Export;

// clang-format off
const Rule kRules[] = {
    // type  get/set       import        export       signed size
    {1,   A::None,     I::None,     E::NoText,   0, 0},
    {2,   A::Bytes,    I::None,     E::Int,      0, 4},
    {3,   A::None,     I::None,     E::Text,     0, 0},
    {4,   A::None,     I::None,     E::NoText,   0, 0},
    {5,   A::None,     I::None,     E::NoText,   0, 0},
    {6,   A::None,     I::None,     E::NoText,   0, 0},
    {10,  A::Bytes,    I::Bool,     E::Bool,     0, 1},
    {11,  A::Bytes,    I::Int,      E::Int,      1, 1},
    {12,  A::Bytes,    I::Int,      E::Int,      0, 1},
    {13,  A::Bytes,    I::Int,      E::Int,      1, 2},
    {14,  A::Bytes,    I::Int,      E::Int,      0, 2},
    {15,  A::Bytes,    I::Int,      E::None,     1, 4},
    {16,  A::Bytes,    I::Int,      E::Int,      0, 4},
    {17,  A::Bytes,    I::None,     E::None,     1, 8},
    {18,  A::Bytes,    I::None,     E::None,     0, 8},
    {19,  A::Bytes,    I::Enum,     E::Enum,     0, 4},
    {20,  A::Bytes,    I::IPv4,     E::IPv4,     0, 4},
    {22,  A::Bytes,    I::None,     E::None,     1, 8},
    {23,  A::Bit,      I::Bit,      E::Bit,      0, 4},
    {30,  A::SetOnly,  I::Float,    E::None,     1, 4},
    {31,  A::Bytes,    I::Doubles,  E::Fixed,    1, 8},
    {32,  A::SetOnly,  I::Doubles,  E::None,     1, 8},
    {33,  A::SetOnly,  I::Doubles,  E::None,     1, 8},
    {34,  A::SetOnly,  I::Doubles,  E::None,     1, 8},
    {40,  A::Bytes,    I::Point,    E::Point,    1, 16},
    {41,  A::Bytes,    I::Point,    E::Point,    1, 24},
    {42,  A::Bytes,    I::Point,    E::Point,    1, 16},
    {43,  A::Bytes,    I::Point,    E::Point,    1, 24},
    {50,  A::String,   I::String,   E::String,   0, kPtr},
    {51,  A::String,   I::String,   E::String,   0, kPtr},
    {52,  A::Bytes,    I::Doubles,  E::Rows,     1, 128},
    {53,  A::Bytes,    I::Doubles,  E::Rows,     1, 32},
    {54,  A::Object,   I::None,     E::None,     0, kPtr},
    {55,  A::WideText, I::WideText, E::WideText, 0, 0},
    {60,  A::Bytes,    I::Int,      E::Hex,      0, 4},
    {64,  A::Bytes,    I::Int,      E::Int,      0, 4},
    {66,  A::Bytes,    I::Int,      E::Int,      0, 4},
    {199, A::None,     I::None,     E::NoText,   0, 0},
    {202, A::Bytes,    I::None,     E::None,     0, 44},
    {203, A::Bytes,    I::None,     E::None,     0, kDimStyleSize},
    {205, A::Object,   I::None,     E::None,     0, kPtr},
    {206, A::Object,   I::None,     E::None,     0, kPtr},
    {209, A::Object,   I::None,     E::None,     0, kPtr},
};
// clang-format on

const Rule kNoRule { 0, A::None, I::None, E::None, 0, 0 };

// The text justification of a text style.
const wchar_t kJustifyNames[] = L"left\0center\0right\0";
// Runs parallel to the names above: the second name, center, is value 1. The -1 ends the list, so
// it cannot serve as a value; the names end with an empty one, made by the literal's own closing
// 0.
const int32_t kJustifyValues[] = { 0, 1, 2, -1 };

// Fills a row for a field that has no value names and takes the composite's flags. The
// justification row is written out because it needs all three of the members that are fixed here.
constexpr Field F(const wchar_t* name, uint32_t type, uint32_t offset, const wchar_t* label = nullptr)
{
    return Field { name, type, offset, label, nullptr, nullptr, false };
}

// clang-format off
const Field kMatrix[] = {
    F(L"[1,1]", 31, 0),   F(L"[1,2]", 31, 8),   F(L"[1,3]", 31, 16),  F(L"[1,4]", 31, 24),
    F(L"[2,1]", 31, 32),  F(L"[2,2]", 31, 40),  F(L"[2,3]", 31, 48),  F(L"[2,4]", 31, 56),
    F(L"[3,1]", 31, 64),  F(L"[3,2]", 31, 72),  F(L"[3,3]", 31, 80),  F(L"[3,4]", 31, 88),
    F(L"[4,1]", 31, 96),  F(L"[4,2]", 31, 104), F(L"[4,3]", 31, 112), F(L"[4,4]", 31, 120),
};
// Four 8-byte numbers fill the 32 bytes of rule 53, as the matrix's sixteen fill the 128 of rule
// 52. The matrix lies row by row: [2,3] is at (1 * 4 + 2) * 8 = 48.
const Field kQuad[] = { F(L"x", 31, 0), F(L"y", 31, 8), F(L"z", 31, 16), F(L"w", 31, 24) };
// Rows are not in memory order here: lweight, listed last, lies at 0. Each offset must therefore
// be given and cannot be summed from the rows before it.
const Field kLineProps[] = {
    F(L"lcolor", 60, 4, L"line color"), F(L"layer", 61, 12, L"layer"),
    F(L"lstyle", 62, 8, L"line style"), F(L"lweight", 64, 0, L"line weight"),
};
const Field kFillProps[] = {
    F(L"fcolor", 60, 4, L"fill color"), F(L"fstyle", 63, 0, L"fill style"),
    F(L"material", 67, 8, L"material"),
};
// The last field is a 4-byte enum at 40, which ends the record at 44, the size in rule 202. A
// field added at the end would change both.
const Field kTextStyle[] = {
    F(L"height", 34, 0), F(L"stretch", 31, 8), F(L"line_spacing", 31, 16), F(L"bearing", 32, 24),
    F(L"flags", 21, 32), F(L"styleid", 14, 36),
    Field { L"justification", 19, 40, nullptr, kJustifyNames, kJustifyValues, true },
};
// The arrowstyle field is itself a composite (204) whose offsets count from its own start, so its
// height is at 28 + 4 = 32 of the dimension style. No field covers the byte at 53: hpos takes one
// byte at 52 and tolfmt starts at 54.
const Field kDimStyle[] = {
    F(L"styleid", 14, 0), F(L"dflags", 14, 2), F(L"ldrext", 30, 4), F(L"ldrofst", 30, 8),
    F(L"tolplus", 30, 12), F(L"tolminus", 30, 16), F(L"spacing", 30, 20), F(L"valscale", 30, 24),
    F(L"arrowstyle", 204, 28), F(L"dtdecp", 12, 40), F(L"lnthick", 12, 41), F(L"txheight", 30, 44),
    F(L"fontid", 14, 48), F(L"txlnthick", 12, 50), F(L"vpos", 12, 51), F(L"hpos", 12, 52),
    F(L"tolfmt", 12, 54), F(L"fmttext", 50, 56),
};
const Field kArrowStyle[] = {
    F(L"length", 30, 0), F(L"height", 30, 4), F(L"astyle", 12, 8), F(L"thick", 12, 9),
};
const Field kView[] = {
    F(L"center", 41, 0), F(L"size", 43, 24), F(L"fwd_dv", 41, 48), F(L"up_dv", 41, 72),
    F(L"fwd_offset", 34, 104), F(L"field_of_view", 33, 96), F(L"perspective", 10, 112),
    F(L"render", 10, 113), F(L"wireframe", 10, 114), F(L"view_valid", 10, 115),
};
const Field kRect[] = { F(L"left", 15, 0), F(L"top", 15, 4), F(L"right", 15, 8), F(L"bottom", 15, 12) };
// clang-format on

template <size_t N> const Field* Table(const Field (&table)[N], size_t* count)
{
    *count = N;
    return table;
}

} // namespace

const Rule& Find(uint32_t type)
{
    // Every property of every gathered list asks for its rule, often more than once: the rules
    // are looked up by type code in a table made at the first call instead of a search.
    constexpr uint32_t kCodes = 256;
    // The inner table is static as well, so its address outlives the lambda, and the language lets
    // only one thread fill it while others wait. If a code had two rows, the first would win, as
    // in the search below.
    static const auto* byType = [] {
        static const Rule* table[kCodes] = {};
        for (const Rule& r : kRules)
            if (r.type < kCodes && !table[r.type])
                table[r.type] = &r;
        return table;
    }();
    if (type < kCodes)
        return byType[type] ? *byType[type] : kNoRule;
    // Codes from 256 up have no slot. The highest in kRules is 209, so with the present rows this
    // search ends in kNoRule, but a row with a larger code would still be found.
    for (const Rule& r : kRules)
        if (r.type == type)
            return r;
    return kNoRule;
}

bool Saved(uint32_t type)
{
    // This list does not follow from kRules and must be kept by hand: 61 has no rule there and is
    // saved, while 1 has one and is not.
    switch (type) {
    case 2: case 3: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 19: case 20: case 21: case 22: case 23: case 30: case 31: case 32: case 33:
    case 34: case 40: case 41: case 42: case 43: case 50: case 51: case 52: case 53: case 55:
    case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 205: case 206:
        return true;
    default:
        return false;
    }
}

bool Loaded(uint32_t type)
{
    // A plain text (3) has nothing to read into, and no date and time text can be read back.
    return Saved(type) && type != 3 && type != 22;
}

bool HoldsPointer(uint32_t type)
{
    // Taken from the rules, so a new pointer type needs only its row here. An unknown code gets
    // Access::None and answers false.
    return Find(type).access == Access::String || Find(type).access == Access::Object;
}

const Field* Fields(uint32_t type, size_t* count)
{
    // Types 52, 53, 202 and 203 also have a rule and can be copied whole; 200, 201, 204, 207 and
    // 208 have fields only, so Find gives kNoRule for them.
    switch (type) {
    case 52:
        return Table(kMatrix, count);
    case 53:
        return Table(kQuad, count);
    case 200:
        return Table(kLineProps, count);
    case 201:
        return Table(kFillProps, count);
    case 202:
        return Table(kTextStyle, count);
    case 203:
        return Table(kDimStyle, count);
    case 204:
        return Table(kArrowStyle, count);
    case 207:
        return Table(kView, count);
    case 208:
        return Table(kRect, count);
    default:
        *count = 0;
        return nullptr;
    }
}

size_t WideTextCapacity(uintptr_t extra)
{
    // An extra word of 0 stands for the default capacity, not for an empty buffer.
    return extra ? static_cast<size_t>(extra) : FWK_MAX_PATH;
}

} // namespace MetadataTypes
