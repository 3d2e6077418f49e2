#pragma once
// Where a line of text breaks to fit a width: the one rule of word wrap for boxed text and for
// printed pages. The line breaks after its last blank (the blank is consumed, not drawn) or just
// after a hyphen that does not stand before a digit, whichever comes last among the characters
// that fit; without either, after the last character that fits.

#include <cstdint>

struct LineBreak {
    uint32_t length;  // characters drawn
    uint32_t skip;    // characters consumed after them (the blank of a break)
};

// Characters laid out at once; a longer line is taken in pieces of this many.
inline constexpr uint32_t kLineBreakPiece = 1024;

inline bool IsBreakBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The break of the line that starts at p, of at most n characters. right(j) answers where
// character j ends, in pixels from the line's start; it is asked for j = 0, 1, 2 ... in order and
// only as far as the line goes, so a long paragraph costs its length, not its length for every
// line. A character fits when it ends within width, so no glyph is drawn past the edge; blanks
// never end a line by their width. The first character is always taken, so every line makes
// progress.
template <class RightEdge>
LineBreak BreakLine(const wchar_t* p, uint32_t n, int32_t width, RightEdge right)
{
    LineBreak brk { 0, 0 };
    bool haveBreak = false;
    for (uint32_t j = 0; j < n; ++j) {
        const wchar_t c = p[j];
        const int32_t end = right(j);
        if (IsBreakBlank(c)) {
            brk = LineBreak { j, 1 };
            haveBreak = true;
            continue;
        }
        if (j > 0 && end > width)
            return haveBreak ? brk : LineBreak { j, 0 };
        if (c == L'-' && !(j + 1 < n && p[j + 1] >= L'0' && p[j + 1] <= L'9')) {
            brk = LineBreak { j + 1, 0 };
            haveBreak = true;
        }
    }
    return LineBreak { n, 0 };
}
