// Reading single values out of wide text; see ValueScan.h.

#include "fwkc/text/ValueScan.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace ValueScan {

namespace {

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// White space as the C locale's isspace sees it.
bool IsCSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Characters that can belong to the text of a number: the number itself is then found by
// strtod, which stops where the number ends.
bool IsNumberChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')
        || c == L'.' || c == L'+' || c == L'-';
}

// The C locale, made once; strtod_l with it reads '.' as the decimal point whatever
// setlocale has chosen for the process.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

} // namespace

Digits ScanDigits(const wchar_t* text)
{
    Digits d;
    if (!text)
        return d;
    unsigned base = 10;
    for (;; ++d.length) {
        wchar_t c = text[d.length];
        if (c == L'x' || c == L'X') {
            base = 16;
            continue;
        }
        int digit = HexDigit(c);
        if (digit < 0 || unsigned(digit) >= base)
            break;
        d.value = d.value * base + unsigned(digit);
        d.any = true;
    }
    return d;
}

size_t ScanDouble(const wchar_t* text, double* value)
{
    if (!text)
        return 0;
    size_t blanks = 0;
    while (IsCSpace(text[blanks]))
        ++blanks;
    // At most 255 characters are looked at, as many as a number can sensibly have.
    char narrow[256];
    size_t n = 0;
    for (; n < sizeof narrow - 1 && IsNumberChar(text[blanks + n]); ++n)
        narrow[n] = static_cast<char>(text[blanks + n]);
    narrow[n] = 0;
    if (n == 0)
        return 0;
    char* end = nullptr;
    double v = CLocale() ? strtod_l(narrow, &end, CLocale()) : strtod(narrow, &end);
    size_t used = static_cast<size_t>(end - narrow);
    if (used == 0)
        return 0;
    if (value)
        *value = v;
    return blanks + used;
}

bool ScanIPv4(const wchar_t* text, uint32_t* address, size_t* length)
{
    size_t n = 0;
    if (length)
        *length = 0;
    if (!text || !IsDigit(text[0]))
        return false;
    uint32_t parts[4] = {};
    unsigned dots = 0;
    bool tooLarge = false;
    uint32_t part = 0;
    for (; IsDigit(text[n]) || text[n] == L'.'; ++n) {
        if (text[n] == L'.') {
            if (dots < 4)
                parts[dots] = part;
            ++dots;
            part = 0;
            continue;
        }
        part = part * 10 + uint32_t(text[n] - L'0');
        if (part > 255) {
            tooLarge = true;
            part = 256; // stays above the limit without overflowing
        }
    }
    if (length)
        *length = n;
    if (dots != 3 || tooLarge)
        return false;
    parts[3] = part;
    if (address)
        *address = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
    return true;
}

} // namespace ValueScan
