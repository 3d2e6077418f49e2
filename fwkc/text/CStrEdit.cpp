// CStr: inserting and deleting, searching and replacing, typed keys, trimming, case, white space
// and lines.

#include "fwkc/text/CStr.h"

#include "fwkc/text/LineChars.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

bool IsTrimmed(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == kLF || c == kCR;
}

// The position of an insert: negative or beyond the length means the end.
uint32_t InsertPosition(int32_t position, uint32_t length)
{
    return position < 0 || uint32_t(position) > length ? length : uint32_t(position);
}

// Length of the line end that starts at index i of text (0 when none): CR LF and CR CR LF are
// one line end each, a lone CR or LF is one character.
uint32_t LineEndAt(const wchar_t* text, uint32_t length, uint32_t i)
{
    if (text[i] == kLF)
        return 1;
    if (text[i] != kCR)
        return 0;
    if (i + 1 < length && text[i + 1] == kLF)
        return 2;
    if (i + 2 < length && text[i + 1] == kCR && text[i + 2] == kLF)
        return 3;
    return 1;
}

} // namespace

// ---- primitives ----

bool CStr::InsertChars(uint32_t position, const wchar_t* text, size_t n)
{
    if (!text || n == 0)
        return true;
    position = std::min(position, m_length);
    StableText source(*this, text, n);
    if (!source.get() || !EnsureRoom(uint64_t(m_length) + n))
        return false;
    std::memmove(m_text + position + n, m_text + position, (m_length - position) * sizeof(wchar_t));
    std::memcpy(m_text + position, source.get(), n * sizeof(wchar_t));
    SetLength(m_length + static_cast<uint32_t>(n));
    return true;
}

void CStr::SetChars(const wchar_t* text, size_t n)
{
    // Emptying may shrink (and so move) the buffer, so text from inside it is set aside first.
    StableText source(*this, text, n);
    if (text && !source.get())
        return;
    Empty();
    AppendChars(source.get(), n);
}

void CStr::DeleteChars(uint32_t start, uint32_t count)
{
    if (count == 0 || start >= m_length)
        return;
    uint32_t n = std::min(count, m_length - start);
    std::memmove(m_text + start, m_text + start + n, (m_length - start - n) * sizeof(wchar_t));
    SetLength(m_length - n);
}

const char* CStr::BytesAside(const char* bytes, size_t n, std::unique_ptr<char[]>& aside) const
{
    if (!Overlaps(bytes, n))
        return bytes;
    aside.reset(new (std::nothrow) char[n]);
    if (aside)
        std::memcpy(aside.get(), bytes, n);
    return aside.get();
}

void CStr::SetUtf8(const char* bytes, size_t n)
{
    // Emptying may shrink (and so move) the buffer that the bytes lie in.
    std::unique_ptr<char[]> aside;
    const char* stable = bytes ? BytesAside(bytes, n, aside) : nullptr;
    if (bytes && !stable)
        return;
    Empty();
    AppendUtf8(stable, n);
}

bool CStr::AppendUtf8(const char* bytes, size_t n)
{
    // Each byte gives at most one character.
    if (!bytes || n == 0)
        return true;
    // Bytes read out of this string's own buffer would move with its growth.
    std::unique_ptr<char[]> aside;
    bytes = BytesAside(bytes, n, aside);
    if (!bytes || !EnsureRoom(uint64_t(m_length) + n))
        return false;
    size_t written = WideText::Utf8Decode(bytes, n, m_text + m_length);
    SetLength(m_length + static_cast<uint32_t>(written));
    return true;
}

MRESULT CStr::Find(const wchar_t* pattern, size_t patternLength, uint32_t start) const
{
    if (!pattern || start >= m_length || start + uint64_t(patternLength) > m_length)
        return -1;
    for (uint32_t i = start; i + patternLength <= m_length; ++i)
        if (WideText::CompareN(m_text + i, pattern, patternLength) == 0)
            return i;
    return -1;
}

// ---- inserting, deleting, appending one character ----

MRESULT CStr::OnStrInsert(void* param)
{
    auto* rec = static_cast<MSGS_StrInsert*>(param);
    if (!rec || !rec->source)
        return 0;
    auto* text = reinterpret_cast<const wchar_t*>(rec->source->Msg(STR_GET_TEXT_W, nullptr));
    auto length = static_cast<size_t>(rec->source->Msg(STR_GET_COUNT, nullptr));
    // Never more than the source holds.
    size_t n = rec->n ? std::min<size_t>(rec->n, length) : length;
    InsertChars(InsertPosition(rec->position, m_length), text, n);
    return 0;
}

MRESULT CStr::OnStrInsertW(void* param)
{
    auto* rec = static_cast<MSGS_StrInsertW*>(param);
    if (!rec || !rec->text)
        return 0;
    // Never past the text's terminator.
    size_t length = WideText::Length(rec->text);
    size_t n = rec->n ? std::min<size_t>(rec->n, length) : length;
    InsertChars(InsertPosition(rec->position, m_length), rec->text, n);
    return 0;
}

MRESULT CStr::OnStrInsertC(void* param)
{
    auto* rec = static_cast<MSGS_StrInsertC*>(param);
    if (!rec)
        return 0;
    auto c = static_cast<wchar_t>(rec->character);
    InsertChars(InsertPosition(rec->position, m_length), &c, 1);
    return 0;
}

MRESULT CStr::OnStrDelete(void* param)
{
    if (auto* rec = static_cast<MSGS_StrDelete*>(param))
        DeleteChars(rec->start, rec->count);
    return m_length;
}

MRESULT CStr::OnStrAppendC(void* param)
{
    auto c = static_cast<wchar_t>(ParamValue(param));
    AppendChars(&c, 1);
    return m_length;
}

MRESULT CStr::OnStrAppendEol()
{
    AppendChars(&kLF, 1);
    return 0;
}

// ---- searching and replacing ----

MRESULT CStr::OnStrFindW(void* param)
{
    auto* rec = static_cast<MSGS_StrFind*>(param);
    if (!rec)
        return -1;
    return Find(rec->pattern, WideText::Length(rec->pattern), rec->start);
}

MRESULT CStr::OnStrReplaceW(void* param)
{
    auto* rec = static_cast<MSGS_StrReplace*>(param);
    if (!rec)
        return -1;
    size_t patternLength = WideText::Length(rec->pattern);
    size_t replacementLength = WideText::Length(rec->replacement);
    if (rec->count == 0)
        return rec->start;
    // An empty pattern would match again at the same place after every replacement.
    if (patternLength == 0)
        return -1;
    // The pattern or the replacement may be text of this string, which the rebuild changes.
    StableText pattern(*this, rec->pattern, patternLength);
    StableText replacement(*this, rec->replacement, replacementLength);
    if (!pattern.get() || (rec->replacement && !replacement.get()))
        return -1;
    // Each replacement continues after the text it put in, so the matches are the
    // non-overlapping ones of the current text from start on. They are gathered first and the
    // text is rebuilt once: moving the tail once per match would take time that grows with the
    // square of the text's length.
    std::vector<uint32_t> matches;
    bool exhausted = false;
    try {
        MRESULT from = rec->start;
        while (matches.size() < rec->count) {
            MRESULT at = Find(pattern.get(), patternLength, static_cast<uint32_t>(from));
            if (at < 0) {
                exhausted = true;
                break;
            }
            matches.push_back(static_cast<uint32_t>(at));
            from = at + static_cast<MRESULT>(patternLength);
        }
    } catch (...) {
        return -1;
    }
    if (matches.empty())
        return -1;
    int64_t growth = static_cast<int64_t>(replacementLength) - static_cast<int64_t>(patternLength);
    auto n = static_cast<uint64_t>(m_length + growth * static_cast<int64_t>(matches.size()));
    if (n > UINT32_MAX)
        return -1;
    uint32_t oldLength = m_length;
    const wchar_t* with = replacement.get();
    bool rebuilt = Rebuild(n, [&](const wchar_t* old, wchar_t* out) {
        uint32_t copied = 0;
        for (uint32_t at : matches) {
            out = std::copy(old + copied, old + at, out);
            out = std::copy_n(with, with ? replacementLength : 0, out);
            copied = at + static_cast<uint32_t>(patternLength);
        }
        std::copy(old + copied, old + oldLength, out);
    });
    if (!rebuilt || exhausted)
        return -1;
    // The index after the last replacement, in the new text.
    return static_cast<MRESULT>(matches.back())
        + growth * static_cast<MRESULT>(matches.size() - 1)
        + static_cast<MRESULT>(replacementLength);
}

// ---- typed keys and single characters ----

MRESULT CStr::OnStrKey(void* param)
{
    auto key = static_cast<wchar_t>(ParamValue(param));
    switch (key) {
    case 8:
        if (m_length)
            SetLength(m_length - 1);
        return 0;
    case kLF:
    case kCR:
        AppendChars(&kLF, 1);
        return 1;
    case 27:
        SetChars(&key, 1);
        return 1;
    default:
        AppendChars(&key, 1);
        return 0;
    }
}

MRESULT CStr::OnStrRmvLastChr(void* param)
{
    auto c = static_cast<wchar_t>(ParamValue(param));
    if (m_length == 0 || (c != 0 && m_text[m_length - 1] != c))
        return 0;
    SetLength(m_length - 1);
    return 1;
}

MRESULT CStr::OnStrRemoveAllC(void* param)
{
    auto c = static_cast<wchar_t>(ParamValue(param));
    if (c == 0)
        return 0;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] != c)
            m_text[kept++] = m_text[i];
    SetLength(kept);
    return 0;
}

MRESULT CStr::OnStrTruncateAtChr(void* param)
{
    auto c = static_cast<wchar_t>(ParamValue(param));
    for (uint32_t i = 0; i < m_length && m_text[i]; ++i) {
        if (m_text[i] == c) {
            SetLength(i);
            return 1;
        }
    }
    return 0;
}

// ---- trimming, case and white space ----

MRESULT CStr::OnStrTrimLeft()
{
    uint32_t n = 0;
    while (n < m_length && IsTrimmed(m_text[n]))
        ++n;
    DeleteChars(0, n);
    return 0;
}

MRESULT CStr::OnStrTrimRight()
{
    uint32_t n = m_length;
    while (n > 0 && IsTrimmed(m_text[n - 1]))
        --n;
    if (n != m_length)
        SetLength(n);
    return 0;
}

MRESULT CStr::OnStrTrim()
{
    OnStrTrimRight();
    return OnStrTrimLeft();
}

MRESULT CStr::OnStrCvtLowerCase()
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] >= L'A' && m_text[i] <= L'Z')
            m_text[i] += L'a' - L'A';
    return TextResult();
}

MRESULT CStr::OnStrCvtUpperCase()
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] >= L'a' && m_text[i] <= L'z')
            m_text[i] -= L'a' - L'A';
    return TextResult();
}

MRESULT CStr::OnStrShrinkWhiteSpace()
{
    if (m_length == 0)
        return 0;
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] == L'\t')
            m_text[i] = L' ';
    // One pass that keeps a single space of every run outside single quotes, and no space
    // before the first kept character. The write index never passes the read index.
    bool quoted = false;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_length; ++i) {
        wchar_t c = m_text[i];
        if (c == L' ' && (kept == 0 || (!quoted && i + 1 < m_length && m_text[i + 1] == L' ')))
            continue;
        if (c == L'\'')
            quoted = !quoted;
        m_text[kept++] = c;
    }
    while (kept > 0 && m_text[kept - 1] == L' ')
        --kept;
    SetLength(kept);
    return 0;
}

// ---- lines ----

MRESULT CStr::OnStrLineCount()
{
    MRESULT lines = 0;
    bool open = false; // characters follow the last line end
    for (uint32_t i = 0; i < m_length; ++i) {
        if (m_text[i] == kLF || m_text[i] == kCR) {
            if (m_text[i] == kCR && i + 1 < m_length && m_text[i + 1] == kLF)
                ++i;
            ++lines;
            open = false;
        } else {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

MRESULT CStr::OnStrCvtEolType(void* param)
{
    static const wchar_t* const kLineEnds[] = { L"\r\n", L"\n", L"\r" };
    uintptr_t type = ParamValue(param);
    if (type == STR_EOL_NATIVE)
        type = STR_EOL_LF;
    if (type < STR_EOL_CRLF || type > STR_EOL_CR)
        return 0;
    const wchar_t* target = kLineEnds[type - 1];
    size_t targetLength = WideText::Length(target);

    size_t n = 0;
    for (uint32_t i = 0; i < m_length;) {
        uint32_t end = LineEndAt(m_text, m_length, i);
        n += end ? targetLength : 1;
        i += end ? end : 1;
    }
    uint32_t oldLength = m_length;
    Rebuild(n, [&](const wchar_t* old, wchar_t* out) {
        for (uint32_t i = 0; i < oldLength;) {
            uint32_t end = LineEndAt(old, oldLength, i);
            if (end) {
                out = std::copy_n(target, targetLength, out);
                i += end;
            } else {
                *out++ = old[i++];
            }
        }
    });
    return 0;
}

MRESULT CStr::OnStrLineToIndex(void* param)
{
    uintptr_t line = ParamValue(param);
    if (m_length == 0 || line == 0)
        return 0;
    uintptr_t seen = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] == kLF && ++seen == line)
            return i + 1;
    return m_length;
}

MRESULT CStr::OnStrIndexToLine(void* param)
{
    uintptr_t end = std::min<uintptr_t>(ParamValue(param), m_length);
    MRESULT line = 0;
    for (uintptr_t i = 0; i < end; ++i)
        line += m_text[i] == kLF;
    return line;
}
