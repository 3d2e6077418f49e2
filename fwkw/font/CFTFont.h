#pragma once
// CFTFont: a font of the integer font system on one face (CFTFace). It measures and draws text
// into a drawing context at a pixel height with a line gap, a rotation angle and a 26.6 pen.
// The font works in FreeType's coordinates, y upwards, with its origin placed so that a screen y
// maps to the height minus that y; glyphs go back to the context as coverage bitmaps
// (DRAW_D_ALPHA_GLYPH), which the context blends in its text colour. It hangs in the global
// list "Integer Fonts" (gp slot 78).
//
// Files: CFTFont.cpp (style, pen, drawing and measuring lines), CFTFontTables.cpp (position
// tables and span widths), CFTFontSpan.cpp (editor spans with selection, caret and cells),
// CFTFontBox.cpp (word-wrapped text in a box).
//
// Boxed text puts a character on a line only when its glyph ends inside the box (its advance,
// not only its left edge, within the width), so no glyph is drawn past the box's right edge; a
// glyph that would cross the edge starts the next line. The first character of a line is
// always taken, so a box narrower than one glyph still makes progress.

#include "fwkc/object/CDbObject.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

class CFTFace;
struct RECT;
struct MSGS_FtBoxText;

class CFTFont : public CDbObject {
public:
    // Takes over one reference of the face (null: a font that measures and draws nothing).
    CFTFont(IMObject* face, unsigned int fontType, FT_Library library);
    ~CFTFont() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Style, pen and lines (CFTFont.cpp).
    MRESULT OnSetTextStyle(void* param);
    MRESULT OnSetTextPos(void* param);
    MRESULT OnGetTextPos(void* param);
    MRESULT OnTextSize(void* param);
    MRESULT OnDrawText(void* param);
    MRESULT OnSetTarget(void* param);
    MRESULT OnGetPenX(void* param);
    MRESULT OnSetTargetPos(void* param);
    // Tables and widths (CFTFontTables.cpp).
    MRESULT OnGetTxTable(void* param);
    MRESULT OnGetTxcInfo(void* param);
    MRESULT OnSpanWidth(void* param);
    MRESULT OnLimitedSpanWidth(void* param);
    // Spans and boxes (CFTFontSpan.cpp, CFTFontBox.cpp).
    MRESULT OnDrawSpan(void* param);
    MRESULT OnDrawBoxText(void* param);
    MRESULT OnSizeBoxText(void* param);

    // Draws one character at the pen and moves the pen by its turned advance.
    void DrawChar(uint32_t ch);
    // Draws text up to its NUL, or count characters, at the pen; line feeds start new lines.
    void DrawLine(const wchar_t* text, size_t count);
    // Sends a rendered glyph to the target; y is the bitmap's top row on the screen.
    void SendBitmap(FT_BitmapGlyph bitmap, int32_t x, int32_t y);
    // The unrotated advance of a character, 16.16; 0 without a glyph.
    int32_t Advance(uint32_t ch);
    // Spans: a caret line at (x, y) along the line advance; the end of a tab's cell.
    void DrawCaret(int32_t x, int32_t y);
    int32_t TabStop(int32_t x0, int32_t left, int32_t advance);
    // Boxed text: draws or (measuring only) lays out; returns the first character not drawn.
    const wchar_t* BoxText(const MSGS_FtBoxText& rec);
    void SetPen(int32_t x, int32_t y);
    bool Usable() const { return m_styleValid && m_face; }
    // Usable, with the face at this font's height; false when nothing can be measured or drawn.
    bool Ready();
    bool Rotated() const;
    // A copy of the character's glyph, turned by the matrix and moved by delta (26.6); null
    // without a glyph. The caller frees it.
    FT_Glyph PlacedGlyph(uint32_t ch, const FT_Vector& delta);
    // The advance of a character turned by the matrix (16.16), as its placed glyph has it;
    // found tells whether it had one.
    FT_Vector TurnedAdvance(uint32_t ch, bool* found);

    unsigned int m_fontType;
    CFTFace* m_face;  // one reference, owned
    int32_t m_height = 0;
    int32_t m_gap = 0;
    int32_t m_angle = 0;
    int32_t m_styleWord = 0;
    int32_t m_faceHeight = 0;
    int32_t m_matrixAngle = 0;
    int32_t m_descent = 0;
    bool m_styleValid = false;
    bool m_measureOnly = false;
    int32_t m_boxTextHeight = 0;
    IMObject* m_target = nullptr;  // not owned
    FT_Vector m_lineAdvance {};    // pixels
    FT_Vector m_pen {};            // 26.6
    FT_Vector m_lineStart {};      // 26.6
    FT_Vector m_lineFeed {};       // 26.6
    FT_Matrix m_matrix { 0x10000, 0, 0, 0x10000 };
    FT_Library m_library;
    int32_t m_tabUnit = 0;         // pixels; 0 until known
    bool m_faceListed;             // the face was made while the faces list existed
};

// Makes a font on a face, taking over one reference of the face.
CFTFont* MakeFTFont(IMObject* face, unsigned int fontType, FT_Library library);
