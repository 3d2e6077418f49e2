#pragma once
// The "name=value" lines of a text being loaded by the metadata manager, indexed once by name, so
// that each property finds its line by a binary search instead of searching the whole text. A
// line's name is what stands before its first '='; the nth lookup of one name gives the nth line
// of that name, in the order of the text.

#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class MetadataLines {
public:
    explicit MetadataLines(IStr* text);

    // Moves the text's scan position just past "name=" on the next line of that name not yet
    // given out; false when there is none.
    bool Next(const wchar_t* name);
    // The text was changed (a value was read into the text itself): the index is made again
    // at the next look-up.
    void Changed() { m_ready = false; }

private:
    struct Line {
        std::wstring_view name;
        uint32_t value; // the position just past the '='
    };

    void Build();
    // The index of the first line of that name, or the number of lines when there is none.
    size_t First(std::wstring_view name) const;
    // The old way for a name the index cannot hold (one with '=' or a line feed in it): the
    // text is searched from its start.
    bool Search(std::wstring_view name, unsigned int nth) const;

    IStr* m_text;
    bool m_ready = false;
    std::vector<Line> m_lines;              // sorted by name, each name's lines in text order
    std::vector<unsigned int> m_taken;      // at each name's first line: its lines given out
    std::vector<std::wstring_view> m_asked; // every name looked up so far, for the counts
};
