#pragma once
// EditRows: where the rows of a wrapped text begin, for the RT edit and the code editor. A line
// runs to its line feed (included); a line wider than the row width breaks after the last space
// that fits (the space stays at the end of its row), or inside a word without one.
//
// Lines are found once per text and kept up to date by each edit, and a line's rows are measured
// only when asked for and again after an edit touches the line or the width changes, so that
// painting, keys and the mouse cost the rows they look at, not the whole text.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>
#include <functional>
#include <vector>

class EditRows {
public:
    // Gives the characters [from, to) of the text as one run, valid until the text changes.
    using Reader = std::function<const wchar_t*(int32_t from, int32_t to)>;

    // Where the rows read their text, for a text that is not one run (the code editor's gap).
    void SetReader(Reader read) { m_read = std::move(read); }
    // A text of count characters whose rows are all unknown.
    void Reset(int32_t count);
    // The edits made to the text (count characters now): inserted at at, or removed from at on.
    void Inserted(int32_t count, int32_t at, int32_t inserted);
    void Deleted(int32_t count, int32_t at, int32_t removed);
    // The same for a text that is one run; text must stay valid until the next call that names it.
    void Reset(const wchar_t* text, int32_t count);
    void Inserted(const wchar_t* text, int32_t count, int32_t at, int32_t inserted);
    void Deleted(const wchar_t* text, int32_t count, int32_t at, int32_t removed);

    // The font that measures and the width of a row in pixels; a change measures every line anew.
    void SetWidth(IMObject* font, int32_t width);

    int32_t Length() const { return m_count; }
    int32_t RowCount();
    // The first character of a row (the length past the last row).
    int32_t RowStart(int32_t row);
    // The row that holds the character at index (the last row for the length).
    int32_t RowOf(int32_t index);
    // The character after a row's last one.
    int32_t RowEnd(int32_t row) { return RowStart(row + 1); }

private:
    int32_t LineOf(int32_t index) const;
    int32_t LineEnd(int32_t line) const;
    // The row starts of a line into m_breaks; their count.
    int32_t Breaks(int32_t line);
    int32_t RowsOf(int32_t line);
    // Whether the characters chars[0, n) fit the row width for sure.
    bool FitsSurely(const wchar_t* chars, int32_t n);
    void ReadRun(const wchar_t* text);
    void Sum();

    Reader m_read = [](int32_t, int32_t) { return L""; };
    int32_t m_count = 0;
    IMObject* m_font = nullptr;
    int32_t m_width = 0;
    std::vector<int32_t> m_lineStart { 0 };
    std::vector<int32_t> m_rows { 0 };    // 0: not measured yet
    std::vector<int32_t> m_before { 0 };  // rows before each line, once summed
    bool m_summed = false;
    std::vector<int32_t> m_breaks;  // of m_breaksLine, until the text or the width changes
    int32_t m_breaksLine = -1;
    std::vector<uint16_t> m_bound;  // per character below U+10000: its advance bound + 1, 0 unknown
};
