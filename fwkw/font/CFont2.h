#pragma once
// CFont2: the font of the second font system, made by a face. It lays wide text out into
// character records, paragraphs and display lines (bidirectional order from hBiDi, wrapping to
// its bounds, justification) and draws the lines with selection and caret into an IDraw
// target; glyph metrics and rasters come from its face through the glyph cache.
//
// Besides its own FONT_* ids it answers these ids of the integer font system with its own
// meanings: FTFONT_GET_FACE_NAME lay out (MSGS_FontLayout*), FTFONT_SET_TEXT_STYLE draw the
// line spans, FTFONT_SET_TEXT_POS height of the spans, FTFONT_GET_TEXT_POS build the text index
// (an ITxIndex collector), FTFONT_GET_METRIC1 face metrics (MSGS_FFaceMetrics*),
// FTFONT_GET_METRIC2 face names, FTFONT_LIMITED_SPAN_WIDTH size of line text
// (MSGS_FontLineSize*), FTFONT_DRAW_SPAN draw one line of text (MSGS_FontText*).
//
// Files: CFont2.cpp (messages, style, positions, settings, names), CFont2Layout.cpp (records,
// paragraphs, wrapping, spans, sizes, text index), CFont2Draw.cpp (drawing lines and caret).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IFontMgr2.h"

#include <cstdint>
#include <vector>

class CFont2 : public IFont2 {
public:
    // Characters of the face-name answer, terminator included.
    static constexpr size_t kNameChars = 2 * 260;

    explicit CFont2(IFontFace* face);
    ~CFont2() override;
    MRESULT Msg(unsigned int msg, void* param) override;

    bool Ready() const { return m_recs && m_index && m_spans; }

private:
    struct Vec {
        int32_t x;
        int32_t y;
    };

    // CFont2.cpp
    MRESULT OnSetStyle(void* param);
    MRESULT OnSetBounds(void* param);
    MRESULT OnGetTextPos(void* param);
    MRESULT OnSetTextPos(void* param);
    MRESULT OnSetAppend(void* param);
    MRESULT OnSetSelection(void* param);
    MRESULT OnSetColors(void* param);
    MRESULT OnSetJustify(void* param);
    MRESULT OnSetPDirection(void* param);
    MRESULT OnFaceMetrics(void* param);
    MRESULT OnFaceNames(void* param);
    // CFont2Layout.cpp
    MRESULT OnLayout(void* param);
    MRESULT OnHeightPText(void* param);
    MRESULT OnSpansHeight(void* param);
    MRESULT OnBuildIndex(void* param);
    MRESULT OnLineSize(void* param);
    // CFont2Draw.cpp
    MRESULT OnDrawPText(void* param);
    MRESULT OnDrawSpans(void* param);
    MRESULT OnDrawLineText(void* param);

    void SetLineAdvance(int32_t pixels);
    int32_t TakeDescent();

    // Layout (CFont2Layout.cpp). Builds records, paragraphs and spans of at most maxChars
    // characters of text; 1, or 0 when there is no text.
    MRESULT Layout(const wchar_t* text, uint32_t maxChars, bool wrap);
    // Empties the records and index list and gives them room for the text's characters
    // (at most maxChars); the number of characters, or 0 when there is no text.
    uint32_t PrepareRecords(const wchar_t* text, uint32_t maxChars);
    // Builds the records of the next paragraph, from the text's character at on to its
    // separator, as records from n on and index entries from pos on; moves at and n past it.
    // The kinds (kNeedsResolve, kExplicitCode, kSeparator) of its characters together.
    uint8_t BuildParagraph(const wchar_t* text, uint32_t length, const uint8_t* table, uint32_t& at,
        uint32_t& n, uint32_t pos);
    void LayoutParagraph(uint32_t first, uint32_t length, bool wrap);
    // Adds a line span; the spans go to the span array together when the layout ends.
    void AddSpan(uint32_t first, uint32_t count);
    // The glyph information of a record from the glyph cache, or null.
    const GLYPHINFO* InfoOf(const CHARREC& rec);
    // The advance (26.6) of a glyph of this font, 0 without one: from the glyph cache, or from
    // the face when the cache does not hold it yet.
    int32_t AdvanceOf(const GLYPHSPEC& spec);
    // The same while laying out: from the layout's memo when it holds the character.
    int32_t AdvanceInLayout(const GLYPHSPEC& spec);
    // Width of a span up to its last character that is neither blank nor separator (26.6).
    int32_t SpanWidth(const LINESPAN& span);
    // Offset of a span's characters from the bounds' left for its justification.
    int32_t JustifyOffset(const LINESPAN& span);
    CHARREC* Recs();
    const uint32_t* Entries();
    uint32_t RecCount();
    uint32_t SpanCount();
    LINESPAN SpanAt(uint32_t i);

    // Drawing (CFont2Draw.cpp).
    void DrawSpan(const LINESPAN& span);
    void DrawCaretAt(const CHARREC& rec, int32_t left, int32_t right, int32_t y);
    void DrawBracket(int32_t edge, int32_t y, bool opensRight);
    void DrawEndCaret();
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void FillRect(const RECT& r, uint32_t color);

    IFontFace* m_face;
    int32_t m_size = 20;
    int32_t m_angle = 0;
    int32_t m_gap = 0;
    int32_t m_styleWord = 0;
    GLYPHSPEC m_template { 0, 0, 20, 'x' };
    Vec m_pen {};
    Vec m_origin {};
    Vec m_lineStart {};
    Vec m_lineAdv {};
    IMObject* m_target = nullptr;
    RECT m_bounds {};
    bool m_rtl = false;
    uint32_t m_paraFirst = 0;
    uint32_t m_paraLength = 0;
    int32_t m_descent = 0;
    Ref<IArray> m_recs;   // CHARREC
    Ref<IArray> m_index;  // u32 record numbers
    Ref<IArray> m_spans;  // LINESPAN
    // What a character gives its record and its advance (26.6) in this layout (all records of
    // a layout share face, size and angle), kept direct-mapped by the character: the record as
    // built (all but its logical number), so building copies it whole.
    struct CharMemo {
        CHARREC rec;
        int32_t advance;
        int32_t wrapCell;    // the wrap cell of its records (m_wrapCells)
        uint32_t unit;       // kNoUnit while the slot holds no character
        uint8_t kind;        // kNeedsResolve, kExplicitCode, kSeparator
    };
    // What a character makes of its paragraph: it needs the resolver (a right-to-left letter
    // or an explicit code), it is an explicit code, it ends the paragraph.
    static constexpr uint8_t kNeedsResolve = 1;
    static constexpr uint8_t kExplicitCode = 2;
    static constexpr uint8_t kSeparator = 4;
    static constexpr uint32_t kMemoSize = 1024;
    static constexpr uint32_t kNoUnit = 0xFFFFFFFF;
    CharMemo m_memo[kMemoSize] = {};
    // Per record of the paragraph being laid out, what wrapping reads of it: twice
    // the advance (26.6; 0 for a separator) plus 1 for a blank, so the wrap loop reads neither
    // records nor memo. Numbered within the paragraph, so they stay in the nearest cache.
    std::vector<int32_t> m_wrapCells;
    // The line spans of the layout so far: one append to the span array at its end instead of
    // a message per line.
    std::vector<LINESPAN> m_lineSpans;
    // Fills the memo slot of a character not in the memo yet.
    const CharMemo& Memorize(uint16_t unit, const uint8_t* table);
    // Wraps the paragraph just built while its index entries are its records in order and hold
    // no explicit code (whose wrap cell holds no advance): its records are the index entries
    // first on.
    void WrapBuilt(uint32_t first, uint32_t length);

    uint32_t m_caretShown = 0;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_caretTick = 4;
    int32_t m_caretOffset = 2;
    uint32_t m_lastFlags = 0;
    MSGS_FontColors m_colors { 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF };
    uint32_t m_justify = FONT_JUSTIFY_DEFAULT;
    uint32_t m_lineJustify = FONT_JUSTIFY_LEFT;
    uint32_t m_pdir = FMPDIR_AUTO;
    int32_t m_lengthChange = 0;
    uint8_t m_hasRtl = 0;
};

// A new font on the face (reference count 1), or null.
CFont2* MakeFont2(IFontFace* face);
