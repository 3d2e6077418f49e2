/*
 * Cuts a text into lines that are views of the caller's buffer, which must outlive them.
 */
#include "fwkc/data/RscScript.h"

namespace rscscript {

bool LineReader::Next(std::wstring_view& line, std::wstring_view& end)
{
    if (*m_p == 0)
        return false;
    const wchar_t* start = m_p;
    while (*m_p && *m_p != L'\n' && *m_p != L'\r')
        ++m_p;
    line = std::wstring_view(start, static_cast<size_t>(m_p - start));
    const wchar_t* endStart = m_p;
    if (*m_p == L'\r')
        ++m_p;
    // CR LF is one end, but LF CR is two, with an empty line between.
    if (*m_p == L'\n' && (m_p == endStart || *endStart == L'\r'))
        ++m_p;
    end = std::wstring_view(endStart, static_cast<size_t>(m_p - endStart));
    ++m_number;
    return true;
}

} // namespace rscscript
