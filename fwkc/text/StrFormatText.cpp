// The value texts that the positional formatter and the string's formatting ids share: integers,
// hexadecimal, doubles printed in the C locale, angles, points and IPv4 addresses.

#include "fwkc/text/StrFormat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace FormatText {

void TextPiece::Add(wchar_t c)
{
    if (m_length < kCapacity)
        m_text[m_length++] = c;
    m_text[m_length] = 0;
}

void TextPiece::Add(const wchar_t* text)
{
    for (; text && *text; ++text)
        Add(*text);
}

void TextPiece::AddAscii(const char* text)
{
    for (; text && *text; ++text)
        Add(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
}

} // namespace FormatText

namespace {

using FormatText::TextPiece;

// The C locale, made once; null when it cannot be made (then the thread's locale is used).
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the C locale for the length of one conversion, so that the
// decimal point is always '.' whatever locale the user runs.
class CLocaleScope {
public:
    CLocaleScope()
        : m_old(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr))
    {
    }
    ~CLocaleScope()
    {
        if (m_old)
            uselocale(m_old);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

// One conversion into Size bytes (256 unless asked): longer text is cut to Size - 1 characters;
// a conversion that fails adds nothing.
template <size_t Size = 256, class... Args> void AddPrinted(TextPiece& out, const char* format, Args... args)
{
    char buffer[Size];
    int n;
    {
        CLocaleScope scope;
        n = snprintf(buffer, sizeof buffer, format, args...);
    }
    if (n >= 0)
        out.AddAscii(buffer);
}

} // namespace

namespace FormatText {

void AddUInt(TextPiece& out, uint64_t value)
{
    // Digits least significant first into a small table, then out most significant first.
    wchar_t digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        out.Add(digits[--n]);
}

void AddInt(TextPiece& out, int64_t value)
{
    if (value < 0) {
        out.Add(L'-');
        // The magnitude in unsigned arithmetic, so that the most negative value has one too.
        AddUInt(out, 0 - static_cast<uint64_t>(value));
    } else {
        AddUInt(out, static_cast<uint64_t>(value));
    }
}

void AddInt2(TextPiece& out, uint32_t value)
{
    out.Add(static_cast<wchar_t>(L'0' + value / 10 % 10));
    out.Add(static_cast<wchar_t>(L'0' + value % 10));
}

void AddHex8(TextPiece& out, uint32_t value)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    out.Add(kDigits[(value >> 4) & 0xf]);
    out.Add(kDigits[value & 0xf]);
}

void AddHex(TextPiece& out, uint64_t value, uint32_t width)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    wchar_t digits[16];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 0xf];
        value >>= 4;
    } while (value);
    int pad = (width > 10 ? 10 : static_cast<int>(width)) - 2;
    out.Add(L'0');
    out.Add(L'x');
    for (int i = n; i < pad; ++i)
        out.Add(L'0');
    while (n)
        out.Add(digits[--n]);
}

void AddDouble(TextPiece& out, double value)
{
    AddPrinted(out, "%g", value);
}

namespace {

// "%*.*f" or "%*.*g" with a width and precision from the caller. Only the first 255 characters
// are kept, so what lies far beyond them is not printed: a double has at most 1074 fractional
// digits and 767 significant ones that are not 0, and padding beyond the text's own length plus
// 255 cannot show. The result is the same, without printing gigabytes.
void AddPadded(TextPiece& out, char conversion, double value, int width, int precision)
{
    constexpr int kMaxPrecision = 1100;
    if (precision > kMaxPrecision)
        precision = kMaxPrecision;
    const char* format = conversion == 'g' ? "%*.*g" : "%*.*f";
    const char* bare = conversion == 'g' ? "%.*g" : "%.*f";
    int length;
    {
        CLocaleScope scope;
        length = snprintf(nullptr, 0, bare, precision, value);
    }
    if (length >= 0) {
        int limit = length + 255;
        if (width > limit)
            width = limit;
        else if (width < -limit)
            width = -limit;
    }
    AddPrinted(out, format, width, precision, value);
}

} // namespace

void AddDoubleEx(TextPiece& out, double value, int width, int precision)
{
    AddPadded(out, 'f', value, width, precision);
}

void AddDoubleFixed(TextPiece& out, double value, int precision)
{
    AddPrinted<TextPiece::kCapacity + 1>(out, "%.*f", precision, value);
}

void AddDoubleExG(TextPiece& out, double value, int width, int precision)
{
    AddPadded(out, 'g', value, width, precision);
}

double ToDegrees(double radians)
{
    return radians * 180.0 / 3.141592654;
}

void AddDegrees(TextPiece& out, double radians)
{
    AddDouble(out, ToDegrees(radians));
    out.Add(kDegreeSign);
}

void AddPoint(TextPiece& out, const double* coords, int n)
{
    for (int i = 0; i < n; ++i) {
        if (i)
            out.Add(L',');
        AddDouble(out, coords[i]);
    }
}

void AddIpAddress(TextPiece& out, uint32_t address)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t part = (address >> shift) & 0xff;
        out.Add(static_cast<wchar_t>(L'0' + part / 100));
        out.Add(static_cast<wchar_t>(L'0' + part / 10 % 10));
        out.Add(static_cast<wchar_t>(L'0' + part % 10));
        if (shift)
            out.Add(L'.');
    }
}

} // namespace FormatText
