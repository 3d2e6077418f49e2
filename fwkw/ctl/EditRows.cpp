#include "fwkw/ctl/EditRows.h"

#include "fwkw/sdk/IIntFontMgr.h"

#include <algorithm>

void EditRows::ReadRun(const wchar_t* text)
{
    const wchar_t* run = text ? text : L"";
    m_read = [run](int32_t from, int32_t) { return run + from; };
}

void EditRows::Reset(const wchar_t* text, int32_t count)
{
    ReadRun(text);
    Reset(text ? count : 0);
}

void EditRows::Inserted(const wchar_t* text, int32_t count, int32_t at, int32_t inserted)
{
    ReadRun(text);
    Inserted(text ? count : 0, at, inserted);
}

void EditRows::Deleted(const wchar_t* text, int32_t count, int32_t at, int32_t removed)
{
    ReadRun(text);
    Deleted(text ? count : 0, at, removed);
}

void EditRows::Reset(int32_t count)
{
    m_count = std::max(count, 0);
    m_breaksLine = -1;
    m_lineStart.assign(1, 0);
    const wchar_t* text = m_count ? m_read(0, m_count) : nullptr;
    for (int32_t i = 0; i < m_count; ++i) {
        if (text[i] == L'\n')
            m_lineStart.push_back(i + 1);
    }
    m_rows.assign(m_lineStart.size(), 0);
    m_summed = false;
}

void EditRows::Inserted(int32_t count, int32_t at, int32_t inserted)
{
    m_count = std::max(count, 0);
    m_breaksLine = -1;
    if (inserted <= 0)
        return;
    const int32_t line = LineOf(at);
    for (size_t l = size_t(line) + 1; l < m_lineStart.size(); ++l)
        m_lineStart[l] += inserted;
    std::vector<int32_t> added;
    const int32_t end = std::min(at + inserted, m_count);
    const wchar_t* text = end > at ? m_read(at, end) : nullptr;
    for (int32_t i = at; i < end; ++i) {
        if (text[i - at] == L'\n')
            added.push_back(i + 1);
    }
    m_lineStart.insert(m_lineStart.begin() + line + 1, added.begin(), added.end());
    m_rows.insert(m_rows.begin() + line + 1, added.size(), 0);
    m_rows[size_t(line)] = 0;
    m_summed = false;
}

void EditRows::Deleted(int32_t count, int32_t at, int32_t removed)
{
    m_count = std::max(count, 0);
    m_breaksLine = -1;
    if (removed <= 0)
        return;
    const int32_t line = LineOf(at);
    // Lines that began inside the removed characters join the line of at.
    auto first = m_lineStart.begin() + line + 1;
    auto last = std::upper_bound(first, m_lineStart.end(), at + removed);
    const auto gone = last - first;
    m_lineStart.erase(first, last);
    m_rows.erase(m_rows.begin() + line + 1, m_rows.begin() + line + 1 + gone);
    for (size_t l = size_t(line) + 1; l < m_lineStart.size(); ++l)
        m_lineStart[l] -= removed;
    m_rows[size_t(line)] = 0;
    m_summed = false;
}

void EditRows::SetWidth(IMObject* font, int32_t width)
{
    if (font == m_font && width == m_width)
        return;
    if (font != m_font)
        m_bound.clear();
    m_font = font;
    m_width = width;
    m_breaksLine = -1;
    std::fill(m_rows.begin(), m_rows.end(), 0);
    m_summed = false;
}

int32_t EditRows::LineOf(int32_t index) const
{
    auto it = std::upper_bound(m_lineStart.begin(), m_lineStart.end(), index);
    return std::max(0, int32_t(it - m_lineStart.begin()) - 1);
}

int32_t EditRows::LineEnd(int32_t line) const
{
    return size_t(line) + 1 < m_lineStart.size() ? m_lineStart[size_t(line) + 1] : m_count;
}

int32_t EditRows::Breaks(int32_t line)
{
    if (line == m_breaksLine)
        return int32_t(m_breaks.size());
    m_breaksLine = line;
    m_breaks.clear();
    const int32_t first = m_lineStart[size_t(line)];
    int32_t at = first;
    const int32_t end = LineEnd(line);
    m_breaks.push_back(at);
    // The line's characters, indexed from the line's start.
    const wchar_t* chars = end > first ? m_read(first, end) : L"";
    if (FitsSurely(chars, end - first))
        return 1;
    while (at < end) {
        uint32_t fit = 0;
        MSGS_FtLimitedSpan span { chars + (at - first), uint32_t(end - at), m_width, &fit };
        if (m_font)
            m_font->Msg(FTFONT_LIMITED_SPAN_WIDTH, &span);
        else
            fit = uint32_t(end - at);
        if (int32_t(fit) >= end - at)
            break;
        // Back to just after the last space among the characters that fit and the one that
        // did not; a word without one breaks where the row is full, and a row takes at least
        // one character so that a glyph wider than the row cannot stop the walk.
        int32_t next = at + int32_t(fit);
        for (int32_t i = at + int32_t(fit); i >= at; --i) {
            if (chars[i - first] == L' ') {
                next = i + 1;
                break;
            }
        }
        next = std::max(next, at + 1);
        if (next >= end)
            break;
        m_breaks.push_back(next);
        at = next;
    }
    return int32_t(m_breaks.size());
}

bool EditRows::FitsSurely(const wchar_t* chars, int32_t n)
{
    // An upper bound of the line's width from each character's whole-pixel advance plus one;
    // a line under the row width by that bound needs no exact measure. Most lines of a text
    // are such, which makes measuring a long text a table walk.
    if (!m_font)
        return true;
    if (m_bound.empty())
        m_bound.assign(0x10000, 0);
    int64_t width = 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto ch = static_cast<uint32_t>(chars[i]);
        if (ch >= 0x10000)
            return false;
        uint16_t& b = m_bound[ch];
        if (!b)
            b = static_cast<uint16_t>(std::min<MRESULT>(m_font->Msg(FTFONT_GET_PEN_X, MsgParam(ch)) + 2, 0xFFFF));
        width += b - 1;
        if (width > m_width)
            return false;
    }
    return true;
}

int32_t EditRows::RowsOf(int32_t line)
{
    int32_t& rows = m_rows[size_t(line)];
    if (!rows)
        rows = Breaks(line);
    return rows;
}

void EditRows::Sum()
{
    if (m_summed)
        return;
    m_before.resize(m_lineStart.size() + 1);
    int32_t total = 0;
    for (size_t l = 0; l < m_lineStart.size(); ++l) {
        m_before[l] = total;
        total += RowsOf(int32_t(l));
    }
    m_before[m_lineStart.size()] = total;
    m_summed = true;
}

int32_t EditRows::RowCount()
{
    Sum();
    return m_before.back();
}

int32_t EditRows::RowStart(int32_t row)
{
    Sum();
    if (row <= 0)
        return 0;
    if (row >= m_before.back())
        return m_count;
    // The last line whose first row is at or before row.
    auto it = std::upper_bound(m_before.begin(), m_before.end() - 1, row);
    const int32_t line = int32_t(it - m_before.begin()) - 1;
    Breaks(line);
    return m_breaks[size_t(row - m_before[size_t(line)])];
}

int32_t EditRows::RowOf(int32_t index)
{
    Sum();
    index = std::clamp(index, 0, m_count);
    const int32_t line = LineOf(index);
    const int32_t n = Breaks(line);
    int32_t r = 0;
    while (r + 1 < n && m_breaks[size_t(r) + 1] <= index)
        ++r;
    return m_before[size_t(line)] + r;
}
