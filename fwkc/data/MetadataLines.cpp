/*
 * Answers lookups of named lines in a text by sorting views of the line names and moving the
 * text's scan position just past the '='. Next drives it all: it has Build make the index when
 * there is none or the text has changed, replays the names asked so far into the counts, and finds
 * a name's run of lines through First. Names that no index entry can match go to Search.
 */
#include "fwkc/data/MetadataLines.h"

#include <algorithm>
#include <string>

MetadataLines::MetadataLines(IStr* text)
    : m_text(text)
{
}

void MetadataLines::Build()
{
    const auto* text = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    const auto length = text ? static_cast<size_t>(m_text->Msg(STR_GET_COUNT, nullptr)) : 0;
    m_lines.clear();
    std::wstring_view all(text ? text : L"", length);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(L'\n', start);
        if (end == all.npos)
            end = all.size();
        // Only the line itself is searched: a text of lines without '=' stays one pass.
        std::wstring_view line = all.substr(start, end - start);
        size_t equals = line.find(L'=');
        if (equals != line.npos)
            m_lines.push_back({ line.substr(0, equals), static_cast<uint32_t>(start + equals + 1) });
        // The last line may lack a line feed. In "a=1\nb=2" the values start at 2 and 6, then
        // start becomes 8, past the size of 7, and the loop ends.
        start = end + 1;
    }
    // The sort must be stable: the nth line of a name is read as m_lines[first + nth], which needs
    // text order within equal names.
    std::stable_sort(m_lines.begin(), m_lines.end(),
        [](const Line& a, const Line& b) { return a.name < b.name; });
}

size_t MetadataLines::First(std::wstring_view name) const
{
    auto first = std::lower_bound(m_lines.begin(), m_lines.end(), name,
        [](const Line& line, std::wstring_view n) { return line.name < n; });
    return first != m_lines.end() && first->name == name ? size_t(first - m_lines.begin()) : m_lines.size();
}

bool MetadataLines::Search(std::wstring_view name, unsigned int nth) const
{
    m_text->Msg(STR_SCAN_RESET, nullptr);
    const std::wstring key = std::wstring(name) + L"=";
    // The first line has no line feed before it.
    const auto* all = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    if (all && std::wstring_view(all).substr(0, key.size()) == key) {
        if (nth == 0) {
            m_text->Msg(STR_SET_SCAN_POS, MsgParam(static_cast<uint32_t>(key.size())));
            return true;
        }
        // The first line was occurrence 0, so an nth of 2 becomes 1 and the loop below has two
        // more to find.
        --nth;
    }
    const std::wstring needle = L"\n" + key;
    for (unsigned int i = 0; i <= nth; ++i)
        if (!m_text->Msg(STR_SKIP_UNTIL, const_cast<wchar_t*>(needle.c_str())))
            return false;
    return true;
}

bool MetadataLines::Next(const wchar_t* name)
{
    std::wstring_view wanted(name);
    if (wanted.find_first_of(L"=\n") != wanted.npos) {
        auto nth = static_cast<unsigned int>(std::count(m_asked.begin(), m_asked.end(), wanted));
        m_asked.push_back(wanted);
        return Search(wanted, nth);
    }
    // After a change of the text the index is built again and the names asked so far are
    // counted over it.
    if (!m_ready) {
        Build();
        m_ready = true;
        m_taken.assign(m_lines.size(), 0);
        for (std::wstring_view asked : m_asked)
            if (size_t first = First(asked); first < m_lines.size())
                ++m_taken[first];
    }
    // Only a view is kept, so the caller's name must outlive every later call of Next.
    m_asked.push_back(wanted);
    size_t first = First(wanted);
    if (first == m_lines.size())
        return false;
    // The count grows even when the lookup fails, as m_asked does, so a rebuilt index arrives at
    // the same counts.
    unsigned int nth = m_taken[first]++;
    if (m_lines.size() - first <= nth || m_lines[first + nth].name != wanted)
        return false;
    m_text->Msg(STR_SET_SCAN_POS, MsgParam(m_lines[first + nth].value));
    return true;
}
