#pragma once
// GapText: the code editor's own copy of its text, kept with a gap at the place of the last edit
// so that typing, Backspace, Delete and Return move only the characters between the gap and the
// edit, not the whole text. A reader asks for a range as one run of characters; the gap then
// moves out of that range (the cost of the range and the distance to it).

#include <cstdint>
#include <vector>

class GapText {
public:
    int32_t Length() const { return int32_t(m_buf.size()) - 1 - (m_gapEnd - m_gapStart); }
    void Assign(const wchar_t* text, int32_t n);
    void Insert(int32_t at, const wchar_t* text, int32_t n);
    void Erase(int32_t at, int32_t n);
    // The characters [from, to) as one run, valid until the next call that is not Address. A run
    // that reaches the end of the text is followed by a null, as a string is: the font reads
    // the character after a span to know whether the caret sits at the end of the text.
    const wchar_t* Chars(int32_t from, int32_t to);
    // Where the character at index lies now (the null after the text for the length); a place
    // that keeps the order of the indices, for comparing with pointers Chars gave.
    const wchar_t* Address(int32_t index) const;
    // Copies the text, without gap, to out (Length() characters).
    void CopyTo(wchar_t* out) const;

private:
    void MoveGap(int32_t to);
    void Reserve(int32_t n);

    // The characters before the gap, the gap, the characters after it and a null. The gap never
    // closes, so that no index has the place of the first character of the gap.
    std::vector<wchar_t> m_buf { 0, 0 };
    int32_t m_gapStart = 0;
    int32_t m_gapEnd = 1;
};
