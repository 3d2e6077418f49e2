// CStr: names, file names, quoted text, keywords, comma-separated fields, lines, tokens and
// named items at the scan position.

#include "fwkc/text/CStr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/LineChars.h"
#include "fwkc/text/WideText.h"

#include <cstring>

namespace {

// Only ASCII letters and '_' count, whatever the locale; digits are added by IsNameChar, so "a1"
// is a name and "1a" is not.
bool IsNameStart(wchar_t c)
{
    return c == L'_' || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsNameChar(wchar_t c)
{
    return IsNameStart(c) || (c >= L'0' && c <= L'9');
}

// Folds a null record and a null output into one case, so that the handlers need a single test.
IStr* OutOf(void* param)
{
    auto* rec = static_cast<MSGS_StrScanOut*>(param);
    return rec ? rec->out : nullptr;
}

void Append(IStr* out, const wchar_t* text, size_t n)
{
    // Empty runs are normal: two escapes in a row in OnStrScanQText have no plain characters
    // between them.
    if (n == 0)
        return;
    MSGS_StrTextWN rec { text, static_cast<uint32_t>(n) };
    out->Msg(STR_APPEND_WN, &rec);
}

} // namespace

MRESULT CStr::ScanLineInto(IStr* out)
{
    if (out)
        out->Msg(STR_EMPTY, nullptr);
    if (m_scanPos >= m_length)
        return 0;
    uint32_t start = m_scanPos;
    while (m_scanPos < m_length && !LineEndLength(m_scanPos))
        ++m_scanPos;
    // The length is taken before the position passes the line end, so the end characters reach
    // neither the output nor the return value. An empty line therefore returns 0, just as the end
    // of the text does.
    uint32_t n = m_scanPos - start;
    SetOutput(out, start, n);
    m_scanPos += LineEndLength(m_scanPos);
    return n;
}

MRESULT CStr::OnStrScanName(void* param)
{
    IStr* out = OutOf(param);
    if (!out)
        return 0;
    out->Msg(STR_EMPTY, nullptr);
    SkipScanWhite();
    // On failure the output is empty and the position rests on the first character after the white
    // space.
    if (m_scanPos >= m_length || !IsNameStart(m_text[m_scanPos]))
        return 0;
    uint32_t start = m_scanPos;
    while (m_scanPos < m_length && IsNameChar(m_text[m_scanPos]))
        ++m_scanPos;
    SetOutput(out, start, m_scanPos - start);
    return 1;
}

MRESULT CStr::OnStrScanFileName(void* param)
{
    IStr* out = OutOf(param);
    if (!out)
        return 0;
    out->Msg(STR_EMPTY, nullptr);
    SkipScanWhite();
    if (m_scanPos >= m_length)
        return 0;
    // Taken after the white space, so a refused name puts the position back on its opening
    // delimiter.
    uint32_t before = m_scanPos;
    // The opening delimiter is not part of the name; after a double quote, spaces are.
    bool quoted = m_text[m_scanPos++] == L'"';
    uint32_t start = m_scanPos;
    for (; m_scanPos < m_length; ++m_scanPos) {
        wchar_t c = m_text[m_scanPos];
        // Quotes only let spaces through; a tab or a line end still ends a quoted name.
        if (c == L'"' || c == L'\t' || c == kLF || c == kCR || (c == L' ' && !quoted))
            break;
    }
    if (m_scanPos >= m_length)
        return 0;
    uint32_t n = m_scanPos - start;
    ++m_scanPos; // the end character
    // The name is expanded in a path buffer; one that cannot fit is refused, not cut.
    wchar_t path[FWK_MAX_PATH];
    // A length equal to the buffer size is refused too, because the final 0 needs a place.
    if (n >= FWK_MAX_PATH) {
        m_scanPos = before;
        return 0;
    }
    std::memcpy(path, m_text + start, n * sizeof(wchar_t));
    path[n] = 0;
    // Without a services object the name is used as it was written. Otherwise the same buffer
    // serves as input and output, so the result replaces the name in place.
    if (GPObj(GP_SERVICES)) {
        MSGS_SvcFullFileName rec { path, path };
        if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec)) {
            m_scanPos = before;
            return 0;
        }
    }
    out->Msg(STR_SET_TEXT_W, path);
    return 1;
}

MRESULT CStr::OnStrScanQText(void* param)
{
    IStr* out = OutOf(param);
    if (!out)
        return 0;
    out->Msg(STR_EMPTY, nullptr);
    SkipScanWhite();
    if (m_scanPos >= m_length || m_text[m_scanPos] != L'"')
        return 0;
    // Runs of plain characters are appended whole; escapes one character at a time. On failure
    // the output keeps what was read and the position stays before the quote.
    uint32_t i = m_scanPos + 1;
    // Marks the first plain character not yet appended. For "a""b" in the text, a is appended at
    // the first inner quote, then one quote for the pair, then b at the closing quote, which gives
    // a"b.
    uint32_t run = i;
    while (i < m_length) {
        wchar_t c = m_text[i];
        if (c == kLF || c == kCR)
            break;
        if (c != L'\\' && c != L'"') {
            ++i;
            continue;
        }
        Append(out, m_text + run, i - run);
        if (c == L'"') {
            if (i + 1 < m_length && m_text[i + 1] == L'"') {
                Append(out, L"\"", 1);
                run = i += 2;
                continue;
            }
            // The position is moved only here, once the closing quote is found.
            m_scanPos = i + 1;
            return 1;
        }
        wchar_t next = i + 1 < m_length ? m_text[i + 1] : 0;
        if (next == 0 || next == kLF || next == kCR)
            return 0; // an escape cut off by the line end or the end of the text
        wchar_t put = next == L'n' ? kLF : next == L'r' ? kCR : next;
        Append(out, &put, 1);
        run = i += 2;
    }
    Append(out, m_text + run, i - run);
    return 0;
}

MRESULT CStr::OnStrScanKeyword(void* param)
{
    return ScanKeyword(static_cast<const wchar_t*>(param));
}

MRESULT CStr::OnStrScanCsv(void* param)
{
    auto* rec = static_cast<MSGS_StrCopyOut*>(param);
    if (!rec || !rec->buffer || rec->capacity == 0)
        return 0;
    rec->buffer[0] = 0;
    if (m_scanPos >= m_length)
        return 0;
    // Only leading white space is dropped; blanks before the comma belong to the field. Quotes and
    // line ends have no special meaning here.
    SkipScanWhite();
    uint32_t start = m_scanPos;
    while (m_scanPos < m_length && m_text[m_scanPos] != L',')
        ++m_scanPos;
    uint32_t n = m_scanPos - start;
    // The comma is consumed even if the field is then refused, so the next call starts at the next
    // field. From "ab,c" the first call returns 2 and leaves the position on c.
    if (m_scanPos < m_length)
        ++m_scanPos;
    // A field that the buffer cannot hold with its 0 is passed over and reads as nothing.
    if (n >= rec->capacity)
        return 0;
    std::memcpy(rec->buffer, m_text + start, n * sizeof(wchar_t));
    rec->buffer[n] = 0;
    return n;
}

MRESULT CStr::OnStrScanLine(void* param)
{
    return ScanLineInto(static_cast<IStr*>(param));
}

MRESULT CStr::OnStrScanToken(void* param)
{
    IStr* out = OutOf(param);
    if (!out)
        return 0;
    out->Msg(STR_EMPTY, nullptr);
    SkipScanWhite();
    uint32_t start = m_scanPos;
    uint32_t end = m_scanPos;
    while (m_scanPos < m_length) {
        wchar_t c = m_text[m_scanPos];
        if (c == kLF || c == L'(' || c == L')' || c == L',') {
            // The delimiter is not consumed: "f(x" gives f with the position on the '('. The
            // caller must step over it, or the next call stops there again with an empty token.
            end = m_scanPos;
            break;
        }
        if (c == kCR) {
            end = m_scanPos;
            // For a CR LF pair the position rests on the LF, so the pair counts as one line end.
            if (m_scanPos + 1 < m_length && m_text[m_scanPos + 1] == kLF)
                ++m_scanPos;
            break;
        }
        if (c == L' ' || c == L'\t') {
            // The position rests on the last white-space character before the next item.
            end = m_scanPos;
            // In "ab  cd" the token ends at 2, the skip goes to 4 and the step back leaves 3.
            SkipScanWhite();
            --m_scanPos;
            break;
        }
        // The end follows the position, so a token that runs to the end of the text is complete.
        end = ++m_scanPos;
    }
    SetOutput(out, start, end - start);
    return end > start ? 1 : 0;
}

MRESULT CStr::OnStrScanNamedItem(void* param)
{
    auto* rec = static_cast<MSGS_StrNamedItem*>(param);
    if (!rec || !rec->value || !*rec->value)
        return 0;
    IStr* value = *rec->value;
    value->Msg(STR_EMPTY, nullptr);
    // Without fromStart the search goes on from the current position, so items with the same name
    // can be read in turn.
    if (rec->fromStart)
        m_scanPos = 0;
    if (!SkipUntil(rec->name))
        return 0;
    SkipScanWhite();
    // The length becomes a yes or no, so an item with an empty value returns 0, as a missing one
    // does.
    return ScanLineInto(value) > 0 ? 1 : 0;
}

MRESULT CStr::OnStrAppendNamedItem(void* param)
{
    auto* rec = static_cast<MSGS_StrAppendNamedItem*>(param);
    if (!rec)
        return 0;
    // No separator is put between name and value, so the name must carry its own: "Size=" with the
    // value "5" appends the line "Size=5".
    AppendChars(rec->name, WideText::Length(rec->name));
    if (rec->value) {
        auto* text = reinterpret_cast<const wchar_t*>(rec->value->Msg(STR_GET_TEXT_W, nullptr));
        auto n = static_cast<size_t>(rec->value->Msg(STR_GET_COUNT, nullptr));
        AppendChars(text, n);
    }
    AppendChars(&kLF, 1);
    return 0;
}
