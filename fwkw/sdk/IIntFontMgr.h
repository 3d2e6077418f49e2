#pragma once
// Interface 0x6e: the integer font system. The manager (gp slot 25) finds TrueType faces by
// file name ("arial.ttf") in the packs and font folders and makes fonts on them; a font
// measures and draws text into a drawing context through FreeType. The second font system
// shares the interface code and adds its own ids beside these; an id means what the receiving
// class makes of it (0x6eca finds a face at the manager but makes a font at the FreeType
// manager). Records belong to the sender; texts are NUL-terminated wide text unless a count is
// given. Pixel coordinates are device pixels, y down; the pen is 26.6 fixed point.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;
class IStr;
struct RECT;

// The manager (CIntFontMgr).
constexpr unsigned int INTFONT_MAKE_FONT = 0x6e01;       // face name or null -> new font or 0
constexpr unsigned int INTFONT_GET_FACE_LIST = 0x6e22;   // -> the preferred list (IStrList*)
constexpr unsigned int INTFONT_GET_FONT_FACE = 0x6ec8;   // face name or null -> new face ref or 0
constexpr unsigned int INTFONT_LOAD_FONT_FILE = 0x6ec9;  // MSGS_IntFontLoadFile* -> 1 found
constexpr unsigned int INTFONT_FIND_FONT_FACE = 0x6eca;  // face name -> loaded face (no ref)
// The FreeType manager (CFTFontMgr): 0x6eca takes a face and answers a new font on it.
constexpr unsigned int INTFONT_MAKE_FONT_FACE = 0x6ecb;  // file name -> new face or 0

// Faces (CFTFace).
constexpr unsigned int FFACE_GET_FT_FACE = 0x6ed2;       // -> the FreeType face handle
constexpr unsigned int FFACE_FLUSH_CACHE = 0x6ed3;       // -> 0
constexpr unsigned int FFACE_CHG_TEXT_HEIGHT = 0x6ed4;   // pixel height -> 1, 0 when the face cannot take it
constexpr unsigned int FFACE_GET_GLYPH_COPY = 0x6ed5;    // character -> new FT_Glyph or 0
constexpr unsigned int FFACE_GLYPH_ADVANCE = 0x6ed6;     // MSGS_FfaceGlyphAdvance* -> 1 or 0

// Fonts (CFTFont); faces answer FTFONT_GET_FACE_NAME too.
constexpr unsigned int FTFONT_GET_FACE_NAME = 0x6e15;    // -> the face's name (IStr*, no ref)
constexpr unsigned int FTFONT_SET_TEXT_STYLE = 0x6e16;   // MSGS_FtTextStyle* -> 1 usable
constexpr unsigned int FTFONT_SET_TEXT_POS = 0x6e17;     // MSGS_FtPoint* baseline -> 0
constexpr unsigned int FTFONT_GET_TEXT_POS = 0x6e18;     // MSGS_FtPoint* out (y up) -> 0
constexpr unsigned int FTFONT_GET_METRIC1 = 0x6e19;      // -> height
constexpr unsigned int FTFONT_GET_METRIC2 = 0x6e1a;      // -> gap
constexpr unsigned int FTFONT_TEXT_SIZE = 0x6e1b;        // MSGS_FtTextSize* -> 1 measured
constexpr unsigned int FTFONT_DRAW_TEXT = 0x6e1c;        // MSGS_FtDrawText* -> 0
constexpr unsigned int FTFONT_GET_TX_TABLE = 0x6e1d;     // MSGS_FtTxTable* -> height + gap
constexpr unsigned int FTFONT_GET_TXC_INFO = 0x6e1e;     // MSGS_FtTxcInfo* -> height + gap
constexpr unsigned int FTFONT_DRAW_BOX_TEXT = 0x6e1f;    // MSGS_FtBoxText* -> rest not drawn
constexpr unsigned int FTFONT_SIZE_BOX_TEXT = 0x6e20;    // MSGS_FtSizeBoxText* -> height
constexpr unsigned int FTFONT_SET_TARGET = 0x6e21;       // MSGS_FtSetTarget* -> 0
constexpr unsigned int FTFONT_GET_PEN_X = 0x6e23;        // character -> its advance in pixels
constexpr unsigned int FTFONT_SET_TARGET_POS = 0x6e24;   // MSGS_FtSetTargetPos* -> 0
constexpr unsigned int FTFONT_SPAN_WIDTH = 0x6e28;       // MSGS_FtSpanWidth* -> pixels
constexpr unsigned int FTFONT_LIMITED_SPAN_WIDTH = 0x6e29;  // MSGS_FtLimitedSpan* -> pixels
constexpr unsigned int FTFONT_DRAW_SPAN = 0x6e2a;        // MSGS_FtDrawSpan* -> 0

// Type codes (OBJ_TYPE_CODE): a face answers FONT_TYPE_BASE, a font FONT_TYPE_BASE plus the
// manager's font type value.
constexpr MRESULT FONT_TYPE_BASE = 0x90000;

// The character that takes no width and draws nothing in spans.
constexpr wchar_t FONT_CHAR_NO_WIDTH = 0xF200;

// A font file's bytes, found by INTFONT_LOAD_FONT_FILE.
struct MSGS_IntFontLoadRec {
    IStr* name;            // in: the file name
    unsigned char* data;   // out
    uint32_t size;         // out
    uint32_t fromPack;     // out: 1 the bytes belong to a pack (never freed); 0 a block
                           // allocated through the system object, owned by the requester
};

struct MSGS_IntFontLoadFile {
    MSGS_IntFontLoadRec* load;
    IStr* fontsFolder;     // not read by the manager
};

struct MSGS_FfaceGlyphAdvance {
    uint32_t ch;
    int32_t* advance;      // receives x and y, 16.16, unrotated
};

struct MSGS_FtTextStyle {
    int32_t height;        // pixels above the baseline region; below 2 is not usable
    int32_t gap;           // pixels added between lines
    int32_t angle;         // tenths of a degree, counter-clockwise
    int32_t style;         // carried, not used
};

struct MSGS_FtPoint {
    int32_t x;
    int32_t y;
};

struct MSGS_FtTextSize {
    const wchar_t* text;
    int32_t* size;         // receives cx and cy
};

struct MSGS_FtDrawText {
    IMObject* target;      // the drawing context
    const wchar_t* text;
};

struct MSGS_FtTxTable {
    const wchar_t* text;   // null: nothing is filled
    uint32_t count;
    int32_t xOffset;
    int32_t* table;        // count + 1 entries
};

// Each record begins with the character (u32), followed by two i16 that receive its advance.
struct MSGS_FtTxcInfo {
    void* records;
    uint32_t stride;       // bytes from one record to the next
    uint32_t count;
};

struct MSGS_FtBoxText {
    IMObject* target;
    const RECT* box;
    const wchar_t* text;
};

struct MSGS_FtSizeBoxText {
    IMObject* target;
    int32_t width;
    const wchar_t* text;
};

struct MSGS_FtSetTarget {
    IMObject* target;
    uint32_t ch;
};

struct MSGS_FtSetTargetPos {
    IMObject* target;
    uint32_t ch;
    int32_t x;
    int32_t y;
};

struct MSGS_FtSpanWidth {
    const wchar_t* text;
    uint32_t count;
};

struct MSGS_FtLimitedSpan {
    const wchar_t* text;
    uint32_t count;
    int32_t limit;         // pixels
    uint32_t* taken;       // receives the characters taken
};

// One line of an editor: the position is the top of the line, in and out. The selection ends
// point into text; a caret is drawn where both point at the same character (or just past the
// last one at the text's end). cells, when given, receives one RECT per character.
struct MSGS_FtDrawSpan {
    IMObject* target;
    const wchar_t* text;
    uint32_t count;
    MSGS_FtPoint* position;
    const wchar_t* selStart;
    const wchar_t* selEnd;
    IArray* cells;
};

class IIntFontMgr : public IMObject {};

// Makes the integer font manager, stores it in gp slot 25 and returns it (with its FreeType
// manager and the fallback face it could load).
IIntFontMgr* MakeIntFontMgr();
