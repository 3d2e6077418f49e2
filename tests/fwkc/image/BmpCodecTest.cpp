/*
 * Checks the bitmap reader and writer from both ends. For writing, small images are encoded and
 * compared with an expected byte string; for reading, BmpFile builds a file in memory, sound or
 * deliberately wrong, and Load hands it to LoadBmpMem. Decoded images are compared as lists of
 * 0xAARRGGBB values with the top row first, although the files usually store the bottom row first.
 * Unreadable input must come back as an empty Ref, not as a partly filled image.
 */
#include "tests/fwkc/image/ImageFixture.h"

using namespace std::string_literals;

namespace {

using BmpCodec = ImageTest;

// A bitmap file: file header, a 40-byte (or larger) info header, the palette, then the bits.
std::string BmpFile(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
    const std::vector<uint32_t>& palette, const std::string& data, uint32_t colorsUsed = 0)
{
    // The bits start right after the palette: two entries give 14 + 40 + 8 = 62. The offset counts
    // the entries really written, while colorsUsed is passed separately, so a case can declare a
    // palette that is not there.
    uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::string s
        = "BM" + LE32(offset + static_cast<uint32_t>(data.size())) + LE32(0) + LE32(offset);
    // The cast keeps the bit pattern of a negative height: -2 is written as 0xFFFFFFFE, which
    // marks top-down rows. The image size field after the compression stays 0, even for RLE data.
    s += LE32(40) + LE32(static_cast<uint32_t>(width)) + LE32(static_cast<uint32_t>(height))
        + LE16(1) + LE16(bits) + LE32(compression) + LE32(0) + LE32(0) + LE32(0) + LE32(colorsUsed)
        + LE32(0);
    for (uint32_t c : palette)
        s += LE32(c);
    return s + data;
}

Ref<IImage> Load(const std::string& bytes)
{
    // Calls the BMP reader directly, with no file name involved. A refused file gives an empty
    // Ref, which the tests check as a boolean.
    return Ref<IImage>(LoadBmpMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

TEST_F(BmpCodec, HeadersOfTinyImagesAreByteExact)
{
    Ref<IImage> image = ImageOf(2, 2, { 0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10 });
    // The total is 54 header bytes plus 4 pixels of 4 bytes, 70. The 24 zero bytes are the six
    // 32-bit fields from compression to the count of important colours.
    std::string expected = "BM" + LE32(70) + LE32(0) + LE32(54) + LE32(40) + LE32(2) + LE32(2)
        + LE16(1) + LE16(32)
        + std::string(24, '\0')
        // bottom row first, each pixel's bytes B, G, R, A
        + "\x0C\x0B\x0A\x09\x10\x0F\x0E\x0D" + "\x04\x03\x02\x01\x08\x07\x06\x05";
    EXPECT_EQ(Encode(image.get(), IMGFILE_BMP), expected);

    Ref<IImage> wide = ImageOf(2, 1, { 0xFF0000FF, 0x00FFFFFF });
    void* block = nullptr;
    // With true as the last argument the 14-byte file header is left out: 40 header bytes plus 2
    // pixels of 4 bytes make 48. The block belongs to the caller, who releases it with SysMemFree.
    unsigned int n = SaveBmpMem(wide.get(), &block, true);
    ASSERT_EQ(n, 48u);
    EXPECT_EQ(std::string(static_cast<char*>(block), n),
        LE32(40) + LE32(2) + LE32(1) + LE16(1) + LE16(32) + std::string(24, '\0')
            + std::string("\xFF\0\0\xFF\xFF\xFF\xFF\0", 8));
    SysMemFree(block);
}

TEST_F(BmpCodec, ThirtyTwoBitFilesRoundTripExactlyWithAlpha)
{
    // The first pixel has alpha 0 but a colour, so the comparison would fail if the direct path
    // cleared transparent pixels or forced them opaque.
    Ref<IImage> image
        = ImageOf(3, 2, { 0x00123456, 0x80FFFFFF, 0xFF000000, 0x01020304, 0xFE0000FF, 0 });
    Ref<IImage> back = Load(Encode(image.get(), IMGFILE_BMP));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get()));
    // Through the image files a transparent pixel loses its colour.
    Ref<IImage> viaFiles = Decode(L"x.bmp", Encode(image.get(), IMGFILE_BMP));
    EXPECT_EQ(PixelAt(viaFiles.get(), 0, 0), 0u);
}

TEST_F(BmpCodec, DecodesEachDepthItReads)
{
    // Expected pixels are listed top row first, so the first row of a bottom-up file's data
    // appears last. The s suffix on the data keeps embedded zero bytes, which would otherwise end
    // the string. In the literal-run case, indices 1, 0, 1 fill x 0 to 2 of the bottom row, the
    // jump (0, 1) leads to x 3 of the top row, and one pixel of colour 1 lands there. Pixels that
    // RLE skips are opaque black, not palette entry 0.
    struct Case {
        const char* what;
        std::string file;
        uint32_t width;
        Pixels expected;
    } cases[] = {
        { "24 bits, rows padded to 4 bytes",
            BmpFile(3, 1, 24, 0, {}, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0"s), 3,
            { 0xFF030201, 0xFF060504, 0xFF090807 } },
        { "8 bits with a two-entry palette right after the header",
            BmpFile(2, 1, 8, 0, { 0x00112233, 0x00445566 }, "\x01\x00\0\0"s, 2), 2,
            { 0xFF445566, 0xFF112233 } },
        { "8 bits, an index past the palette stays black",
            BmpFile(2, 1, 8, 0, { 0x00112233 }, "\x00\x07\0\0"s, 1), 2,
            { 0xFF112233, 0xFF000000 } },
        { "4 bits use the file's own palette, high nibble first",
            BmpFile(3, 2, 4, 0, { 0x000000AA, 0x0000BB00, 0x00CC0000 },
                "\x01\x20\0\0"s
                "\x21\x00\0\0"s,
                3),
            3, { 0xFFCC0000, 0xFF00BB00, 0xFF0000AA, 0xFF0000AA, 0xFF00BB00, 0xFFCC0000 } },
        { "top-down rows (negative height)",
            BmpFile(1, -2, 24, 0, {}, "\x01\x01\x01\0\x02\x02\x02\0"s), 1,
            { 0xFF010101, 0xFF020202 } },
        { "RLE8: a run of 3 of colour 5, end of line, end of bitmap",
            BmpFile(4, 2, 8, 1, { 0, 0, 0, 0, 0, 0x00ABCDEF }, "\x03\x05\x00\x00\x00\x01"s, 6), 4,
            { 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFABCDEF, 0xFFABCDEF, 0xFFABCDEF,
                0xFF000000 } },
        { "RLE8: a literal run of 3 with its padding byte, a jump up one row, a run of 1",
            BmpFile(4, 2, 8, 1, { 0x000000AA, 0x0000BB00 },
                "\x00\x03\x01\x00\x01\x00\x00\x02\x00\x01\x01\x01\x00\x01"s, 2),
            4,
            { 0xFF000000, 0xFF000000, 0xFF000000, 0xFF00BB00, 0xFF00BB00, 0xFF0000AA, 0xFF00BB00,
                0xFF000000 } },
        { "RLE8: runs past the row's end (as some encoders pad them) are cut there",
            BmpFile(2, 2, 8, 1, { 0x00000011, 0x00000022 },
                "\x08\x00\x00\x00\x00\x03\x01\x01\x01\x00\x00\x01"s, 2),
            2, { 0xFF000022, 0xFF000022, 0xFF000011, 0xFF000011 } },
        { "1 bit is not decoded: opaque black of the declared size",
            BmpFile(3, 1, 1, 0, { 0x00FFFFFF, 0 }, "\xE0\0\0\0"s), 3, Pixels(3, 0xFF000000) },
    };
    for (const Case& c : cases) {
        Ref<IImage> image = Load(c.file);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(Info(image.get())->width, c.width) << c.what;
        EXPECT_EQ(PixelsOf(image.get()), c.expected) << c.what;
    }
}

TEST_F(BmpCodec, MalformedFilesGiveNoImage)
{
    // Each row is 6 bytes padded to 8, so two rows take 16 and the file 70. It must load
    // unpatched, otherwise the refusals below would prove nothing about the patches.
    std::string good = BmpFile(2, 2, 24, 0, {}, std::string(16, '\x7F'));
    ASSERT_TRUE(Load(good));
    auto with = [&](size_t at, const std::string& bytes) { return Patched(good, at, bytes); };
    // Patches hit the bits offset at 10, the info header size at 14, the width at 18 and the
    // height at 22. The most negative height has no positive counterpart in 32 bits. The 1-bit
    // case needs 5000 rows of 4 bytes but holds 4 bytes. The last RLE case does reach the top row,
    // after three ends of lines, yet is refused because no pixel was ever written.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "empty", "" },
        { "no magic", with(0, "MB") },
        { "truncated file header", good.substr(0, 10) },
        { "truncated info header", good.substr(0, 40) },
        { "truncated bits", good.substr(0, good.size() - 1) },
        { "bits offset before the info header", with(10, LE32(3)) },
        { "bits offset past the end", with(10, LE32(0xFFFFFFF0)) },
        { "huge width", with(18, LE32(0x7FFFFFFF)) },
        { "huge height", with(22, LE32(0x40000000)) },
        { "most negative height", with(22, LE32(0x80000000)) },
        { "negative width", with(18, LE32(0xFFFFFFFE)) },
        { "info header size past the end", with(14, LE32(4000)) },
        { "palette running into the bits", BmpFile(2, 1, 8, 0, {}, "\0\0\0\0"s, 256) },
        { "1 bit claiming more rows than it holds",
            BmpFile(3, 5000, 1, 0, { 0, 0 }, "\xE0\0\0\0"s) },
        { "depth 0", BmpFile(3, 1, 0, 0, {}, "\xE0\0\0\0"s) },
        { "RLE literal past the data", BmpFile(8, 1, 8, 1, { 0 }, "\x00\x06\x00\x00"s, 1) },
        { "RLE jump out of the image", BmpFile(2, 2, 8, 1, { 0 }, "\x00\x02\x00\x05\x00\x01"s, 1) },
        { "RLE without its end", BmpFile(2, 1, 8, 1, { 0 }, "\x01\x00"s, 1) },
        { "RLE top-down", BmpFile(2, -1, 8, 1, { 0 }, "\x00\x01"s, 1) },
        { "RLE ending below the top row", BmpFile(2, 3, 8, 1, { 0 }, "\x02\x00\x00\x00\x00\x01"s, 1) },
        { "RLE rows of nothing but ends of lines",
            BmpFile(30000, 4, 8, 1, { 0 }, "\x00\x00\x00\x00\x00\x00\x00\x01"s, 1) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Load(c.file)) << c.what;
}

} // namespace
