// Wide-string tools on raw NUL-terminated buffers that the caller sizes: lengths, copies, lines
// and substrings, comparisons of wide and 8-bit text, wildcards, rectangle tests, a hex dump and
// two id generators. Wide comparisons and the wildcard matcher are WideText's; the 8-bit
// comparisons here serve SVC_ST_CMP* and SVC_CMP_UTF8* alike.

#include "fwkc/system/CServices.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

const wchar_t* TextParam(const void* param)
{
    return static_cast<const wchar_t*>(param);
}

// Folds ASCII letters only, to upper case. Bytes from 0x80 up stay as they are, so accented
// letters in UTF-8 must match exactly. Folding upwards also sets the order: 'a' becomes 65 and
// sorts before '_' (95).
unsigned char FoldA(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// Bytes compare as unsigned values until they differ or both end, over at most n bytes.
int CompareBytes(const char* a, const char* b, size_t n, bool fold)
{
    for (size_t i = 0; i < n; ++i) {
        // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative
        // and sort before all ASCII.
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (fold) {
            ca = FoldA(ca);
            cb = FoldA(cb);
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // The two bytes are equal here, so a 0 means both texts end together. If only one had
        // ended, the test above would have ranked the shorter one first.
        if (ca == 0)
            return 0;
    }
    return 0;
}

// The same pointer (two nulls included) is equal; a null text sorts first.
int CompareA(const char* a, const char* b, bool fold)
{
    // Also settles the case of two nulls, so the tests below see at most one.
    if (a == b)
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    // SIZE_MAX leaves the terminators as the only stop, so both texts must end in a 0 byte.
    return CompareBytes(a, b, SIZE_MAX, fold);
}

// Pointer to the end of the pattern match that begins at d, or null. A '*' takes the shortest
// run that lets the rest match and never crosses a line feed.
const unsigned char* MatchBytesAt(const unsigned char* d, const unsigned char* dEnd,
    const unsigned char* p, const unsigned char* pEnd)
{
    for (; p < pEnd; ++p, ++d) {
        if (*p == '*') {
            // The run starts empty and grows by one byte per turn, and the recursion matches the
            // rest of the pattern. With "a*c" on "abcc" the match ends after the first 'c', at
            // offset 3.
            for (const unsigned char* t = d;; ++t) {
                if (const unsigned char* end = MatchBytesAt(t, dEnd, p + 1, pEnd))
                    return end;
                // Tested only after the attempt at t, so the rest of the pattern may still match
                // at the line feed itself or at the end of the data: "a*\n" matches "ab\n".
                if (t == dEnd || *t == '\n')
                    return nullptr;
            }
        }
        // The end test must come first, because *d may not be read at dEnd. A '?' takes exactly
        // one byte of any value, a line feed included.
        if (d == dEnd || (*p != '?' && FoldA(*p) != FoldA(*d)))
            return nullptr;
    }
    return d;
}

// Lines of at most 16 bytes: the address ("0x" and at least eight lower-case digits), ":  ",
// the bytes in hexadecimal padded to column 50, then the bytes as characters ('.' below 32).
void DumpLines(IMObject* text, const unsigned char* data, size_t n, uint64_t address)
{
    for (size_t at = 0; at < n; at += 16) {
        size_t count = std::min<size_t>(16, n - at);
        char head[64];
        int len = std::snprintf(
            head, sizeof head, "0x%08llx:  ", static_cast<unsigned long long>(address + at));
        // snprintf reports an error as a negative length, which would put the end before the
        // start; max turns that into an empty head.
        std::wstring line(head, head + std::max(len, 0));
        // The padding is counted from the end of the head, so an address of more than eight digits
        // shifts the columns instead of cutting into the hex bytes.
        size_t field = line.size();
        for (size_t i = 0; i < count; ++i) {
            char hex[4];
            // Two digits, a blank and the terminator fill hex exactly; the append below leaves the
            // terminator out.
            std::snprintf(hex, sizeof hex, "%02X ", data[at + i]);
            line.append(hex, hex + 3);
        }
        // Sixteen bytes take 48 characters, so this only ever pads and leaves at least two blanks.
        // A last line of 3 bytes has 9 characters and gets 41 blanks.
        line.resize(field + 50, L' ');
        for (size_t i = 0; i < count; ++i)
            line += data[at + i] > 31 ? static_cast<wchar_t>(data[at + i]) : L'.';
        // A 0 byte in the data was already written as '.', so the line holds no inner terminator
        // that could cut it short.
        text->Msg(STR_APPEND_W, line.data());
        text->Msg(STR_APPEND_EOL, nullptr);
    }
}

// Built byte by byte, so p needs no alignment and the host's byte order doesn't matter: 10 00 00
// 00 gives 16.
uint32_t ReadU32LE(const unsigned char* p)
{
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

MRESULT CServices::OnLengthW(void* param)
{
    return static_cast<MRESULT>(WideText::Length(TextParam(param)));
}

MRESULT CServices::OnLengthA(void* param)
{
    return param ? static_cast<MRESULT>(std::strlen(static_cast<const char*>(param))) : 0;
}

// Returns the address of the terminator it wrote, so a caller can go on writing from there without
// measuring the text again.
MRESULT CServices::OnCopyW(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyW*>(param);
    if (!rec || !rec->destination)
        return 0;
    size_t n = WideText::Length(rec->source);
    // memmove, since source and destination may overlap; the length was taken before any character
    // moved.
    std::memmove(rec->destination, rec->source ? rec->source : L"", n * sizeof(wchar_t));
    rec->destination[n] = 0;
    return reinterpret_cast<MRESULT>(rec->destination + n);
}

MRESULT CServices::OnCopyA(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyA*>(param);
    if (!rec || !rec->destination)
        return 0;
    size_t n = rec->source ? std::strlen(rec->source) : 0;
    std::memmove(rec->destination, rec->source ? rec->source : "", n);
    rec->destination[n] = 0;
    return reinterpret_cast<MRESULT>(rec->destination + n);
}

// Copies at most n characters and then a terminator, so the destination needs room for n + 1:
// "abcd" with n = 2 writes 'a', 'b' and 0. A shorter source ends the copy early, and the rest of
// the buffer is not filled.
MRESULT CServices::OnCopyNW(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyNW*>(param);
    if (!rec || !rec->destination)
        return 0;
    const wchar_t* source = rec->source ? rec->source : L"";
    for (uint32_t i = 0; i < rec->n; ++i) {
        rec->destination[i] = source[i];
        if (source[i] == 0)
            return 0;
    }
    rec->destination[rec->n] = 0;
    return 0;
}

// Copies up to the delimiter, leaves it out and returns the count: "ab,cd" with ',' gives "ab" and
// 2. The count doesn't tell whether a delimiter was found; the caller sees that from
// source[count]. A null source gives an empty text and 0.
MRESULT CServices::OnCopyWD(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyWD*>(param);
    if (!rec || !rec->destination)
        return 0;
    size_t n = 0;
    if (rec->source)
        for (; rec->source[n] && static_cast<uint32_t>(rec->source[n]) != rec->delimiter; ++n)
            rec->destination[n] = rec->source[n];
    rec->destination[n] = 0;
    return static_cast<MRESULT>(n);
}

// The destination must already hold a terminated text. A text can be appended to itself, because
// OnCopyW measures the source before it overwrites the old terminator. The end pointer from
// OnCopyW is not passed on.
MRESULT CServices::OnAppendW(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyW*>(param);
    if (!rec || !rec->destination)
        return 0;
    MSGS_SvcCopyW tail { rec->destination + WideText::Length(rec->destination), rec->source };
    OnCopyW(&tail);
    return 0;
}

MRESULT CServices::OnMatchW(void* param)
{
    auto* rec = static_cast<MSGS_SvcMatchW*>(param);
    return rec && WideText::Match(rec->pattern, rec->text) ? 1 : 0;
}

// Returns the position counted from 1, so that 0 can mean not found. Searching "abcabc" for "bc"
// from start 2 finds index 4 and returns 5. An empty needle is found at start itself, as long as
// start is within the text.
MRESULT CServices::OnFindSubStrW(void* param)
{
    auto* rec = static_cast<MSGS_SvcFindW*>(param);
    if (!rec)
        return 0;
    std::wstring_view haystack(rec->haystack ? rec->haystack : L"");
    std::wstring_view needle(rec->needle ? rec->needle : L"");
    // Added as size_t, so a large start does not wrap around in 32 bits.
    if (size_t(rec->start) + needle.size() > haystack.size())
        return 0;
    size_t at = haystack.find(needle, rec->start);
    return at == std::wstring_view::npos ? 0 : static_cast<MRESULT>(at + 1);
}

MRESULT CServices::OnIsPattern(void* param)
{
    const wchar_t* text = TextParam(param);
    return text && std::wstring_view(text).find_first_of(L"*?") != std::wstring_view::npos ? 1 : 0;
}

MRESULT CServices::OnContainsW(void* param)
{
    auto* rec = static_cast<MSGS_SvcFindW*>(param);
    // The start is checked before it is added to the pointer below; a start equal to the length
    // searches the empty rest.
    if (!rec || !rec->needle || !rec->haystack || rec->start > WideText::Length(rec->haystack))
        return 0;
    return WideText::ContainsSearch(rec->needle).In(rec->haystack + rec->start) ? 1 : 0;
}

MRESULT CServices::OnGetSubStrW(void* param)
{
    auto* rec = static_cast<MSGS_SvcGetSubStrW*>(param);
    if (!rec || !rec->destination)
        return 0;
    // With a start above 0, end is a position: the characters from start up to it.
    size_t stop = std::min<size_t>(WideText::Length(rec->source), rec->end);
    // The comparison keeps the unsigned subtraction from wrapping: start 5 with end 3 gives an
    // empty text. For "abcdef", start 2 and end 4 give "cd".
    size_t n = stop > rec->start ? stop - rec->start : 0;
    if (n)
        std::memmove(rec->destination, rec->source + rec->start, n * sizeof(wchar_t));
    rec->destination[n] = 0;
    return 0;
}

// Returns the length of the current line and moves the caller's cursor past one line break: on
// "ab\r\ncd" it returns 2 and leaves the cursor at "cd". An empty line and the end of the text
// both return 0, so a caller must look at the character under the cursor to know when to stop.
MRESULT CServices::OnNextLineW(void* param)
{
    auto** cursor = static_cast<const wchar_t**>(param);
    if (!cursor || !*cursor)
        return 0;
    const wchar_t* p = *cursor;
    size_t n = 0;
    while (p[n] && p[n] != L'\n' && p[n] != L'\r')
        ++n;
    const wchar_t* next = p + n;
    if (*next == L'\r')
        next += next[1] == L'\n' ? 2 : 1;
    else if (*next == L'\n')
        ++next;
    *cursor = next;
    return static_cast<MRESULT>(n);
}

// Copies the line without its break and returns the address of the terminator. It ends lines at
// the same characters as OnNextLineW but moves no cursor, so the two can be used together: copy
// first, then step.
MRESULT CServices::OnGetLineW(void* param)
{
    auto* rec = static_cast<MSGS_SvcCopyW*>(param);
    if (!rec || !rec->destination)
        return 0;
    size_t n = 0;
    if (rec->source)
        for (; rec->source[n] && rec->source[n] != L'\n' && rec->source[n] != L'\r'; ++n)
            rec->destination[n] = rec->source[n];
    rec->destination[n] = 0;
    return reinterpret_cast<MRESULT>(rec->destination + n);
}

MRESULT CServices::OnCmpUnicode(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmp*>(param);
    return rec ? WideText::Compare(rec->a, rec->b) : 0;
}

MRESULT CServices::OnCmpUnicodeCS(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmp*>(param);
    return rec ? WideText::CompareCS(rec->a, rec->b) : 0;
}

MRESULT CServices::OnCmpUnicodeN(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmpN*>(param);
    return rec ? WideText::CompareN(rec->a, rec->b, rec->n) : 0;
}

MRESULT CServices::OnStCmp(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmpA*>(param);
    return rec ? CompareA(rec->a, rec->b, true) : 0;
}

MRESULT CServices::OnStCmpCS(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmpA*>(param);
    return rec ? CompareA(rec->a, rec->b, false) : 0;
}

MRESULT CServices::OnStCmpN(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmpAN*>(param);
    // Only two nulls count as the same pointer here; two equal pointers are compared.
    if (!rec || rec->n == 0 || (!rec->a && !rec->b))
        return 0;
    if (!rec->b)
        return 1;
    if (!rec->a)
        return -1;
    // n may exceed either length, as CompareBytes also stops where both texts end.
    return CompareBytes(rec->a, rec->b, rec->n, true);
}

// Returns the address just past the match, not its start: pattern "ab?" on "xxABCD" gives the
// address of 'D'. ASCII case is ignored, and the first start position that matches wins.
MRESULT CServices::OnBinaryMatch(void* param)
{
    auto* rec = static_cast<MSGS_SvcBinaryMatch*>(param);
    if (!rec || !rec->data || !rec->pattern || rec->patternSize == 0)
        return 0;
    const unsigned char* end = rec->data + rec->dataSize;
    const unsigned char* pEnd = rec->pattern + rec->patternSize;
    for (const unsigned char* d = rec->data; d < end; ++d)
        if (const unsigned char* past = MatchBytesAt(d, end, rec->pattern, pEnd))
            return reinterpret_cast<MRESULT>(past);
    return 0;
}

MRESULT CServices::OnReplaceW(void* param)
{
    auto* rec = static_cast<MSGS_SvcReplaceW*>(param);
    // A capacity of 0 is refused because the failure path below writes one terminator.
    if (!rec || !rec->destination || rec->capacity == 0)
        return 0;
    Ref<IStr> text(MakeStr(rec->source));
    if (!text) {
        rec->destination[0] = 0;
        return 0;
    }
    MSGS_StrReplace replace { rec->pattern, rec->replacement, rec->start, rec->count };
    text->Msg(STR_REPLACE_W, &replace);
    MSGS_StrCopyOut out { rec->destination, rec->capacity };
    text->Msg(STR_GET_TEXT_W_COPY, &out);
    return 0;
}

// All four edges belong to the rectangle: with left 0 and right 10, x = 10 is inside.
MRESULT CServices::OnInsideRect(void* param)
{
    auto* rec = static_cast<MSGS_SvcInsideRect*>(param);
    if (!rec || !rec->rect)
        return 0;
    const RECT& r = *rec->rect;
    return r.left <= rec->x && rec->x <= r.right && r.top <= rec->y && rec->y <= r.bottom ? 1 : 0;
}

// True when a contains b; shared edges are allowed, so a rectangle covers itself.
MRESULT CServices::OnCoverRect(void* param)
{
    auto* rec = static_cast<MSGS_SvcRects*>(param);
    if (!rec || !rec->a || !rec->b)
        return 0;
    const RECT& a = *rec->a;
    const RECT& b = *rec->b;
    return a.left <= b.left && a.right >= b.right && a.top <= b.top && a.bottom >= b.bottom ? 1 : 0;
}

// Touching counts as overlap: a right edge of 10 meets a left edge of 10.
MRESULT CServices::OnOverlapRect(void* param)
{
    auto* rec = static_cast<MSGS_SvcRects*>(param);
    if (!rec || !rec->a || !rec->b)
        return 0;
    const RECT& a = *rec->a;
    const RECT& b = *rec->b;
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top ? 1 : 0;
}

MRESULT CServices::OnStrHexDump(void* param)
{
    auto* rec = static_cast<MSGS_SvcHexDump*>(param);
    if (!rec || !rec->text || !rec->data)
        return 0;
    // A negative start address asks for the real memory address of the data.
    uint64_t address = rec->startAddress < 0 ? reinterpret_cast<uintptr_t>(rec->data)
                                             : static_cast<uint64_t>(rec->startAddress);
    // Any value other than 0 dumps all bytes as one block; 0 splits them into records.
    if (rec->recordMode != 0) {
        DumpLines(rec->text, rec->data, rec->byteCount, address);
        return 0;
    }
    // Records: each begins with its 32-bit length, the length field included (below 4 counts
    // as 4); a record that runs past the data ends with it. A blank line separates records.
    for (size_t at = 0; at < rec->byteCount;) {
        size_t left = rec->byteCount - at;
        // Fewer than 4 bytes left can't hold a length field, so they are taken as they are and not
        // read as one. The minimum of 4 keeps the loop moving when a stored length is 0.
        size_t length = left < 4 ? left : std::max<size_t>(ReadU32LE(rec->data + at), 4);
        length = std::min(length, left);
        if (at > 0)
            rec->text->Msg(STR_APPEND_EOL, nullptr);
        DumpLines(rec->text, rec->data + at, length, address + at);
        at += length;
    }
    return 0;
}

// Packs the letter and three decimal digits into one 32-bit code, the letter in the top byte. Only
// the last three digits count: 'A' with 1042 becomes A042, or 0x41303432, the same as for 42.
MRESULT CServices::OnGenId(void* param)
{
    auto* rec = static_cast<MSGS_SvcGenId*>(param);
    if (!rec)
        return 0;
    uint32_t n = rec->number % 1000;
    uint32_t code = uint32_t(static_cast<unsigned char>(rec->letter)) << 24;
    code |= uint32_t('0' + n / 100) << 16 | uint32_t('0' + n / 10 % 10) << 8 | ('0' + n % 10);
    return static_cast<MRESULT>(code);
}

MRESULT CServices::OnGenIdW(void* param)
{
    auto* rec = static_cast<MSGS_SvcGenIdW*>(param);
    if (!rec || !rec->destination)
        return 0;
    wchar_t* out = rec->destination;
    for (const wchar_t* p = rec->prefix; p && *p; ++p)
        *out++ = *p;
    uint32_t number = rec->number;
    // Writes exactly the asked number of digits, lowest first, with zeros once the number is used
    // up: prefix "ab", number 123 and 4 digits give "ab3210". The destination needs room for the
    // prefix, the digits and a terminator.
    for (uint32_t i = 0; i < rec->digits; ++i, number /= 10)
        *out++ = static_cast<wchar_t>(L'0' + number % 10);
    *out = 0;
    return 0;
}
