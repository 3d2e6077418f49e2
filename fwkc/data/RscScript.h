#pragma once
// The lines of a resource script and its keywords. Lines end at LF, CR or CR LF; the fields of
// a line are read with the services toolbox's value scanners.

#include <cstddef>
#include <string_view>

namespace rscscript {

// The keyword list, a packed string list; a keyword's code is its 1-based position.
constexpr wchar_t kKeywords[] = L"END\0XPID\0*\0VAR\0SVAR\0MLTEXT\0IMAGE\0DATA\0";

enum Keyword : unsigned int {
    KW_NONE = 0,
    KW_END = 1,
    KW_XPID,
    KW_STRING,  // "*"
    KW_VAR,
    KW_SVAR,
    KW_MLTEXT,
    KW_IMAGE,
    KW_DATA,
};

// The lines of a 0-terminated wide text, in order.
class LineReader {
public:
    explicit LineReader(const wchar_t* text)
        : m_p(text ? text : L"")
    {
    }

    // The next line without its end, and its end as written (empty at the end of the text).
    // False when the text is used up.
    bool Next(std::wstring_view& line, std::wstring_view& end);
    // 1-based number of the line that Next returned last.
    size_t Number() const { return m_number; }

private:
    const wchar_t* m_p;
    size_t m_number = 0;
};

} // namespace rscscript
