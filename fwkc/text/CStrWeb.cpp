// CStr: character entities, percent-encoding and the conversions between web names and file
// names. Decoders work in place with a read and a write index and never read past the length.

#include "fwkc/text/CStr.h"

#include "fwkc/text/WideText.h"

#include <iterator>

namespace {

// Entity names STR_HTML_DECODE knows (a packed list) and their characters, in the same order.
const wchar_t szHTMLCharTokens[] = L"quot\0amp\0copy\0reg\0lt\0gt\0nbsp\0";
const wchar_t kHTMLChars[] = { 34, 38, 169, 174, 60, 62, 32 };
// The known names have at most four letters; a longer name can't match and isn't looked up.
constexpr uint32_t kMaxEntityName = 8;

const wchar_t szDigits[] = L"0123456789ABCDEF";

struct Escape {
    const wchar_t* text;
    wchar_t c;
};

const Escape kPercentEscapes[] = { { L"%20", L' ' }, { L"%40", L'@' } };
const Escape kAmpEscapes[] = { { L"&gt;", 62 }, { L"&lt;", 60 }, { L"&apos;", 39 },
    { L"&amp;", 38 }, { L"&nbsp;", 32 }, { L"&copy;", 169 } };

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Characters that percent-encoding writes as %XX; a space becomes '+'.
bool NeedsPercent(uint32_t v)
{
    return v == '#' || v == '%' || v == ':' || v == '?' || v == '@' || v >= 127;
}

// Characters that percent-encoding gives for c: 1 (kept, or a space as '+'), 3 for %XX, or 3 per
// UTF-8 byte for a character above 255, which two hexadecimal digits can't hold.
size_t UrlEncodedLength(wchar_t c)
{
    uint32_t v = static_cast<uint32_t>(c);
    if (!NeedsPercent(v))
        return 1;
    return v <= 0xFF ? 3 : 3 * WideText::Utf8Size(&c, 1);
}

wchar_t* PutPercent(unsigned int byte, wchar_t* out)
{
    *out++ = L'%';
    *out++ = szDigits[(byte >> 4) & 0xF];
    *out++ = szDigits[byte & 0xF];
    return out;
}

} // namespace

MRESULT CStr::OnStrHtmlDecode()
{
    wchar_t* t = m_text;
    const uint32_t length = m_length;
    uint32_t r = 0, w = 0;
    while (r < length) {
        if (t[r] != L'&') {
            t[w++] = t[r++];
            continue;
        }
        if (r + 1 < length && t[r + 1] == L'#') {
            r += 2;
            uint32_t code = 0;
            uint32_t digits = 0;
            for (; r < length && IsDigit(t[r]); ++r, ++digits)
                if (code <= 0x10FFFF) // stop growing: no overflow on a long run of digits
                    code = code * 10 + uint32_t(t[r] - L'0');
            if (r == length && digits == 0)
                break; // "&#" that ends the text decodes to nothing
            t[w++] = digits ? static_cast<wchar_t>(code) : 0;
            if (r < length)
                ++r; // the ';' after the digits, or the character after a bare '#'
            continue;
        }
        // A name from after the '&' up to the next ';' or the end of the text.
        uint32_t nameStart = r + 1;
        uint32_t end = nameStart;
        while (end < length && t[end] != L';')
            ++end;
        uint32_t past = end < length ? end + 1 : end; // past the ';' when there is one
        unsigned int known = 0;
        if (end - nameStart > 0 && end - nameStart <= kMaxEntityName) {
            wchar_t name[kMaxEntityName + 1] = {};
            for (uint32_t k = nameStart; k < end; ++k)
                name[k - nameStart] = t[k];
            known = WideText::ListFind(szHTMLCharTokens, name);
        }
        if (known) {
            t[w++] = kHTMLChars[known - 1];
        } else {
            // An unknown name stays, without its '&'.
            for (uint32_t k = nameStart; k < past; ++k)
                t[w++] = t[k];
        }
        r = past;
    }
    SetLength(w);
    return 0;
}

MRESULT CStr::OnStrUrlEncode()
{
    size_t n = 0;
    for (uint32_t i = 0; i < m_length; ++i)
        n += UrlEncodedLength(m_text[i]);
    uint32_t oldLength = m_length;
    Rebuild(n, [&](const wchar_t* old, wchar_t* out) {
        for (uint32_t i = 0; i < oldLength; ++i) {
            wchar_t c = old[i];
            uint32_t v = static_cast<uint32_t>(c);
            if (!NeedsPercent(v)) {
                *out++ = c == L' ' ? L'+' : c;
            } else if (v <= 0xFF) {
                out = PutPercent(v, out);
            } else {
                char bytes[8];
                size_t k = WideText::Utf8Encode(&c, 1, bytes, sizeof bytes);
                for (size_t b = 0; b < k; ++b)
                    out = PutPercent(static_cast<unsigned char>(bytes[b]), out);
            }
        }
    });
    return 0;
}

MRESULT CStr::OnStrCvtWebToFileName()
{
    if (m_length == 0)
        return 0;
    wchar_t* t = m_text;
    const uint32_t length = m_length;
    uint32_t r = 0, w = 0;
    while (r < length) {
        const Escape* first = nullptr;
        const Escape* last = nullptr;
        if (t[r] == L'%') {
            first = std::begin(kPercentEscapes);
            last = std::end(kPercentEscapes);
        } else if (t[r] == L'&') {
            first = std::begin(kAmpEscapes);
            last = std::end(kAmpEscapes);
        }
        bool matched = false;
        for (const Escape* e = first; e != last && !matched; ++e) {
            size_t n = WideText::Length(e->text);
            if (r + n <= length && WideText::CompareN(t + r, e->text, n) == 0) {
                t[w++] = e->c;
                r += static_cast<uint32_t>(n);
                matched = true;
            }
        }
        if (!matched)
            t[w++] = t[r++];
    }
    SetLength(w);
    return 0;
}

MRESULT CStr::OnStrCvtFileToWebName()
{
    size_t n = m_length;
    for (uint32_t i = 0; i < m_length; ++i)
        if (m_text[i] == L' ' || m_text[i] == L'@')
            n += 2;
    if (n == m_length)
        return 0;
    uint32_t oldLength = m_length;
    Rebuild(n, [&](const wchar_t* old, wchar_t* out) {
        for (uint32_t i = 0; i < oldLength; ++i) {
            if (old[i] == L' ' || old[i] == L'@')
                out = PutPercent(static_cast<unsigned int>(old[i]), out);
            else
                *out++ = old[i];
        }
    });
    return 0;
}
