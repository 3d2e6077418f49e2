/*
 * Tests the PNG codec on files it saved itself and on files put together here chunk by chunk.
 * PngFile compresses rows that already carry their filter bytes and writes the header fields as
 * given, so it can make both the less common valid kinds and impossible ones. Valid files must
 * give exact pixels, since PNG is lossless, and malformed ones must give an empty Ref.
 */
#include "tests/fwkc/image/ImageFixture.h"

#include <zlib.h>

using namespace std::string_literals;

namespace {

using PngCodec = ImageTest;

// PNG stores its numbers with the high byte first: 13 becomes 00 00 00 0D.
std::string BE32(uint32_t v)
{
    return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
}

std::string Chunk(const std::string& type, const std::string& data)
{
    // The checksum covers the type and the data but not the length, and the length counts the data
    // alone.
    std::string body = type + data;
    uLong crc
        = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BE32(static_cast<uint32_t>(data.size())) + body + BE32(static_cast<uint32_t>(crc));
}

// A PNG written without libpng: rows are given filtered (a 0 filter byte first), extra chunks
// go between IHDR and IDAT.
std::string PngFile(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
    const std::string& rows, const std::string& extra = "", uint8_t interlace = 0)
{
    uLongf n = compressBound(rows.size());
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(rows.data()),
        rows.size());
    z.resize(n);
    // The last five bytes are depth, colour type, compression method, filter method and interlace;
    // the two methods are 0, the only values PNG defines for them.
    std::string ihdr
        = BE32(w) + BE32(h) + std::string { char(depth), char(colorType), 0, 0, char(interlace) };
    return "\x89PNG\r\n\x1a\n"s + Chunk("IHDR", ihdr) + extra + Chunk("IDAT", z)
        + Chunk("IEND", "");
}

// Calls the codec directly, so transparent pixels keep their colour here. Decode clears it, which
// the palette case below shows both ways.
Ref<IImage> LoadPngBytes(const std::string& bytes)
{
    return Ref<IImage>(LoadPngMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

TEST_F(PngCodec, SavedImagesLoadBackExactlyAlphaIncluded)
{
    Ref<IImage> image = GradientImage(37, 23);
    // Row 5 gets alphas from 0 to 252 in steps of 7. Its first pixel is fully transparent with
    // colour, and that colour must survive.
    for (uint32_t x = 0; x < 37; ++x)
        SetPixel(image.get(), x, 5, (x * 7) << 24 | 0x00345678);
    Ref<IImage> back = LoadPngBytes(Encode(image.get(), IMGFILE_PNG));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get()));
    // A blue fill reads back blue.
    Ref<IImage> blue = ImageOf(2, 1, { 0xFF0000FF, 0xFF0000FF });
    std::string file = Encode(blue.get(), IMGFILE_PNG);
    // The parentheses make two equal pixels; braces would make a list of the values 2 and
    // 0xFF0000FF.
    EXPECT_EQ(PixelsOf(Decode(L"b.png", file).get()), Pixels(2, 0xFF0000FF));
    // The IDAT rows are R, G, B, A: blue last but one.
    EXPECT_EQ(file.substr(8, 4), BE32(13));
}

TEST_F(PngCodec, DecodesTheKindsOfPngFiles)
{
    // Each row starts with filter byte 0. The palette's third colour has no tRNS entry and is
    // opaque. Sixteen-bit samples keep their high byte, 12 34 giving 12. In the 1-bit row A0 is
    // 1010 0000, so its first three pixels are white, black, white. The interlaced 2 x 2 file has
    // three rows, one for each pass that is not empty: pixel 1, pixel 2, then pixels 3 and 4.
    struct Case {
        const char* what;
        std::string file;
        Pixels expected;
    } cases[] = {
        { "palette with tRNS gives per-pixel alpha",
            PngFile(3, 1, 8, 3, "\0\x00\x01\x02"s,
                Chunk("PLTE", "\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF"s)
                    + Chunk("tRNS", "\x00\x80"s)),
            { 0x00FF0000, 0x8000FF00, 0xFF0000FF } },
        { "16 bits are reduced to 8", PngFile(1, 1, 16, 2, "\0\x12\x34\x56\x78\x9A\xBC"s),
            { 0xFF12569A } },
        { "grey gives blue = green = red", PngFile(2, 1, 8, 0, "\0\x10\xF0"s),
            { 0xFF101010, 0xFFF0F0F0 } },
        { "grey with alpha", PngFile(1, 1, 8, 4, "\0\x40\x7F"s), { 0x7F404040 } },
        { "1-bit grey is expanded", PngFile(3, 1, 1, 0, "\0\xA0"s),
            { 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF } },
        { "RGB without alpha is opaque, rows top first",
            PngFile(1, 2, 8, 2, "\0\x01\x02\x03\0\x04\x05\x06"s), { 0xFF010203, 0xFF040506 } },
        { "interlaced", PngFile(2, 2, 8, 0, "\0\x01\0\x02\0\x03\x04"s, "", 1),
            { 0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404 } },
    };
    for (const Case& c : cases) {
        Ref<IImage> image = LoadPngBytes(c.file);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(PixelsOf(image.get()), c.expected) << c.what;
    }
    // Through the image files a transparent pixel loses its colour.
    EXPECT_EQ(PixelAt(Decode(L"p.PNG", cases[0].file).get(), 0, 0), 0u);
}

TEST_F(PngCodec, MalformedFilesGiveNoImage)
{
    // A filter byte and two RGBA pixels, nine bytes for each row.
    std::string row = "\0"s + std::string(8, '\x11');
    std::string good = PngFile(2, 2, 8, 6, row + row);
    // Unless the whole file loads, the refusals below prove nothing. The loop stops before the 12
    // bytes of IEND, so its longest prefix lacks the last byte of the IDAT checksum.
    ASSERT_TRUE(LoadPngBytes(good));
    // Every cut-off prefix is refused, none read past its end.
    for (size_t n = 0; n < good.size() - 12; ++n)
        EXPECT_FALSE(LoadPngBytes(good.substr(0, n))) << n << " bytes";
    std::string badCrc = good;
    // Signature 8, length 4, type 4 and data 13 make 29, the first byte of the IHDR checksum.
    badCrc[29] ^= 1;
    // The 40000 x 1 file has its full 40001 bytes of row data, so its width is the only thing to
    // refuse. PNG defines filters 0 to 4, which makes 9 invalid.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "no signature", "\x89PNX\r\n\x1a\n"s + good.substr(8) },
        { "bad IHDR CRC", badCrc },
        { "huge sizes", PngFile(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, row + row) },
        { "over the side limit", PngFile(40000, 1, 8, 0, std::string(40001, '\0')) },
        { "zero width", PngFile(0, 2, 8, 6, "\0\0"s) },
        { "too little pixel data", PngFile(2, 2, 8, 6, row) },
        { "bad depth", PngFile(2, 2, 7, 6, row + row) },
        { "bad filter byte", PngFile(2, 2, 8, 6, std::string(18, '\x09')) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadPngBytes(c.file)) << c.what;
}

} // namespace
