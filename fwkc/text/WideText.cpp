/*
 * Compares, searches and matches wide text, and converts it to and from UTF-8, UTF-16 and single
 * bytes, without consulting a locale. Comparisons that ignore case, the wildcard matcher and the
 * substring search share one folding rule that covers only a to z. The UTF-8 decoders share one
 * test for well-formed sequences and differ in what they make of other bytes; the UTF-8 encoders
 * share the length rule used to size buffers, so counted and written bytes agree. Several
 * converters take no capacity and rely on the caller for enough room.
 */
#include "fwkc/text/WideText.h"

#include <cstdint>
#include <string_view>

namespace WideText {
namespace {

// Letters beyond a to z keep their case, so é and É differ. Folding upwards also affects order:
// '_' (95) sorts after "a" (folded to 65) here, but before it (97) in CompareCS.
int32_t Fold(wchar_t c)
{
    int32_t v = static_cast<int32_t>(c);
    return v >= 'a' && v <= 'z' ? v - ('a' - 'A') : v;
}

int32_t Plain(wchar_t c)
{
    return static_cast<int32_t>(c);
}

// Walks both texts until they differ or both end, after mapping each character with key.
template <class Key> int CompareTexts(const wchar_t* a, const wchar_t* b, size_t n, Key key)
{
    for (size_t i = 0; i < n; ++i) {
        int32_t ca = key(a[i]);
        int32_t cb = key(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both characters are 0 here, so neither text is read past its end. A text that is the
        // beginning of the other sorts first, because its 0 is the smaller value.
        if (ca == 0)
            return 0;
    }
    return 0;
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\' || c == L':';
}

bool IsContinuation(unsigned char b, unsigned char lo = 0x80, unsigned char hi = 0xBF)
{
    return b >= lo && b <= hi;
}

// Length of the sequence that a lead byte announces, 0 for a byte that cannot lead one.
size_t LeadLength(unsigned char b)
{
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
    // 0xF5 upwards would pass U+10FFFF.
    return b < 0x80              ? 1
        : b >= 0xC2 && b <= 0xDF ? 2
        : b >= 0xE0 && b <= 0xEF ? 3
        : b >= 0xF0 && b <= 0xF4 ? 4
                                 : 0;
}

// The second byte carries the rules against overlong forms, surrogates and values past
// U+10FFFF; the remaining ones are plain continuation bytes.
bool IsSecondByte(unsigned char lead, unsigned char b)
{
    // Examples of what the narrower ranges refuse: E0 80 (a value below 0x800), ED A0 (the
    // surrogate 0xD800), F0 80 (a value below 0x10000) and F4 90 (0x110000).
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead == 0xE0)
        lo = 0xA0;
    else if (lead == 0xED)
        hi = 0x9F;
    else if (lead == 0xF0)
        lo = 0x90;
    else if (lead == 0xF4)
        hi = 0x8F;
    return IsContinuation(b, lo, hi);
}

// Bytes of the sequence's start at s (at most n bytes) that are well-formed so far.
size_t GoodPrefixLength(const unsigned char* s, size_t n, size_t len)
{
    // The lead byte is counted unchecked, so callers must have found it valid with LeadLength. len
    // may exceed n; the tests against n stop the reading at the end of the input.
    size_t good = 1;
    if (len > 1 && good < n && IsSecondByte(s[0], s[1])) {
        ++good;
        while (good < len && good < n && IsContinuation(s[good]))
            ++good;
    }
    return good;
}

// Length of the well-formed UTF-8 sequence at s (at most n bytes available), or 0.
size_t SequenceLength(const unsigned char* s, size_t n)
{
    // s[0] is read at once, so n must be at least 1. A sequence cut off by the end of the input
    // counts as ill-formed.
    size_t len = LeadLength(s[0]);
    if (len == 0 || len > n)
        return 0;
    return GoodPrefixLength(s, n, len) == len ? len : 0;
}

// Bytes of the ill-formed part at s (at most n bytes) that one U+FFFD stands for: a lone byte
// that cannot begin a sequence, or the lead byte and the continuation bytes that came right
// before the sequence broke off.
size_t BrokenPrefixLength(const unsigned char* s, size_t n)
{
    // E2 82 41 gives 2: one replacement stands for E2 82, and 41 is then read as 'A'. The result
    // is at least 1, so the decoding loop always advances.
    size_t len = LeadLength(s[0]);
    return len == 0 ? 1 : GoodPrefixLength(s, n, len);
}

constexpr uint32_t kReplacement = 0xFFFD;

uint32_t Encodable(wchar_t c)
{
    // As an unsigned value a negative wchar_t is huge and is replaced too. Surrogate values pass
    // unchanged.
    uint32_t v = static_cast<uint32_t>(c);
    return v > 0x10FFFF ? kReplacement : v;
}

size_t EncodedLength(uint32_t v)
{
    return v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
}

} // namespace

size_t Length(const wchar_t* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

int Compare(const wchar_t* a, const wchar_t* b)
{
    // Two nulls are equal; otherwise null sorts before any text, even an empty one.
    if (a == b)
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    return CompareTexts(a, b, SIZE_MAX, Fold);
}

int CompareCS(const wchar_t* a, const wchar_t* b)
{
    if (a == b)
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    return CompareTexts(a, b, SIZE_MAX, Plain);
}

int CompareN(const wchar_t* a, const wchar_t* b, size_t n)
{
    // With n at 0 the texts count as equal even if one of them is null.
    if (n == 0 || (!a && !b))
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    return CompareTexts(a, b, n, Fold);
}

unsigned int ListFind(const wchar_t* list, const wchar_t* str)
{
    if (!list || !str)
        return 0;
    unsigned int position = 1;
    // The list is a row of zero-terminated texts ended by an empty one, and positions count from
    // 1: in "AB", "CD", "" the text "cd" is found at 2. An empty str is never found, because the
    // empty entry ends the walk.
    for (const wchar_t* p = list; *p; p += Length(p) + 1, ++position)
        if (Compare(p, str) == 0)
            return position;
    return 0;
}

const wchar_t* NameInPath(const wchar_t* path)
{
    if (!path)
        return path;
    // The result points into path. After a trailing separator it is the empty text at the end, and
    // since ':' separates too, "C:x.txt" gives "x.txt".
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (IsSeparator(*p))
            name = p + 1;
    return name;
}

const wchar_t* FileTypeInPath(const wchar_t* path)
{
    if (!path)
        return path;
    const wchar_t* name = NameInPath(path);
    // When the path ends in a separator the name is empty, and the whole path is searched instead:
    // "a.b/" gives ".b/".
    const wchar_t* from = *name ? name : path;
    const wchar_t* dot = nullptr;
    const wchar_t* p = from;
    for (; *p; ++p)
        if (*p == L'.')
            dot = p;
    // The result includes the dot. Without one it points at the terminating 0, so a non-null path
    // never gives null.
    return dot ? dot : p;
}

// Writes at most n characters and no terminating 0; out must have room for n.
size_t Utf8Decode(const char* bytes, size_t n, wchar_t* out)
{
    auto* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t written = 0;
    for (size_t i = 0; i < n;) {
        size_t len = SequenceLength(s + i, n - i);
        uint32_t v;
        // Plain ASCII and ill-formed bytes share this branch: a byte that starts no valid sequence
        // becomes the character of the same code, so a lone E9 reads as é.
        if (len <= 1) {
            v = s[i];
            len = 1;
        } else {
            // The mask removes the length marks from the lead byte, and each further byte adds six
            // bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            static constexpr unsigned char kLeadMask[5] = { 0, 0, 0x1F, 0x0F, 0x07 };
            v = s[i] & kLeadMask[len];
            for (size_t k = 1; k < len; ++k)
                v = (v << 6) | (s[i + k] & 0x3F);
        }
        out[written++] = static_cast<wchar_t>(v);
        i += len;
    }
    return written;
}

// The count leaves out the terminating 0, so a buffer for Utf8Encode needs one byte more.
size_t Utf8Size(const wchar_t* text, size_t n)
{
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i)
        bytes += EncodedLength(Encodable(text[i]));
    return bytes;
}

void AppendTextFileBytes(std::string& out, const wchar_t* text, size_t n, bool wide)
{
    size_t at = out.size();
    if (wide) {
        // Four bytes per character, lowest first, whatever the machine's byte order. Values are
        // stored as they are, without the replacement that the UTF-8 branch makes.
        out.resize(at + 4 * n);
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                out[at + 4 * i + k] = static_cast<char>((static_cast<uint32_t>(text[i]) >> (8 * k)) & 0xFF);
        return;
    }
    // The extra byte holds the 0 that Utf8Encode writes; without it the last character would not
    // fit. The second resize removes it again.
    out.resize(at + Utf8Size(text, n) + 1);
    out.resize(at + Utf8Encode(text, n, out.data() + at, out.size() - at));
}

std::string TextFileBytes(const wchar_t* text, size_t n, bool wide)
{
    std::string bytes;
    // This is the UTF-32 little-endian byte order mark. Its length is given because it contains
    // zeros. The UTF-8 form gets no mark.
    if (wide)
        bytes.append("\xFF\xFE\0\0", 4);
    AppendTextFileBytes(bytes, text, n, wide);
    return bytes;
}

size_t Utf8Encode(const wchar_t* text, size_t n, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    auto* o = reinterpret_cast<unsigned char*>(out);
    size_t written = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = Encodable(text[i]);
        size_t len = EncodedLength(v);
        // One byte stays reserved for the 0. A character that does not fit ends the text whole, so
        // no sequence is ever cut in the middle.
        if (written + len > capacity - 1)
            break;
        if (len == 1) {
            o[written] = static_cast<unsigned char>(v);
        } else {
            static constexpr unsigned char kLeadMark[5] = { 0, 0, 0xC0, 0xE0, 0xF0 };
            // Filled from the last byte back, so that v is left with just the lead byte's bits:
            // 0xE9 writes A9, then C0 | 3 = C3.
            for (size_t k = len - 1; k > 0; --k) {
                o[written + k] = static_cast<unsigned char>(0x80 | (v & 0x3F));
                v >>= 6;
            }
            o[written] = static_cast<unsigned char>(kLeadMark[len] | v);
        }
        written += len;
    }
    o[written] = 0;
    return written;
}

namespace {

// A byte that is not part of well-formed UTF-8 is kept as 0xDC00 plus the byte. Well-formed UTF-8
// cannot yield these surrogate values, so Utf8EncodeOs can turn them back: FF becomes 0xDCFF and
// then FF again.
constexpr uint32_t kEscapeBase = 0xDC00;

bool IsEscapedByte(wchar_t c)
{
    auto v = static_cast<uint32_t>(c);
    // Bytes below 0x80 are well-formed by themselves and never need escaping.
    return v >= kEscapeBase + 0x80 && v <= kEscapeBase + 0xFF;
}

} // namespace

size_t Utf8DecodeOs(const char* bytes, size_t n, wchar_t* out)
{
    auto* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t written = 0;
    for (size_t i = 0; i < n;) {
        size_t len = SequenceLength(s + i, n - i);
        if (len == 0) {
            out[written++] = static_cast<wchar_t>(kEscapeBase + s[i]);
            ++i;
            continue;
        }
        written += Utf8Decode(bytes + i, len, out + written);
        i += len;
    }
    return written;
}

size_t Utf8EncodeOs(const wchar_t* text, size_t n, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t written = 0;
    for (size_t i = 0; i < n; ++i) {
        if (IsEscapedByte(text[i])) {
            if (written + 1 > capacity - 1)
                break;
            out[written++] = static_cast<char>(static_cast<uint32_t>(text[i]) - kEscapeBase);
            continue;
        }
        size_t len = EncodedLength(Encodable(text[i]));
        if (written + len > capacity - 1)
            break;
        // Each call also writes a 0 behind its character, which the next one overwrites; the test
        // above has made sure that both fit.
        written += Utf8Encode(text + i, 1, out + written, capacity - written);
    }
    out[written] = 0;
    return written;
}

size_t Utf16Decode(const unsigned short* units, size_t n, wchar_t* out)
{
    size_t written = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = units[i];
        // A high surrogate is joined only with a low one right behind it: D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600. Unpaired surrogates are copied as they are.
        if (v >= 0xD800 && v <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            v = 0x10000 + ((v - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        out[written++] = static_cast<wchar_t>(v);
    }
    return written;
}

// A character from 0x10000 up takes two units, so out must have room for 2 * n. No terminating 0
// is written.
size_t Utf16Encode(const wchar_t* text, size_t n, unsigned short* out)
{
    size_t written = 0;
    for (size_t i = 0; i < n; ++i) {
        auto v = static_cast<uint32_t>(text[i]);
        if (v > 0x10FFFF)
            v = kReplacement;
        if (v >= 0x10000) {
            v -= 0x10000;
            out[written++] = static_cast<unsigned short>(0xD800 + (v >> 10));
            out[written++] = static_cast<unsigned short>(0xDC00 + (v & 0x3FF));
        } else {
            out[written++] = static_cast<unsigned short>(v);
        }
    }
    return written;
}

size_t Utf8DecodeReplacing(const char* bytes, size_t n, wchar_t* out, size_t capacity)
{
    auto* s = reinterpret_cast<const unsigned char*>(bytes);
    size_t written = 0;
    // Stops at a zero byte, at the end of the input or when out is full. No terminating 0 is
    // added, so the caller must use the returned count.
    for (size_t i = 0; i < n && s[i] != 0 && written < capacity;) {
        size_t len = SequenceLength(s + i, n - i);
        if (len == 0) {
            out[written++] = static_cast<wchar_t>(kReplacement);
            i += BrokenPrefixLength(s + i, n - i);
            continue;
        }
        uint32_t v = s[i];
        if (len > 1) {
            static constexpr unsigned char kLeadMask[5] = { 0, 0, 0x1F, 0x0F, 0x07 };
            v = s[i] & kLeadMask[len];
            for (size_t k = 1; k < len; ++k)
                v = (v << 6) | (s[i + k] & 0x3F);
        }
        out[written++] = static_cast<wchar_t>(v);
        i += len;
    }
    return written;
}

bool Match(const wchar_t* pattern, const wchar_t* text)
{
    if (!pattern || !text)
        return false;
    // Greedy with one back-track point: after a mismatch the last '*' takes one more character.
    // An earlier '*' never needs to take more, so the work stays within pattern x text steps.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*text) {
        if (*pattern == L'*') {
            // The '*' first stands for nothing; resume remembers where the text stood, so that a
            // later mismatch can give it one character more.
            star = ++pattern;
            resume = text;
        } else if (*pattern == L'?' || (*pattern && Fold(*pattern) == Fold(*text))) {
            ++pattern;
            ++text;
        } else if (star) {
            pattern = star;
            text = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so only further '*' may remain in the pattern, each standing for
    // nothing.
    while (*pattern == L'*')
        ++pattern;
    return *pattern == 0;
}

// The needle must not be null. One with '*' or '?' is left to Match; any other is folded and
// prepared for a linear search.
ContainsSearch::ContainsSearch(const wchar_t* needle)
    : m_wildcard(std::wstring_view(needle).find_first_of(L"*?") != std::wstring_view::npos)
{
    if (m_wildcard) {
        // Match has to cover the whole text, so a '*' at either end lets the needle stand anywhere
        // in it.
        m_text = L"*";
        m_text += needle;
        m_text += L'*';
        return;
    }
    for (const wchar_t* p = needle; *p; ++p)
        m_text += static_cast<wchar_t>(Fold(*p));
    // m_next[i] is the length of the longest proper beginning of the needle that also ends at i:
    // "ABAB" gives 0, 0, 1, 2. In falls back by it after a mismatch.
    m_next.assign(m_text.size(), 0);
    for (size_t i = 1, k = 0; i < m_text.size(); ++i) {
        while (k > 0 && m_text[i] != m_text[k])
            k = m_next[k - 1];
        if (m_text[i] == m_text[k])
            ++k;
        m_next[i] = k;
    }
}

bool ContainsSearch::In(const wchar_t* text) const
{
    if (!text)
        return false;
    if (m_wildcard)
        return Match(m_text.c_str(), text);
    if (m_text.empty())
        return true;
    // k counts the needle characters matched so far. A mismatch shortens k and never moves p back,
    // and a full match returns at once, so m_text[k] stays in range.
    size_t k = 0;
    for (const wchar_t* p = text; *p; ++p) {
        auto c = static_cast<wchar_t>(Fold(*p));
        while (k > 0 && c != m_text[k])
            k = m_next[k - 1];
        if (c == m_text[k] && ++k == m_text.size())
            return true;
    }
    return false;
}

// One byte per character, with '_' for codes above 0xFF; out needs n + 1 bytes because of the
// terminating 0.
size_t Narrow(const wchar_t* text, size_t n, char* out)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = static_cast<uint32_t>(text[i]);
        out[i] = static_cast<char>(v <= 0xFF ? v : '_');
    }
    out[n] = 0;
    return n;
}

namespace {

bool IsControl(wchar_t c)
{
    // The test against 0 matters where wchar_t is signed: negative values are not controls.
    // Neither are 0x80 to 0x9F.
    return (c >= 0 && c < 0x20) || c == 0x7f;
}

} // namespace

std::wstring ShownInLog(std::wstring_view name)
{
    std::wstring shown(name);
    // Each control character is replaced by one '?', so the length stays the same and a line feed
    // in the name cannot break the line.
    for (wchar_t& c : shown) {
        if (IsControl(c))
            c = L'?';
    }
    return shown;
}

bool HasControl(std::wstring_view name)
{
    for (wchar_t c : name) {
        if (IsControl(c))
            return true;
    }
    return false;
}

} // namespace WideText
