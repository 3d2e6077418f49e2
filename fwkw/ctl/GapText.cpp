#include "fwkw/ctl/GapText.h"

#include <algorithm>
#include <cstring>

void GapText::Assign(const wchar_t* text, int32_t n)
{
    n = text ? std::max(n, 0) : 0;
    m_buf.assign(size_t(n) + 2, 0);
    if (n)
        std::memcpy(m_buf.data(), text, size_t(n) * sizeof(wchar_t));
    m_gapStart = n;
    m_gapEnd = n + 1;
}

void GapText::MoveGap(int32_t to)
{
    wchar_t* b = m_buf.data();
    const int32_t gap = m_gapEnd - m_gapStart;
    if (to < m_gapStart)
        std::memmove(b + to + gap, b + to, size_t(m_gapStart - to) * sizeof(wchar_t));
    else if (to > m_gapStart)
        std::memmove(b + m_gapStart, b + m_gapEnd, size_t(to - m_gapStart) * sizeof(wchar_t));
    m_gapStart = to;
    m_gapEnd = to + gap;
}

void GapText::Reserve(int32_t n)
{
    // Keep one free place after the insert; grow by an eighth of the text so that growing stays
    // rare on a long text and a run of keys moves the text once.
    const int32_t gap = m_gapEnd - m_gapStart;
    if (gap > n)
        return;
    const int32_t length = Length();
    const int32_t grow = std::max({ n + 1 - gap, length / 8, 1024 });
    const int32_t tail = int32_t(m_buf.size()) - m_gapEnd;
    m_buf.resize(m_buf.size() + size_t(grow));
    wchar_t* b = m_buf.data();
    std::memmove(b + m_gapEnd + grow, b + m_gapEnd, size_t(tail) * sizeof(wchar_t));
    m_gapEnd += grow;
}

void GapText::Insert(int32_t at, const wchar_t* text, int32_t n)
{
    if (!text || n <= 0)
        return;
    at = std::clamp(at, 0, Length());
    Reserve(n);
    MoveGap(at);
    std::memcpy(m_buf.data() + m_gapStart, text, size_t(n) * sizeof(wchar_t));
    m_gapStart += n;
}

void GapText::Erase(int32_t at, int32_t n)
{
    at = std::clamp(at, 0, Length());
    n = std::clamp(n, 0, Length() - at);
    if (!n)
        return;
    MoveGap(at);
    m_gapEnd += n;
}

const wchar_t* GapText::Chars(int32_t from, int32_t to)
{
    const int32_t length = Length();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    // The gap goes out of the range at its nearer end; a range that ends the text keeps the null
    // after it, so the gap then goes before it.
    const bool inside = from < m_gapStart && m_gapStart < to;
    const bool beforeNull = from < m_gapStart && m_gapStart == to && to == length;
    if (inside || beforeNull)
        MoveGap(to < length && to - m_gapStart <= m_gapStart - from ? to : from);
    return Address(from);
}

const wchar_t* GapText::Address(int32_t index) const
{
    return m_buf.data() + (index < m_gapStart ? index : index + (m_gapEnd - m_gapStart));
}

void GapText::CopyTo(wchar_t* out) const
{
    const wchar_t* b = m_buf.data();
    std::memcpy(out, b, size_t(m_gapStart) * sizeof(wchar_t));
    std::memcpy(out + m_gapStart, b + m_gapEnd, (m_buf.size() - 1 - size_t(m_gapEnd)) * sizeof(wchar_t));
}
