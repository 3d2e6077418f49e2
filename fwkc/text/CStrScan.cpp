// CStr: reading text at the scan position (the ids IsStrScanMsg names): the dispatch, the
// scanning primitives, and the operations on the position and single characters. Numbers are in
// CStrScanNumbers.cpp, names, quoted text, fields, lines and tokens in CStrScanText.cpp, INI
// structures and macros in CStrScanIni.cpp, typed data in CStrScanData.cpp.

#include "fwkc/text/CStr.h"

#include "fwkc/text/LineChars.h"
#include "fwkc/text/ValueScan.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace {

} // namespace

// Each case below starts with m_scanPos no greater than m_length, so m_text[m_scanPos] is at worst
// the terminator and m_length - m_scanPos cannot wrap.
MRESULT CStr::MsgScan(unsigned int msg, void* param)
{
    // Edits may have shortened the text since the last scan.
    m_scanPos = std::min(m_scanPos, m_length);
    // Some scanners use work strings of the standard library; running out of memory fails the
    // operation rather than leaving through Msg.
    try {
        switch (msg) {
        case STR_SCAN_RESET:
            m_scanPos = 0;
            return 0;
        case STR_SCAN_PTR:
            // The pointer goes into this string's own buffer, so it is good only until an edit
            // moves or rewrites the text.
            return reinterpret_cast<MRESULT>(m_text + m_scanPos);
        case STR_GET_SCAN_POS:
            return m_scanPos;
        case STR_SET_SCAN_POS:
            // The limit is applied at pointer width, before narrowing to 32 bits: a value too
            // large for uint32_t lands on the end of the text instead of wrapping to a small
            // position.
            m_scanPos = static_cast<uint32_t>(std::min<uintptr_t>(ParamValue(param), m_length));
            return 0;
        case STR_SCAN_MATCH_CHR:
            return OnStrScanMatchChr(param);
        case STR_SCAN_MATCH:
            return OnStrScanMatch(param);
        case STR_SKIP_WHITE_SPACE:
            SkipScanWhite();
            return 0;
        case STR_SKIP_TO_SOL:
            return OnStrSkipToSol();
        case STR_SKIP_UNTIL:
            return OnStrSkipUntil(param);
        case STR_SCAN_UNTIL:
            return OnStrScanUntil(param);
        case STR_SCAN_CHR:
            return OnStrScanChr();
        case STR_PEEK_CHR:
            return static_cast<uint32_t>(m_text[m_scanPos]);
        case STR_TEXT2DATA:
            return OnStrText2Data(param);
        case STR_SCAN_AT_EOS:
            return OnStrScanAtEos(param);
        case STR_SET_SKIP_EOL:
            // This is a lasting mode, not a single skip: it decides whether later calls of
            // SkipScanWhite run on over CR and LF.
            m_skipLineEnds = ParamValue(param) != 0;
            return 0;
        case STR_SCAN_INT:
            return OnStrScanInt(param);
        case STR_SCAN_INT64:
            return OnStrScanInt64(param);
        case STR_SCAN_U_INT:
            return OnStrScanUInt(param);
        case STR_SCAN_U_INT64:
            return OnStrScanUInt64(param);
        case STR_SCAN_IP_ADR:
            return OnStrScanIpAdr(param);
        case STR_SCAN_DBL:
        case STR_SCAN_DBL2:
            return OnStrScanDbl(param);
        case STR_SCAN_BRNG:
        case STR_SCAN_BRNG2:
            return OnStrScanBrng(param);
        case STR_SCAN_POINT2:
            return OnStrScanPoint(param, 2);
        case STR_SCAN_POINT3:
            return OnStrScanPoint(param, 3);
        case STR_SCAN_NAME:
            return OnStrScanName(param);
        case STR_SCAN_FILE_NAME:
            return OnStrScanFileName(param);
        case STR_SCAN_Q_TEXT:
            return OnStrScanQText(param);
        case STR_SCAN_KEYWORD:
            return OnStrScanKeyword(param);
        case STR_SCAN_BOOL:
            return OnStrScanBool(param);
        case STR_SCAN_TIME:
            return OnStrScanTime(param);
        case STR_SCAN_CSV:
            return OnStrScanCsv(param);
        case STR_SCAN_LINE:
            return OnStrScanLine(param);
        case STR_SCAN_NAMED_ITEM:
            return OnStrScanNamedItem(param);
        case STR_APPEND_NAMED_ITEM:
            return OnStrAppendNamedItem(param);
        case STR_SPLIT:
            return OnStrSplit(param);
        case STR_SCAN_SECTION:
            return OnStrScanSection(param);
        case STR_SCAN_NAME_VALUE:
            return OnStrScanNameValue(param);
        case STR_SCAN_DATA_LINE:
            return OnStrScanDataLine(param);
        case STR_EXPAND_MACROS:
            return OnStrExpandMacros(param);
        case STR_EXPLICIT_EOL_ONLY:
            return OnStrExplicitEolOnly();
        case STR_UPD_NAME_VALUE:
            return OnStrUpdNameValue(param);
        case STR_SCAN_TOKEN:
            return OnStrScanToken(param);
        default:
            return IStr::Msg(msg, param);
        }
    } catch (...) {
        // Nothing is rolled back: a scanner that had already moved the position or changed an
        // output leaves it so.
        return 0;
    }
}

// ---- primitives ----

bool CStr::IsScanWhite(wchar_t c) const
{
    // With m_skipLineEnds off, skipping white space stops at the line end, so a scan does not run
    // on into the next line.
    return ValueScan::IsBlank(c) || (m_skipLineEnds && (c == kLF || c == kCR));
}

void CStr::SkipScanWhite()
{
    while (m_scanPos < m_length && IsScanWhite(m_text[m_scanPos]))
        ++m_scanPos;
}

// Returns an index from the start of the text, not from start, or -1. In "a=b;c=d", looking for
// "=" from 2 finds it 3 characters on and returns 5. The pattern is taken by length and needs no
// terminator.
int64_t CStr::FindCS(const wchar_t* pattern, size_t n, uint32_t start) const
{
    // The order matters: start is checked first, so the unsigned subtraction cannot wrap.
    if (!pattern || start > m_length || n > m_length - start)
        return -1;
    // The library's search steps from one occurrence of the first character to the next
    // (wmemchr) instead of comparing at every position.
    size_t at = std::wstring_view(m_text + start, m_length - start).find(pattern, 0, n);
    return at == std::wstring_view::npos ? -1 : int64_t(start + at);
}

// The result serves both as a test and as a step: 0 when no line end begins at i or i is at the
// end, 2 for CR LF, 1 for a lone CR or LF.
uint32_t CStr::LineEndLength(uint32_t i) const
{
    if (i >= m_length)
        return 0;
    if (m_text[i] == kLF)
        return 1;
    if (m_text[i] != kCR)
        return 0;
    return i + 1 < m_length && m_text[i + 1] == kLF ? 2 : 1;
}

// Moves to just after the found text; when it is not found, the position stays. An empty search
// text succeeds without moving, except at the end of the text, where the call fails first.
bool CStr::SkipUntil(const wchar_t* text)
{
    if (m_scanPos >= m_length)
        return false;
    size_t n = WideText::Length(text);
    if (n == 0)
        return true;
    int64_t at = FindCS(text, n, m_scanPos);
    if (at < 0)
        return false;
    m_scanPos = static_cast<uint32_t>(at + n);
    return true;
}

// A null out is accepted, so callers can scan without wanting the text. The stretch has no
// terminator of its own, hence the count in the record.
void CStr::SetOutput(IStr* out, uint32_t start, uint32_t n)
{
    if (!out)
        return;
    MSGS_StrTextWN rec { m_text + start, n };
    out->Msg(STR_SET_TEXT_WN, &rec);
}

// ---- the position and single characters ----

MRESULT CStr::OnStrScanMatchChr(void* param)
{
    // The terminator is never passed, so it never matches.
    if (m_scanPos >= m_length || uint32_t(m_text[m_scanPos]) != uint32_t(ParamValue(param)))
        return 0;
    // White space is not skipped here, unlike in OnStrScanMatch: the character must stand exactly
    // at the position.
    ++m_scanPos;
    return 1;
}

// White space passed before the word stays passed even when the match fails, so trying another
// word starts at the same character. Only the word's own length is compared: "end" also matches
// the start of "endless".
MRESULT CStr::OnStrScanMatch(void* param)
{
    auto* word = static_cast<const wchar_t*>(param);
    SkipScanWhite();
    if (m_scanPos >= m_length)
        return 0;
    size_t n = WideText::Length(word);
    if (n == 0)
        return 1;
    if (n > m_length - m_scanPos || WideText::CompareN(m_text + m_scanPos, word, n) != 0)
        return 0;
    m_scanPos += static_cast<uint32_t>(n);
    return 1;
}

// Goes to the start of the next line, or to the end of the text when no line end follows. In "ab",
// CR, LF, "cd" from position 1, the loop steps to 2, finds a line end of length 2 and stops at 4,
// the "c". Called at the start of a line, it passes that whole line.
MRESULT CStr::OnStrSkipToSol()
{
    while (m_scanPos < m_length) {
        if (uint32_t eol = LineEndLength(m_scanPos)) {
            m_scanPos += eol;
            break;
        }
        ++m_scanPos;
    }
    return 0;
}

MRESULT CStr::OnStrSkipUntil(void* param)
{
    return SkipUntil(static_cast<const wchar_t*>(param)) ? 1 : 0;
}

MRESULT CStr::OnStrScanUntil(void* param)
{
    auto* rec = static_cast<MSGS_StrScanUntil*>(param);
    if (!rec || !rec->out || !*rec->out)
        return 0;
    IStr* out = *rec->out;
    // Emptied before the search, so a failed scan does not leave the caller with text from an
    // earlier one.
    out->Msg(STR_EMPTY, nullptr);
    if (m_scanPos >= m_length)
        return 0;
    size_t n = WideText::Length(rec->find);
    if (n == 0)
        return 1;
    int64_t at = FindCS(rec->find, n, m_scanPos);
    if (at < 0)
        return 0;
    // The output is set before the position moves, because its start and length are counted from
    // the old position. For "key: val" and ": " from 0, at is 3: out gets "key" and the position
    // becomes 5.
    SetOutput(out, m_scanPos, static_cast<uint32_t>(at) - m_scanPos);
    m_scanPos = static_cast<uint32_t>(at + n);
    return 1;
}

MRESULT CStr::OnStrScanChr()
{
    // At the end this reads the terminator and the position stays, so repeated calls go on
    // returning 0.
    wchar_t c = m_text[m_scanPos];
    if (m_scanPos < m_length)
        ++m_scanPos;
    return static_cast<MRESULT>(static_cast<uint32_t>(c));
}

MRESULT CStr::OnStrScanAtEos(void* param)
{
    // Works on a copy, so the test does not move the scan position.
    uint32_t i = m_scanPos;
    // With a nonzero parameter, blanks and then at most one line end may still precede the end of
    // the text: a space, CR, LF counts as the end, but two LFs do not.
    if (ParamValue(param)) {
        while (ValueScan::IsBlank(m_text[i]))
            ++i;
        if (m_text[i] == kCR)
            ++i;
        if (m_text[i] == kLF)
            ++i;
    }
    return i >= m_length ? 1 : 0;
}
