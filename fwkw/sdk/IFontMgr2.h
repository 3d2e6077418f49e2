#pragma once
// Interface 0x6e, second font system: the font manager (gp slot 36) with its type managers and
// face registry, the FreeType faces, the process-wide glyph cache, the bidirectional resolver
// and the fonts that lay text out. The integer font system shares the interface code; the ids
// that both systems use (0x6e01, 0x6ec8, 0x6ec9, 0x6e15-0x6e2a) mean different operations to
// the classes of each and are named once, in fwkw/sdk/IIntFontMgr.h.
//
// Records handed with a message belong to the sender. Records that live in the glyph cache are
// valid only until the next addition to it (which may move its blocks).

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"  // RECT

#include <cstdint>

class IArray;
class IStr;
struct POINT;

class IFontMgr2I : public IMObject {};
class IFontFace : public IMObject {};
class IFont2 : public IMObject {};

// Font manager (CFontMgr2). INTFONT_MAKE_FONT (0x6e01) takes MSGS_FmMakeFont* there.
constexpr unsigned int FM_MAKE_FONT_BY_NAME = 0x6e02;       // MSGS_FmMakeFont* -> new font
constexpr unsigned int FM_MAKE_FONT_BY_ID = 0x6e03;         // face id -> new font or 0
constexpr unsigned int FM_ENUM_AVAIL_FONTS = 0x6e04;        // collector -> 0
constexpr unsigned int FM_ENUM_ADD = 0x6e05;                // to the collector: wide name
constexpr unsigned int FM_REG_FONT_TYPE_MGR = 0x6e64;       // MSGS_FmRegTypeMgr* -> 0
constexpr unsigned int FM_REG_FONT_FACE = 0x6e65;           // face -> its new id
constexpr unsigned int FM_FIND_FONT_FACE_BY_NAME = 0x6e66;  // wide name -> face or 0
constexpr unsigned int FM_FIND_FONT_FACE_BY_ID = 0x6e67;    // id -> face or 0
constexpr unsigned int FM_LOAD_FONT_FILE = 0x6e68;          // MSGS_FmLoadFontFile* -> 1 or 0

// Font type manager (CFTFontTypeMgr2).
constexpr unsigned int FTM_GET_FONTS_DIR = 0x6e96;   // -> IStr* folder or 0 (no reference)
constexpr unsigned int FTM_MAKE_FONT_FACE = 0x6e97;  // IStr* file name -> new face or 0

// Glyph cache (CGlyphCache).
constexpr unsigned int GCACHE_ADD = 0x6e82;         // MSGS_GCacheAdd* -> stored GLYPHINFO* or 0
constexpr unsigned int GCACHE_ADD_RASTER = 0x6e83;  // MSGS_GCacheAddRaster* -> stored raster or 0
constexpr unsigned int GCACHE_FIND = 0x6e84;        // MSGS_GCacheFind* -> non-zero when present
constexpr unsigned int GCACHE_AGE = 0x6e85;         // -> 0

// Face (CFTFontFace2).
constexpr unsigned int FFACE_GET_NAME = 0x6eaa;              // -> wide name
constexpr unsigned int FFACE_GET_ID = 0x6eab;                // -> face id
constexpr unsigned int FFACE_MAKE_FONT = 0x6eac;             // -> new font
constexpr unsigned int FFACE_GET_GLYPH_INFO = 0x6ead;        // GLYPHSPEC* -> GLYPHINFO* or 0
constexpr unsigned int FFACE_GET_GLYPH_RASTER = 0x6eae;      // GLYPHINFO* -> GLYPHRASTER* or 0
constexpr unsigned int FFACE_RELEASE_GLYPH_RASTER = 0x6eaf;  // GLYPHRASTER* -> 0
constexpr unsigned int FFACE_DRAW_CHR = 0x6eb0;              // MSGS_FFaceDrawChr* -> 0
constexpr unsigned int FFACE_METRICS = 0x6eb1;               // MSGS_FFaceMetrics* -> descent
constexpr unsigned int FFACE_GET_SPEC_NAME = 0x6eb2;         // -> wide name or 0
constexpr unsigned int FFACE_SET_SPEC_NAME = 0x6eb3;         // wide name -> 0

// Font (CFont2). Its further requests use the ids of IIntFontMgr.h 0x6e15-0x6e1a, 0x6e29
// and 0x6e2a with the meanings listed in CFont2.h.
constexpr unsigned int FONT_SET_STYLE = 0x6e0a;       // MSGS_FontStyle* -> descent
constexpr unsigned int FONT_SET_BOUNDS = 0x6e0b;      // RECT* -> 0
constexpr unsigned int FONT_GET_TEXT_POS = 0x6e0c;    // POINT* out -> 0
constexpr unsigned int FONT_SET_TEXT_POS = 0x6e0d;    // POINT* -> 0
constexpr unsigned int FONT_SET_APPEND = 0x6e0e;      // -> 0
constexpr unsigned int FONT_SET_SELECTION = 0x6e0f;   // MSGS_FontSelection* -> 0
constexpr unsigned int FONT_SET_COLORS = 0x6e10;      // MSGS_FontColors* -> 0
constexpr unsigned int FONT_SET_JUSTIFY = 0x6e11;     // FONT_JUSTIFY_* -> 0
constexpr unsigned int FONT_SET_PDIRECTION = 0x6e12;  // FMPDIR -> 0
constexpr unsigned int FONT_DRAW_PTEXT = 0x6e13;      // MSGS_FontText* -> 0
constexpr unsigned int FONT_HEIGHT_PTEXT = 0x6e14;    // MSGS_FontText* -> lines x size

// Text index collector (ITxIndex), fed by CFont2's index request.
constexpr unsigned int TXINDEX_BEGIN = 0x6e5a;  // record count -> 0
constexpr unsigned int TXINDEX_ADD = 0x6e5b;    // MSGS_TxIndexAdd* -> 0
constexpr unsigned int TXINDEX_END = 0x6e5e;    // -> 0

// The glyph request of the second font system and the key of its glyph cache; read as a key,
// word 1 holds angle and face id, word 2 pixel size and character.
struct GLYPHSPEC {
    uint16_t angle;  // tenths of a degree
    uint16_t faceId;
    uint16_t size;   // pixels
    uint16_t chr;    // UTF-16 unit
};
static_assert(sizeof(GLYPHSPEC) == 8);

// Glyph information, 32 bytes, as stored in the glyph cache.
struct GLYPHINFO {
    uint32_t size;     // 32
    GLYPHSPEC spec;
    int32_t advX;      // 26.6, after rotation
    int32_t advY;
    uint32_t age;      // written by the cache
    int32_t raster;    // raster number, -1 for none; written by the cache
    uint32_t glyphIndex;
};
static_assert(sizeof(GLYPHINFO) == 32);

// Glyph raster: this 32-byte header, then rows x pitch coverage bytes, top row first.
struct GLYPHRASTER {
    uint32_t size;     // rows x pitch + 32
    uint32_t age;      // GLYPH_RASTER_OWN for a raster held outside the cache
    int32_t left;      // first column, from the pen
    int32_t top;       // first row, from the line top: pixel size - bitmap top
    int32_t rows;
    int32_t width;
    int32_t pitch;
    uint32_t reserved;
    const unsigned char* Bits() const { return reinterpret_cast<const unsigned char*>(this + 1); }
    unsigned char* Bits() { return reinterpret_cast<unsigned char*>(this + 1); }
};
static_assert(sizeof(GLYPHRASTER) == 32);
constexpr uint32_t GLYPH_RASTER_OWN = 0xFFFFFFFF;

// Font file bytes: from a pack (never freed here) or read from a file (freed with
// SYSTEM_MEM_FREE by whoever holds them).
struct FONTBFR2 {
    unsigned char* data;
    uint32_t size;
    uint32_t fromPack;
};

// Face metrics, whole pixels.
struct FFACEMETRICS {
    int32_t xPpem;
    int32_t yPpem;
    int32_t ascender;
    int32_t descender;
    int32_t height;
    int32_t maxAdvance;
};

// Character record of the layout, 20 bytes; the resolver reads and writes level, class and flags.
struct CHARREC {
    GLYPHSPEC spec;
    uint8_t level;
    uint8_t bidiClass;
    uint16_t zero;
    uint32_t flags;    // CHR_FLAG_*
    uint32_t logical;  // the record's number in logical order
};
static_assert(sizeof(CHARREC) == 20);
constexpr uint32_t CHR_FLAG_FORMAT = 1;  // formatting or zero-width character
constexpr uint32_t CHR_FLAG_WHITE = 2;
constexpr uint32_t CHR_FLAG_PARA = 4;    // paragraph separator

// One display line of the layout: a stretch of the index list.
struct LINESPAN {
    uint32_t first;
    uint32_t count;    // 0 for an empty line
    uint32_t justify;  // FONT_JUSTIFY_*
};
static_assert(sizeof(LINESPAN) == 12);

constexpr uint32_t FONT_JUSTIFY_DEFAULT = 0;  // left for a left-to-right paragraph, else right
constexpr uint32_t FONT_JUSTIFY_LEFT = 1;
constexpr uint32_t FONT_JUSTIFY_RIGHT = 2;
constexpr uint32_t FONT_JUSTIFY_CENTER = 3;

// Paragraph direction.
enum FMPDIR : uint32_t { FMPDIR_AUTO = 0, FMPDIR_LTR = 1, FMPDIR_RTL = 2 };

// Bidirectional classes of the class table and the character records.
constexpr uint8_t BIDI_NONE = 0;
constexpr uint8_t BIDI_L = 1;     // left-to-right
constexpr uint8_t BIDI_R = 2;     // right-to-left
constexpr uint8_t BIDI_EN = 3;    // European number
constexpr uint8_t BIDI_ES = 4;    // European separator
constexpr uint8_t BIDI_ET = 5;    // European terminator
constexpr uint8_t BIDI_AN = 6;    // Arabic number
constexpr uint8_t BIDI_CS = 7;    // common separator
constexpr uint8_t BIDI_B = 8;     // paragraph separator
constexpr uint8_t BIDI_S = 9;     // segment separator
constexpr uint8_t BIDI_WS = 10;   // whitespace
constexpr uint8_t BIDI_ON = 11;   // other neutral
constexpr uint8_t BIDI_BN = 12;   // boundary neutral
constexpr uint8_t BIDI_NSM = 13;  // non-spacing mark
constexpr uint8_t BIDI_AL = 14;   // Arabic letter
constexpr uint8_t BIDI_LRO = 15;
constexpr uint8_t BIDI_RLO = 16;
constexpr uint8_t BIDI_LRE = 17;
constexpr uint8_t BIDI_RLE = 18;
constexpr uint8_t BIDI_PDF = 19;
// The class table: DATA resource 90 of the built-in resources, byte n the class of unit n.
constexpr uint32_t BIDI_CLASS_RSC_ID = 90;
constexpr uint32_t BIDI_CLASS_TABLE_SIZE = 65536;

struct MSGS_FmMakeFont {
    const wchar_t* name;  // or null: the default face
    uint32_t* id;         // or null; receives the face id when the face was found or made
};

struct MSGS_FmRegTypeMgr {
    IMObject* typeMgr;    // the manager takes over this reference
    const wchar_t* ext;   // with its '.'
};

struct MSGS_FmLoadFontFile {
    IStr* name;
    IStr* folder;  // the fonts folder ending in "/", or null
    FONTBFR2* buffer;
};

struct MSGS_GCacheAdd {
    const void* key;        // two u32 words (a GLYPHSPEC)
    const void* info;       // a GLYPHINFO, its size in its first word
    const void* raster;     // a whole GLYPHRASTER with its bytes, or null
};

struct MSGS_GCacheAddRaster {
    const void* key;
    const void* raster;
};

struct MSGS_GCacheFind {
    const void* key;
    GLYPHINFO** info;       // or null
    GLYPHRASTER** raster;   // or null: the raster is not asked for
};

struct MSGS_FFaceDrawChr {
    IMObject* target;  // IDraw
    const GLYPHRASTER* raster;
    int32_t x;
    int32_t y;
};

struct MSGS_FFaceMetrics {
    int32_t size;
    FFACEMETRICS* metrics;  // or null
};

// Resolve a paragraph (INTFONT_GET_FONT_FACE to the resolver).
struct MSGS_BiDiResolve {
    IArray* records;  // CHARREC
    IArray* index;    // u32 record numbers
    uint32_t first;   // position in the index list
    uint32_t length;
    uint32_t direction;      // FMPDIR
    int32_t* lengthChange;   // or null
    uint8_t* hasRtl;         // or null
};

// Reorder a span (INTFONT_LOAD_FONT_FILE to the resolver): the arrays of the last resolve.
struct MSGS_BiDiReorder {
    IArray* records;  // not read
    IArray* index;    // not read
    uint32_t first;
    uint32_t length;
};

struct MSGS_FontStyle {
    int32_t size;
    int32_t gap;
    int32_t angle;  // tenths of a degree
    int32_t style;  // carried only
};

struct MSGS_FontSelection {
    uint32_t caretShown;
    int32_t start;
    int32_t end;
};

struct MSGS_FontColors {
    uint32_t text;
    uint32_t lineBack;
    uint32_t selText;
    uint32_t selBack;
    uint32_t caret;
};

// FONT_DRAW_PTEXT, FONT_HEIGHT_PTEXT and the one-line drawing request.
struct MSGS_FontText {
    IMObject* target;  // IDraw, or null when only measuring
    const wchar_t* text;
};

// The layout request.
struct MSGS_FontLayout {
    IMObject* target;
    const wchar_t* text;
    uint32_t wrap;
};

// The size of line text.
struct FONTSIZE {
    int32_t cx;
    int32_t cy;
};
struct MSGS_FontLineSize {
    const wchar_t* text;
    uint32_t length;  // characters at most; the text also ends at its NUL
    FONTSIZE* size;
    FONTSIZE* size2;  // or null
};

struct MSGS_TxIndexAdd {
    const RECT* cell;
    uint32_t logical;
    uint32_t kind;  // 1 odd level, + 2 paragraph separator
    uint32_t chr;
};

// Makes the manager, stores it in gp slot 36 and hIFontMgr2I, and makes the glyph cache and
// the bidirectional resolver with it.
IFontMgr2I* MakeFontMgr2();
