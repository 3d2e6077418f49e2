#pragma once
// Conversions between UTF-32, UTF-16 and UTF-8 over raw buffers. Each conversion takes the
// address of a source cursor, the source end, the address of a target cursor, the target end and
// a flag; it advances both cursors past what it converted and tells how it stopped. A
// conversion never writes part of a character: it stops before one that does not fit. Only the
// UTF-32 and UTF-8 pair has callers in the system; the UTF-16 routines complete the set.
//
// Strict conversions stop before an illegal character (a surrogate value outside a UTF-16 pair,
// a value above U+10FFFF); lenient ones go on: UTF-32 to UTF-8 writes surrogate values as
// three-byte sequences, the others write U+FFFD for what the target form cannot hold. Either way
// UTF-32 to UTF-8 writes U+FFFD for a value above U+10FFFF and goes on, answering
// sourceIllegal. Ill-formed UTF-8 (see isLegalUTF8) always stops the conversion.

#include <cstdint>

using UTF32 = uint32_t;
using UTF16 = uint16_t;
using UTF8 = uint8_t;

enum ConversionResult {
    conversionOK = 0,    // all of the source converted
    sourceExhausted = 1, // the source ends inside a sequence
    targetExhausted = 2, // the next character does not fit the target
    sourceIllegal = 3,   // an illegal character or sequence in the source
};

enum ConversionFlags {
    strictConversion = 0,
    lenientConversion = 1,
};

constexpr UTF32 UNI_REPLACEMENT_CHAR = 0xFFFD;
constexpr UTF32 UNI_MAX_LEGAL_UTF32 = 0x10FFFF;

// Bytes that follow a lead byte (the byte is the index); 4 and 5 mark leads that are never legal.
extern const char trailingBytesForUTF8[256];
// Subtracted from a sequence's bytes added up with 6-bit shifts, by its number of trailing bytes.
extern const UTF32 offsetsFromUTF8[6];
// Ored into the lead byte, by the sequence's length in bytes.
extern const UTF8 firstByteMark[7];

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
    UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
    UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
    UTF16* targetEnd, ConversionFlags flags);

// True when the sequence starting at source (length bytes, as its lead byte announces) is
// well-formed UTF-8: 1 to 4 bytes, no overlong form, no encoded surrogate, nothing above
// U+10FFFF.
bool isLegalUTF8(const UTF8* source, int length);
// The same for the sequence at source, which must lie wholly before sourceEnd.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);
