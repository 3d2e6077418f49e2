// The UTF-32/16/8 conversions over raw buffers: what each writes, where it leaves both cursors
// and the result code it answers.

#include "fwkc/text/ConvertUTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The room is the number of bytes offered to the target, and consumed is how many source units the
// cursor has passed when the call returns, so a failed call shows where it stopped.
struct Utf32To8Case {
    const char* name;
    std::vector<UTF32> source;
    size_t room;
    ConversionFlags flags;
    ConversionResult result;
    std::string written;
    size_t consumed;
};

TEST(ConvertUTFTest, Utf32ToUtf8)
{
    // In the third row 'a' takes one of three bytes and U+20AC needs three, so nothing of it is
    // written and its unit stays unread. In the last row the result reports the bad value although
    // both units are consumed.
    const Utf32To8Case cases[] = {
        { "ascii and two-byte", { 'a', 0xE9 }, 8, lenientConversion, conversionOK, "a\xC3\xA9", 2 },
        { "four-byte", { 0x10000 }, 4, lenientConversion, conversionOK, "\xF0\x90\x80\x80", 1 },
        { "stops before what does not fit", { 'a', 0x20AC }, 3, lenientConversion, targetExhausted, "a", 1 },
        { "lenient writes a surrogate", { 0xD800 }, 4, lenientConversion, conversionOK, "\xED\xA0\x80", 1 },
        { "strict stops at a surrogate", { 'a', 0xD800 }, 8, strictConversion, sourceIllegal, "a", 1 },
        { "above U+10FFFF: U+FFFD, goes on", { 0x110000, 'b' }, 8, lenientConversion, sourceIllegal,
            "\xEF\xBF\xBD" "b", 2 },
    };
    for (const Utf32To8Case& c : cases) {
        std::string out(c.room, '\0');
        const UTF32* src = c.source.data();
        auto* dst = reinterpret_cast<UTF8*>(out.data());
        // Both end pointers are worked out from the cursors before the call starts moving them.
        ConversionResult r
            = ConvertUTF32toUTF8(&src, src + c.source.size(), &dst, dst + c.room, c.flags);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(out.substr(0, dst - reinterpret_cast<UTF8*>(out.data())), c.written) << c.name;
        EXPECT_EQ(static_cast<size_t>(src - c.source.data()), c.consumed) << c.name;
    }
}

struct Utf8To32Case {
    const char* name;
    std::string source;
    size_t room;
    ConversionResult result;
    std::vector<UTF32> written;
    size_t consumed;
};

TEST(ConvertUTFTest, Utf8ToUtf32)
{
    // On a failure the cursor stays on the first byte of the bad or cut-off sequence, so "a\xC3"
    // consumes 1. C0 AF would be '/' in two bytes, ED A0 80 is U+D800 and F4 90 80 80 is 0x110000.
    const Utf8To32Case cases[] = {
        { "whole", "a\xC3\xA9\xE2\x82\xAC", 8, conversionOK, { 'a', 0xE9, 0x20AC }, 6 },
        { "cut-off sequence", "a\xC3", 8, sourceExhausted, { 'a' }, 1 },
        // FF announces five more bytes: with fewer left the source counts as cut off.
        { "stray byte near the end", "a\xFF" "b", 8, sourceExhausted, { 'a' }, 1 },
        { "stray byte", "a\xFF" "bcdefg", 8, sourceIllegal, { 'a' }, 1 },
        { "encoded surrogate", "\xED\xA0\x80", 8, sourceIllegal, {}, 0 },
        { "overlong", "\xC0\xAF", 8, sourceIllegal, {}, 0 },
        { "above U+10FFFF", "\xF4\x90\x80\x80", 8, sourceIllegal, {}, 0 },
        { "target full", "ab", 1, targetExhausted, { 'a' }, 1 },
    };
    for (const Utf8To32Case& c : cases) {
        std::vector<UTF32> out(c.room);
        auto* src = reinterpret_cast<const UTF8*>(c.source.data());
        UTF32* dst = out.data();
        ConversionResult r
            = ConvertUTF8toUTF32(&src, src + c.source.size(), &dst, dst + c.room, lenientConversion);
        EXPECT_EQ(r, c.result) << c.name;
        // Only what lies before the target cursor is compared, as the rest of the buffer is just
        // its zero fill.
        EXPECT_EQ(std::vector<UTF32>(out.data(), dst), c.written) << c.name;
        EXPECT_EQ(static_cast<size_t>(src - reinterpret_cast<const UTF8*>(c.source.data())), c.consumed)
            << c.name;
    }
}

TEST(ConvertUTFTest, Utf16Pairs)
{
    // U+1F600 and back through each pair of forms.
    const UTF32 wide[] = { 'x', 0x1F600 };
    UTF16 units[4];
    const UTF32* s32 = wide;
    UTF16* t16 = units;
    // 'x' takes one unit and U+1F600 two, so the source must be handed on as three units below.
    EXPECT_EQ(ConvertUTF32toUTF16(&s32, wide + 2, &t16, units + 4, strictConversion), conversionOK);
    ASSERT_EQ(t16 - units, 3);
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(units[2], 0xDE00);

    UTF8 bytes[8];
    const UTF16* s16 = units;
    UTF8* t8 = bytes;
    EXPECT_EQ(ConvertUTF16toUTF8(&s16, units + 3, &t8, bytes + 8, strictConversion), conversionOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), t8 - bytes), "x\xF0\x9F\x98\x80");

    UTF16 again[4];
    const UTF8* s8 = bytes;
    UTF16* back = again;
    // The previous call left t8 behind the last byte written, which makes it the end of the source
    // here.
    EXPECT_EQ(ConvertUTF8toUTF16(&s8, t8, &back, again + 2, strictConversion), targetExhausted);
    EXPECT_EQ(back - again, 1); // the pair does not fit in the one unit left

    UTF32 out[4];
    s16 = units;
    UTF32* t32 = out;
    // The end at units + 2 falls between the two halves of the pair. That counts as an incomplete
    // source, not an illegal one.
    EXPECT_EQ(ConvertUTF16toUTF32(&s16, units + 2, &t32, out + 4, strictConversion), sourceExhausted);
    EXPECT_EQ(t32 - out, 1); // the high surrogate at the end waits for its pair

    const UTF16 lone[] = { 0xDC00, 'a' };
    // Both cursors were moved by the call before and must be set again for each conversion.
    s16 = lone;
    t32 = out;
    EXPECT_EQ(ConvertUTF16toUTF32(&s16, lone + 2, &t32, out + 4, strictConversion), sourceIllegal);
    s16 = lone;
    t32 = out;
    // A low surrogate without its partner stops the strict conversion, but the lenient one copies
    // it as it is, giving two values.
    EXPECT_EQ(ConvertUTF16toUTF32(&s16, lone + 2, &t32, out + 4, lenientConversion), conversionOK);
    EXPECT_EQ(t32 - out, 2);

    const UTF32 surrogate[] = { 0xDFFF };
    s32 = surrogate;
    t16 = units;
    // Towards UTF-16 even the lenient conversion replaces a surrogate by U+FFFD, whereas towards
    // UTF-8 it writes the surrogate out.
    EXPECT_EQ(ConvertUTF32toUTF16(&s32, surrogate + 1, &t16, units + 4, lenientConversion), conversionOK);
    EXPECT_EQ(units[0], UNI_REPLACEMENT_CHAR);
}

TEST(ConvertUTFTest, LegalSequences)
{
    struct Case {
        std::string bytes;
        bool legal;
    };
    // The legal rows sit on limits: C2 80 is U+0080, E0 A0 80 is U+0800 and F4 8F BF BF is
    // U+10FFFF. C1 BF and E0 9F BF are longer than their values 0x7F and 0x7FF need.
    const Case cases[] = {
        { "a", true }, { "\xC2\x80", true }, { "\xE0\xA0\x80", true }, { "\xF4\x8F\xBF\xBF", true },
        { "\x80", false }, { "\xC1\xBF", false }, { "\xE0\x9F\xBF", false }, { "\xED\xA0\x80", false },
        { "\xF4\x90\x80\x80", false }, { "\xF8\x88\x80\x80\x80", false }, { "\xE2\x82", false },
        { "\xED\x05\xA0", false }, { "\xF4\x05\x80\x80", false }, // a second byte that is no trailing byte
    };
    for (const Case& c : cases) {
        auto* p = reinterpret_cast<const UTF8*>(c.bytes.data());
        EXPECT_EQ(isLegalUTF8Sequence(p, p + c.bytes.size()), c.legal) << testing::PrintToString(c.bytes);
    }
    // This table is indexed by the lead byte and the next one by the length of the whole sequence,
    // so 3 here means a sequence of four.
    EXPECT_EQ(trailingBytesForUTF8[0xF0], 3);
    EXPECT_EQ(firstByteMark[3], 0xE0);
    // What the marker bits of a two-byte sequence add up to when the bytes are shifted together:
    // (0xC0 << 6) + 0x80 = 0x3080.
    EXPECT_EQ(offsetsFromUTF8[1], 0x3080u);
}

} // namespace
