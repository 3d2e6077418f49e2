// The services toolbox's value scanners: numbers, tokens, quoted text, keywords, booleans, flag
// words, control locations, toolbar locations, file names, points, addresses and angles read at a
// caller's cursor, and white space with comments. Each scanner reads after optional blanks, moves
// the cursor past the value and the one character that ends it (the delimiter), and leaves the
// cursor alone when it fails. Outputs are never written past their capacity.

#include "fwkc/system/CServices.h"

#include "fwkc/sdk/CtrlLoc.h"
#include "fwkc/text/LineChars.h"
#include "fwkc/text/PackedList.h"
#include "fwkc/text/ValueScan.h"

#include <cstring>
#include <type_traits>

namespace {

// szLType and the location types its keywords give, in list order.
const wchar_t kLocationKeywords[]
    = L"PARENT\0SCALED\0LEFT\0TOP\0RIGHT\0BOTTOM\0ALL\0CENTERED\0ARECT\0";
const uint32_t kLocationTypes[] = { LOC_PARENT, LOC_SCALED, LOC_LEFT, LOC_TOP, LOC_RIGHT,
    LOC_BOTTOM, LOC_ALL, LOC_CENTERED, LOC_ARECT };

// szTBLType; nTBLType is the position - 1.
const wchar_t kToolbarKeywords[] = L"OUTSIDE\0LEFT\0TOP\0RIGHT\0BOTTOM\0";

// The words at odd positions mean true.
const wchar_t kBoolWords[] = L"1\0"
                             L"0\0true\0false\0yes\0no\0";

const wchar_t* SkipValueBlanks(const wchar_t* p)
{
    while (ValueScan::IsBlank(*p))
        ++p;
    return p;
}

// The delimiter rule of the number scanners: the character after the value is the delimiter and
// is passed over, except the end of the text, which the cursor stays on.
const wchar_t* Delimit(const wchar_t* p, uint32_t* delimiter)
{
    if (delimiter)
        *delimiter = static_cast<uint32_t>(*p);
    return *p ? p + 1 : p;
}

bool ValidCursor(const wchar_t** cursor)
{
    return cursor && *cursor;
}

// A signed integer at p after blanks; the end of its digits, or null when no digit stands there.
const wchar_t* ReadInteger(const wchar_t* p, uint64_t& magnitude, bool& negative)
{
    p = SkipValueBlanks(p);
    negative = *p == L'-';
    if (*p == L'+' || *p == L'-')
        ++p;
    ValueScan::Digits d = ValueScan::ScanDigits(p);
    magnitude = d.value;
    return d.any ? p + d.length : nullptr;
}

// SVC_SCAN_INT and SVC_SCAN_INT64: the integer at the record's cursor, wrapped to the width of
// its value (0 when no digit stands there); the cursor after its delimiter, or null.
template <class Rec>
const wchar_t* ScanIntegerRecord(Rec* rec)
{
    using Value = std::remove_pointer_t<decltype(rec->value)>;
    uint64_t magnitude = 0;
    bool negative = false;
    const wchar_t* end = ReadInteger(*rec->cursor, magnitude, negative);
    if (rec->value)
        *rec->value = end ? static_cast<Value>(negative ? 0 - magnitude : magnitude) : 0;
    return end ? Delimit(end, rec->delimiter) : nullptr;
}

// A double at p as SVC_SCAN_DBL reads it; the cursor after its delimiter, or null.
const wchar_t* ReadDouble(const wchar_t* p, double& value, uint32_t* delimiter)
{
    size_t used = ValueScan::ScanDouble(p, &value);
    return used ? Delimit(p + used, delimiter) : nullptr;
}

} // namespace

// ---- shared token reading ----

bool CServices::ReadToken(
    const wchar_t** cursor, wchar_t* out, uint32_t capacity, uint32_t* delimiter)
{
    const wchar_t* p = SkipValueBlanks(*cursor);
    const wchar_t* start = p;
    while (*p && *p != L'(' && *p != L')' && *p != L',' && !ValueScan::IsBlank(*p) && *p != kLF
        && *p != kCR)
        ++p;
    size_t n = static_cast<size_t>(p - start);
    wchar_t end = *p;
    if (end == L' ' || end == L'\t') {
        if (delimiter)
            *delimiter = L' ';
        p = SkipValueBlanks(p + 1);
    } else {
        p = Delimit(p, delimiter);
        if (end == kCR && *p == kLF)
            ++p;
    }
    *cursor = p;
    m_scanPos = p;
    // A token that the output cannot hold with its 0 is passed over and reads as empty.
    bool fits = out && n < capacity;
    if (fits) {
        std::memcpy(out, start, n * sizeof(wchar_t));
        out[n] = 0;
    } else if (out && capacity) {
        out[0] = 0;
    }
    return fits && n > 0;
}

uint32_t CServices::ReadKeyword(const wchar_t** cursor, const wchar_t* list, uint32_t* delimiter)
{
    const wchar_t* p = *cursor;
    uint32_t d = 0;
    if (!ReadToken(&p, m_token, SVC_TOKEN_SIZE, &d))
        return 0;
    uint32_t found = PackedList::Find(list, m_token);
    if (found) {
        *cursor = p;
        if (delimiter)
            *delimiter = d;
    }
    return found;
}

// ---- numbers ----

MRESULT CServices::OnScanInt(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanInt*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    const wchar_t* next = ScanIntegerRecord(rec);
    if (!next)
        return 0;
    m_scanPos = *rec->cursor = next;
    return 1;
}

MRESULT CServices::OnScanInt64(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanInt64*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    const wchar_t* next = ScanIntegerRecord(rec);
    if (!next)
        return 0;
    m_scanPos = *rec->cursor = next;
    return 1;
}

MRESULT CServices::OnScanDbl(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanDbl*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    double value = 0;
    const wchar_t* next = ReadDouble(*rec->cursor, value, rec->delimiter);
    if (!next)
        return 0;
    if (rec->value)
        *rec->value = value;
    m_scanPos = *rec->cursor = next;
    return 1;
}

MRESULT CServices::OnScanBrng(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanDbl*>(param);
    double degrees = 0;
    MSGS_SvcScanDbl inner { rec ? rec->cursor : nullptr, &degrees, rec ? rec->delimiter : nullptr };
    if (!rec || !OnScanDbl(&inner))
        return 0;
    if (rec->value)
        *rec->value = ValueScan::DegreesToRadians(degrees);
    return 1;
}

MRESULT CServices::OnScanIpAdr(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanUInt*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    const wchar_t* p = SkipValueBlanks(*rec->cursor);
    uint32_t address = 0;
    size_t n = 0;
    if (!ValueScan::ScanIPv4(p, &address, &n))
        return 0;
    if (rec->value)
        *rec->value = address;
    m_scanPos = *rec->cursor = Delimit(p + n, rec->delimiter);
    return 1;
}

MRESULT CServices::OnScanPoint(void* param, int n)
{
    auto* rec = static_cast<MSGS_SvcScanPoint*>(param);
    if (!rec || !ValidCursor(rec->cursor) || !rec->point)
        return 0;
    // A further coordinate is read only after a ','; one that is then missing fails the scan.
    const wchar_t* p = *rec->cursor;
    uint32_t delimiter = 0;
    int count = 0;
    for (; count < n; ++count) {
        if (count > 0 && delimiter != L',')
            break;
        const wchar_t* next = ReadDouble(p, rec->point[count], &delimiter);
        if (!next)
            return 0;
        p = next;
    }
    if (n == 3 && count == 2)
        rec->point[2] = 0.0;
    if (rec->delimiter)
        *rec->delimiter = delimiter;
    m_scanPos = *rec->cursor = p;
    return count;
}

// ---- tokens, quoted text, keywords and flags ----

MRESULT CServices::OnScanToken(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanText*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    return ReadToken(rec->cursor, rec->output, rec->capacity, rec->delimiter) ? 1 : 0;
}

MRESULT CServices::OnScanQText(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanText*>(param);
    if (!rec || !ValidCursor(rec->cursor) || !rec->output || rec->capacity == 0)
        return 0;
    wchar_t* out = rec->output;
    out[0] = 0;
    const wchar_t* p = SkipValueBlanks(*rec->cursor);
    if (*p != L'"' || p[1] == 0)
        return 0;
    ++p;
    uint32_t n = 0;
    for (;;) {
        wchar_t c = *p;
        if (c == 0 || c == kLF || c == kCR)
            break;
        if (c == L'"' && p[1] != L'"')
            break;
        if (c == L'"') {
            p += 2;
        } else if (c == L'\\') {
            wchar_t next = p[1];
            if (next == 0 || next == kLF || next == kCR)
                break; // an escape cut off by the line end
            c = next == L'n' ? kLF : next == L'r' ? kCR : next;
            p += 2;
        } else {
            ++p;
        }
        if (n + 1 >= rec->capacity) {
            out[0] = 0;
            return 0;
        }
        out[n++] = c;
    }
    if (*p != L'"') {
        out[0] = 0;
        return 0;
    }
    out[n] = 0;
    // After the closing quote: a ',' is passed over; any other character too, and the blanks
    // after it; the end of the text is not.
    const wchar_t* after = p + 1;
    wchar_t end = *after;
    after = Delimit(after, rec->delimiter);
    if (end && end != L',')
        after = SkipValueBlanks(after);
    m_scanPos = *rec->cursor = after;
    return 1;
}

MRESULT CServices::OnScanKeyword(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanKeyword*>(param);
    if (!rec || !ValidCursor(rec->cursor) || !rec->list)
        return 0;
    uint32_t found = ReadKeyword(rec->cursor, rec->list, rec->delimiter);
    if (found && rec->value)
        *rec->value = found;
    return found ? 1 : 0;
}

MRESULT CServices::OnScanBool(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanUInt*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    uint32_t found = ReadKeyword(rec->cursor, kBoolWords, rec->delimiter);
    if (found && rec->value)
        *rec->value = found % 2;
    return found ? 1 : 0;
}

MRESULT CServices::OnScanFlags(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanFlags*>(param);
    m_token[0] = 0;
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    const wchar_t* p = *rec->cursor;
    uint32_t delimiter = 0;
    if (!ReadToken(&p, m_token, SVC_TOKEN_SIZE, &delimiter))
        return 0;
    *rec->cursor = p;
    if (rec->delimiter)
        *rec->delimiter = delimiter;
    return 1;
}

MRESULT CServices::OnTestFlag(void* param)
{
    MSGS_SvcFindW rec { static_cast<const wchar_t*>(param), m_token, 0 };
    return OnContainsW(&rec);
}

// ---- locations ----

MRESULT CServices::OnScanCtlLoc(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanCtlLoc*>(param);
    if (!rec || !ValidCursor(rec->cursor) || !rec->location)
        return 0;
    const wchar_t* p = *rec->cursor;
    uint32_t keywordDelimiter = 0;
    uint32_t found = ReadKeyword(&p, kLocationKeywords, &keywordDelimiter);
    if (!found)
        return 0;
    CTRLLOC& loc = *rec->location;
    loc.type = kLocationTypes[found - 1];
    // The numbers' own delimiters are not reported; fields read before a failure stay written.
    double v[4] = {};
    float* fields[4] = { &loc.x1, &loc.y1, &loc.x2, &loc.y2 };
    for (int i = 0; i < 4; ++i) {
        uint32_t ignored = 0;
        p = ReadDouble(p, v[i], &ignored);
        if (!p)
            return 0;
        // x2 and y2 of 0 or more are a width and a height.
        if (i >= 2 && v[i] >= 0)
            v[i] += v[i - 2];
        *fields[i] = static_cast<float>(v[i]);
    }
    uint64_t size = 0;
    bool negative = false;
    const wchar_t* end = ReadInteger(p, size, negative);
    if (!end)
        return 0;
    loc.size = static_cast<uint32_t>(negative ? 0 - size : size);
    m_scanPos = *rec->cursor = Delimit(end, nullptr);
    if (rec->delimiter)
        *rec->delimiter = keywordDelimiter;
    return 1;
}

MRESULT CServices::OnScanTBarLoc(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanUInt*>(param);
    if (!rec || !ValidCursor(rec->cursor))
        return 0;
    uint32_t found = ReadKeyword(rec->cursor, kToolbarKeywords, rec->delimiter);
    if (found && rec->value)
        *rec->value = found - 1;
    return found ? 1 : 0;
}

// ---- file names and white space ----

MRESULT CServices::OnScanFileName(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanFileName*>(param);
    if (!rec || !ValidCursor(rec->cursor) || !rec->output)
        return 0;
    const wchar_t* p = SkipValueBlanks(*rec->cursor);
    if (*p == 0)
        return 0;
    // An opening double quote is passed over and lets spaces into the name; an unquoted name
    // starts with its own first character.
    bool quoted = *p == L'"';
    if (quoted)
        ++p;
    wchar_t name[FWK_MAX_PATH];
    size_t n = 0;
    for (; *p && *p != L'\t' && *p != kLF && *p != kCR && *p != L'"' && (quoted || *p != L' ');
         ++p) {
        if (n + 1 >= FWK_MAX_PATH)
            return 0; // too long for a path buffer: refused, not cut
        name[n++] = *p == L'\\' ? L'/' : *p;
    }
    name[n] = 0;
    wchar_t end = *p;
    p = Delimit(p, rec->delimiter);
    if (end == L' ') {
        p = SkipValueBlanks(p);
        if (*p == L',')
            ++p;
    }
    MSGS_SvcFullFileName expand { rec->output, name };
    if (!OnFullFileName(&expand))
        return 0;
    m_scanPos = *rec->cursor = p;
    return 1;
}

MRESULT CServices::OnSkipWhiteSpace(void* param)
{
    auto** cursor = static_cast<const wchar_t**>(param);
    if (!ValidCursor(cursor))
        return 0;
    const wchar_t* p = *cursor;
    for (;;) {
        if (*p == L' ' || *p == L'\t' || *p == kLF || *p == kCR) {
            ++p;
        } else if (p[0] == L'/' && p[1] == L'*') {
            p += 2;
            while (*p && !(p[0] == L'*' && p[1] == L'/'))
                ++p;
            if (*p)
                p += 2;
        } else if (p[0] == L'/' && p[1] == L'/') {
            while (*p && *p != kLF && *p != kCR)
                ++p;
            if (*p)
                ++p;
        } else {
            break;
        }
    }
    m_scanPos = *cursor = p;
    return *p == 0 ? 1 : 0;
}

MRESULT CServices::OnScanAtSol(void* param)
{
    auto* rec = static_cast<MSGS_SvcScanAtSol*>(param);
    if (!rec || !rec->cursor || !rec->start)
        return 0;
    if (rec->cursor <= rec->start)
        return 1;
    return rec->cursor[-1] == kLF || rec->cursor[-1] == kCR ? 1 : 0;
}
