/*
 * Converts text between UTF-8, UTF-16 and UTF-32 in all six directions. Each conversion handles
 * one character at a time on local cursors and moves the source only once that character has been
 * written whole. Both cursors are then stored back through the start pointers, so after a stop the
 * caller sees where the unread input begins and where the output ends, and can resume with more
 * input or room. UTF-8 input is checked for legality before its value is computed. The flags
 * decide whether surrogate errors stop a conversion or let it go on; no terminating 0 is added.
 */
#include "fwkc/text/ConvertUTF.h"

namespace {

constexpr UTF32 SURROGATE_HIGH_START = 0xD800;
constexpr UTF32 SURROGATE_HIGH_END = 0xDBFF;
constexpr UTF32 SURROGATE_LOW_START = 0xDC00;
constexpr UTF32 SURROGATE_LOW_END = 0xDFFF;

bool IsSurrogate(UTF32 ch)
{
    // One range test is enough because the low surrogates start right after the high ones end.
    return ch >= SURROGATE_HIGH_START && ch <= SURROGATE_LOW_END;
}

// Bytes of the UTF-8 sequence of ch (ch at most U+10FFFF).
int Utf8Length(UTF32 ch)
{
    // The limits follow the payload bits of each form: 7, 11, 16 and 21. U+20AC lies between 0x800
    // and 0x10000, so it takes 3 bytes.
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

// Writes the n-byte sequence of ch at target.
void PutUtf8(UTF8* target, UTF32 ch, int n)
{
    // Fills from the last byte backwards, six bits at a time; what remains in ch goes into the
    // lead byte. For U+20AC, 0x2C gives AC, then 0x02 gives 82, and the remaining 0x2 with the
    // mark 0xE0 gives E2: the bytes are E2 82 AC.
    for (int i = n - 1; i > 0; --i) {
        target[i] = static_cast<UTF8>((ch & 0x3F) | 0x80);
        ch >>= 6;
    }
    target[0] = static_cast<UTF8>(ch | firstByteMark[n]);
}

// Encodes ch (a UTF-32 value) as UTF-8 at *target; the source cursor is not touched.
// Values above U+10FFFF are written as U+FFFD and reported through illegal.
ConversionResult EncodeUtf8(UTF32 ch, UTF8** target, UTF8* targetEnd, bool* illegal)
{
    if (ch > UNI_MAX_LEGAL_UTF32) {
        ch = UNI_REPLACEMENT_CHAR;
        *illegal = true;
    }
    int n = Utf8Length(ch);
    // Checked before anything is written, so the output never ends in part of a character.
    if (targetEnd - *target < n)
        return targetExhausted;
    PutUtf8(*target, ch, n);
    *target += n;
    return conversionOK;
}

// Decodes the sequence at *source without moving it; *length gets its byte count.
ConversionResult DecodeUtf8(const UTF8* source, const UTF8* sourceEnd, UTF32* ch, int* length)
{
    // The lead byte is read without a check, so the caller must make sure that source is before
    // sourceEnd.
    int extra = trailingBytesForUTF8[*source];
    // The lead byte itself counts, hence >=: E2 82 at the end of the input has extra 2 and 2 bytes
    // left, which is one too few. Incomplete input is reported before legality is tested, so the
    // caller can supply the rest.
    if (extra >= sourceEnd - source)
        return sourceExhausted;
    // This also limits extra to 3, so the longer forms in the tables never reach the sum below.
    if (!isLegalUTF8(source, extra + 1))
        return sourceIllegal;
    // The bytes are summed with their marker bits, which a single subtraction then removes. E2 82
    // AC sums to 0xE412C, and less 0xE2080 that is 0x20AC.
    UTF32 value = 0;
    for (int i = 0; i <= extra; ++i)
        value = (value << 6) + source[i];
    *ch = value - offsetsFromUTF8[extra];
    *length = extra + 1;
    return conversionOK;
}

// The UTF-32 value of the UTF-16 unit(s) at *source without moving it; *units gets 1 or 2.
ConversionResult DecodeUtf16(
    const UTF16* source, const UTF16* sourceEnd, ConversionFlags flags, UTF32* ch, int* units)
{
    UTF32 first = source[0];
    *ch = first;
    *units = 1;
    if (first >= SURROGATE_HIGH_START && first <= SURROGATE_HIGH_END) {
        // Reported in both modes, because the second half of the pair may come with the next block
        // of input.
        if (source + 1 >= sourceEnd)
            return sourceExhausted;
        UTF32 second = source[1];
        // Each half carries ten bits. D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        if (second >= SURROGATE_LOW_START && second <= SURROGATE_LOW_END) {
            *ch = ((first - SURROGATE_HIGH_START) << 10) + (second - SURROGATE_LOW_START) + 0x10000;
            *units = 2;
        } else if (flags == strictConversion) {
            // Lenient mode instead passes the lone unit on as a value of its own, with units left
            // at 1.
            return sourceIllegal;
        }
    } else if (flags == strictConversion && first >= SURROGATE_LOW_START && first <= SURROGATE_LOW_END) {
        return sourceIllegal;
    }
    return conversionOK;
}

// Writes ch as UTF-16 at *target. Surrogate values and values above U+10FFFF are illegal:
// strict stops before them, lenient writes U+FFFD.
ConversionResult EncodeUtf16(UTF32 ch, UTF16** target, UTF16* targetEnd, ConversionFlags flags)
{
    if (IsSurrogate(ch) || ch > UNI_MAX_LEGAL_UTF32) {
        if (flags == strictConversion)
            return sourceIllegal;
        ch = UNI_REPLACEMENT_CHAR;
    }
    int n = ch > 0xFFFF ? 2 : 1;
    // A pair needs room for both units, so it is never split across two output buffers.
    if (targetEnd - *target < n)
        return targetExhausted;
    if (n == 1) {
        *(*target)++ = static_cast<UTF16>(ch);
    } else {
        // Leaves 20 bits, ten for each unit: 0x1F600 becomes 0xF600, which gives 0x3D and 0x200,
        // so D83D DE00.
        ch -= 0x10000;
        *(*target)++ = static_cast<UTF16>((ch >> 10) + SURROGATE_HIGH_START);
        *(*target)++ = static_cast<UTF16>((ch & 0x3FF) + SURROGATE_LOW_START);
    }
    return conversionOK;
}

} // namespace

// clang-format off
const char trailingBytesForUTF8[256] = {
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,
    2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2, 3,3,3,3,3,3,3,3,4,4,4,4,5,5,5,5,
};
// clang-format on
const UTF32 offsetsFromUTF8[6] = { 0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080 };
// Indexed by sequence length, whereas offsetsFromUTF8 is indexed by the number of trailing bytes.
// Entry 1 is 0, so a one-byte character is written unchanged.
const UTF8 firstByteMark[7] = { 0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC };

// The caller must pass the length that belongs to the lead byte and make sure that many bytes can
// be read.
bool isLegalUTF8(const UTF8* source, int length)
{
    if (length < 1 || length > 4)
        return false;
    UTF8 lead = source[0];
    for (int i = length - 1; i >= 2; --i)
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    if (length >= 2) {
        UTF8 second = source[1];
        if (second < 0x80 || second > 0xBF)
            return false;
        // The lead byte narrows the second byte's range further: no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        switch (lead) {
        // E0 9F BF would give 0x7FF, which fits in two bytes.
        case 0xE0: if (second < 0xA0) return false; break;
        // ED A0 80 would give 0xD800, the first surrogate.
        case 0xED: if (second > 0x9F) return false; break;
        // F0 8F BF BF would give 0xFFFF, which fits in three bytes.
        case 0xF0: if (second < 0x90) return false; break;
        // F4 90 80 80 would give 0x110000, one above the limit.
        case 0xF4: if (second > 0x8F) return false; break;
        default: break;
        }
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false; // a trailing byte, or the lead of an overlong two-byte form
    // Lead bytes from F5 up could only start values above U+10FFFF.
    return lead <= 0xF4;
}

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    // The lead byte is read before the bounds test, so the range must not be empty.
    int length = trailingBytesForUTF8[*source] + 1;
    return length <= sourceEnd - source && isLegalUTF8(source, length);
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
    UTF8* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    bool illegal = false;
    const UTF32* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = *source;
        // In lenient mode a surrogate is encoded as three bytes, which DecodeUtf8 refuses if the
        // result is read back.
        if (flags == strictConversion && IsSurrogate(ch)) {
            result = sourceIllegal;
            break;
        }
        result = EncodeUtf8(ch, &target, targetEnd, &illegal);
        if (result != conversionOK)
            break;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    // Replaced values do not stop the loop, even in strict mode; they are reported here once all
    // input is converted. A full target takes precedence over that report. With sourceIllegal, a
    // source cursor at the end means the whole input was written, with replacements.
    return result == conversionOK && illegal ? sourceIllegal : result;
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
    UTF32* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF32* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = 0;
        int length = 0;
        // Illegal UTF-8 stops the conversion in both modes; no replacement is written for it.
        result = DecodeUtf8(source, sourceEnd, &ch, &length);
        if (result != conversionOK)
            break;
        // Tested after decoding, so bad input is reported ahead of a full target. The source has
        // not moved, and the character is decoded again on the next call.
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        if (IsSurrogate(ch)) { // not reached: isLegalUTF8 refuses encoded surrogates
            if (flags == strictConversion) {
                result = sourceIllegal;
                break;
            }
            ch = UNI_REPLACEMENT_CHAR;
        }
        *target++ = ch;
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
    UTF16* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF32* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        // Lenient replacements are not reported here, unlike in ConvertUTF32toUTF8: the result
        // stays conversionOK.
        result = EncodeUtf16(*source, &target, targetEnd, flags);
        if (result != conversionOK)
            break;
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
    UTF32* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF16* source = *sourceStart;
    UTF32* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = 0;
        int units = 0;
        // In lenient mode a lone surrogate arrives in the output as a UTF-32 value of its own.
        result = DecodeUtf16(source, sourceEnd, flags, &ch, &units);
        if (result != conversionOK)
            break;
        if (target >= targetEnd) {
            result = targetExhausted;
            break;
        }
        *target++ = ch;
        source += units;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
    UTF8* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    // EncodeUtf8 needs this flag, but it stays false here: the highest pair, DBFF DFFF, decodes to
    // exactly U+10FFFF. The result is therefore returned as it is.
    bool illegal = false;
    const UTF16* source = *sourceStart;
    UTF8* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = 0;
        int units = 0;
        result = DecodeUtf16(source, sourceEnd, flags, &ch, &units);
        if (result == conversionOK)
            result = EncodeUtf8(ch, &target, targetEnd, &illegal);
        if (result != conversionOK)
            break;
        source += units;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
    UTF16* targetEnd, ConversionFlags flags)
{
    ConversionResult result = conversionOK;
    const UTF8* source = *sourceStart;
    UTF16* target = *targetStart;
    while (source < sourceEnd) {
        UTF32 ch = 0;
        int length = 0;
        result = DecodeUtf8(source, sourceEnd, &ch, &length);
        // Legal UTF-8 holds no surrogates and nothing above U+10FFFF, so only a lack of room can
        // fail here, whatever the flags.
        if (result == conversionOK)
            result = EncodeUtf16(ch, &target, targetEnd, flags);
        if (result != conversionOK)
            break;
        // With one free unit, F0 9F 98 80 needs two, so the loop stops with the source still on
        // F0.
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}
