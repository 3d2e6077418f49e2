#pragma once
// The positional formatter (StrFormat.cpp) and the value texts it shares with the string's
// formatting ids (StrFormatText.cpp).
//
// StrFormat(target, types, format, ...): types holds one letter per argument ('+' anywhere keeps
// the target's text instead of emptying it); after a letter, up to two digits give its width and
// '.' with up to two digits its precision. The format text names arguments by number (%1, %2, ...,
// in any order, repeated at will); %% is a '%', and a backslash gives \n, \r, \t, \\ and \%.
// Each argument is fetched with its real width: doubles for A, B, D, F, V; 64-bit values for K,
// L, W and the time values T, U, Y; pointers for C, P, R, S, Z; 32-bit values for the rest.
//
// Every number is printed in the C locale, whatever the user's locale is.

#include "fwkc/sdk/IStr.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

void StrFormat(IStr* target, const wchar_t* types, const wchar_t* format, ...);
// The same with the arguments in a va_list (for formatters that forward theirs).
void StrFormatV(IStr* target, const wchar_t* types, const wchar_t* format, va_list args);

namespace FormatText {

// The degree sign that follows bearings and angular widths.
constexpr wchar_t kDegreeSign = 176;

// A piece of text built on the stack. Adding beyond its capacity cuts the text; nothing is
// written past the buffer.
class TextPiece {
public:
    static constexpr size_t kCapacity = 1024;
    void Add(wchar_t c);
    void Add(const wchar_t* text); // null adds nothing
    void AddAscii(const char* text);
    const wchar_t* data() const { return m_text; }
    size_t size() const { return m_length; }

private:
    wchar_t m_text[kCapacity + 1] = {};
    size_t m_length = 0;
};

// Decimal, '-' before a negative value (the most negative one included).
void AddInt(TextPiece& out, int64_t value);
void AddUInt(TextPiece& out, uint64_t value);
// Exactly two digits: the tens and the ones of the value.
void AddInt2(TextPiece& out, uint32_t value);
// Two lower-case hexadecimal digits of the low byte, no prefix.
void AddHex8(TextPiece& out, uint32_t value);
// "0x" and lower-case digits; the width counts the "0x" and pads the digits with zeros to
// min(width, 10) - 2; no digit is ever cut.
void AddHex(TextPiece& out, uint64_t value, uint32_t width);
// "%g", and "%*.*f" with a width and precision; one conversion gives at most 255 characters.
void AddDouble(TextPiece& out, double value);
void AddDoubleEx(TextPiece& out, double value, int width, int precision);
// "%*.*g" with a width and precision, cut the same way.
void AddDoubleExG(TextPiece& out, double value, int width, int precision);
// "%.*f" into a piece's whole capacity (1024 characters): every digit of any double with a
// small precision, where the conversions above keep 255.
void AddDoubleFixed(TextPiece& out, double value, int precision);
// Radians as degrees (value x 180 / 3.141592654) with "%g", then the degree sign.
void AddDegrees(TextPiece& out, double radians);
double ToDegrees(double radians);
// The coordinates with "%g", separated by ','.
void AddPoint(TextPiece& out, const double* coords, int n);
// The four bytes from the most significant down, three digits each, joined by '.'.
void AddIpAddress(TextPiece& out, uint32_t address);

} // namespace FormatText
