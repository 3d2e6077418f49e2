#pragma once
// Pure functions that read single values out of wide text. The string's scanners (CStrScan*.cpp)
// and the services toolbox's value scanners (CServicesValueScan.cpp) wrap them with their own
// rules for white space, cursors and delimiters. Numbers are read the same way whatever the
// user's locale: the decimal point is always '.'.

#include <cstddef>
#include <cstdint>

namespace ValueScan {

// The angle constant of the framework's degree and radian conversions (deliberately not a more
// precise pi, so that texts written earlier read back to the same values).
constexpr double kPi = 3.141592654;

// Space and tab.
inline bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

inline bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The digits of an integer at text, no sign and no blanks: base 10 until an x or X, which
// switches to base 16 (A-F and a-f are digits then) and is passed over wherever it stands, so
// that 0x1F, x1F and 12x3 read as 31, 31 and 12 * 16 + 3. Arithmetic wraps at 64 bits.
struct Digits {
    uint64_t value = 0;
    size_t length = 0; // characters read, every x included
    bool any = false; // at least one digit was read
};
Digits ScanDigits(const wchar_t* text);

// A floating-point number at text, read as the C library's " %lf%n" reads it in the C locale:
// white space of every kind first (line ends included), then an optional sign and a decimal or
// hexadecimal number, "inf" or "nan"; at most 255 characters of it are looked at. Returns the
// characters consumed, white space included, and stores the value; 0 when no number stands there
// (value untouched).
size_t ScanDouble(const wchar_t* text, double* value);

// A dotted IPv4 address at text, which must begin with a digit: the run of digits and dots is
// read (length receives its characters, also on failure). Valid when it holds exactly three dots
// and every part is at most 255; an empty part after a dot counts as 0. The first part goes into
// the most significant byte. Returns false (address untouched) when not valid.
bool ScanIPv4(const wchar_t* text, uint32_t* address, size_t* length);

// Degrees to radians and back with kPi.
inline double DegreesToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace ValueScan
