/*
 * Tests the TIFF codec with a round trip of its own files and with small uncompressed files laid
 * out by hand. RgbTiff puts header, directory and samples at fixed places but writes sizes and
 * directory offset as given, so a test can make them disagree with the data. LoadTiffBytes passes
 * the result to the codec, and a refusal shows as an empty Ref.
 */
#include "tests/fwkc/image/ImageFixture.h"

using namespace std::string_literals;

namespace {

using TiffCodec = ImageTest;

Ref<IImage> LoadTiffBytes(const std::string& bytes)
{
    return Ref<IImage>(LoadTiffMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// A little-endian baseline TIFF: one strip of 8-bit RGB samples, no compression.
std::string RgbTiff(uint32_t w, uint32_t h, const std::string& samples, uint32_t ifdOffset = 8)
{
    // Each entry takes 12 bytes. Written little-endian, a small 16-bit value lands in the first
    // two bytes of the value field, where readers look for it.
    auto entry = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        return LE16(tag) + LE16(type) + LE32(count) + LE32(value);
    };
    // Header 8, entry count 2, nine entries 108, next-directory offset 4 and three 16-bit sample
    // depths 6: the samples start at 128 and the depths at 122. Adding an entry means changing
    // both nines, and the tags must stay in ascending order.
    uint32_t dataAt = 8 + 2 + 9 * 12 + 4 + 6;
    std::string ifd = LE16(9) + entry(256, 4, 1, w) + entry(257, 4, 1, h)
        + entry(258, 3, 3, dataAt - 6) + entry(259, 3, 1, 1) + entry(262, 3, 1, 2)
        + entry(273, 4, 1, dataAt) + entry(277, 3, 1, 3) + entry(278, 4, 1, h)
        + entry(279, 4, 1, static_cast<uint32_t>(samples.size())) + LE32(0);
    return "II*\0"s + LE32(ifdOffset) + ifd + LE16(8) + LE16(8) + LE16(8) + samples;
}

TEST_F(TiffCodec, SavedImagesLoadBackExactlyAndTheSourceStaysUnchanged)
{
    Ref<IImage> image = GradientImage(31, 17);
    // Alphas from 0 to 240 in row 3; the first pixel is transparent with colour, which must come
    // back unchanged.
    for (uint32_t x = 0; x < 31; ++x)
        SetPixel(image.get(), x, 3, (x * 8) << 24 | 0x00A0B0C0);
    // Copied before saving, so that an encoder which altered its source would be caught.
    Pixels before = PixelsOf(image.get());
    std::string file = Encode(image.get(), IMGFILE_TIFF);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(0, 4), "II*\0"s);
    EXPECT_EQ(PixelsOf(image.get()), before);
    Ref<IImage> back = LoadTiffBytes(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), before);
}

TEST_F(TiffCodec, ReadsAPlainRgbFileTopRowFirst)
{
    Ref<IImage> image = LoadTiffBytes(RgbTiff(2, 2, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"s));
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelsOf(image.get()), (Pixels { 0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C }));
}

TEST_F(TiffCodec, MalformedFilesGiveNoImage)
{
    std::string samples(12, '\x40');
    std::string good = RgbTiff(2, 2, samples);
    ASSERT_TRUE(LoadTiffBytes(good));
    std::string saved = Encode(GradientImage(16, 16).get(), IMGFILE_TIFF);
    // Another directory offset changes only the pointer, since the directory itself stays at 8.
    // Cutting 6 bytes removes the second of two rows.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "empty", "" },
        { "not a TIFF", "PK\x03\x04"s + std::string(60, '\0') },
        { "truncated header", good.substr(0, 6) },
        { "directory past the end", RgbTiff(2, 2, samples, 0xFFFFFF00) },
        { "strip past the end", good.substr(0, good.size() - 6) },
        { "huge sizes", RgbTiff(0x7FFFFFFF, 0x7FFFFFFF, samples) },
        { "over the side limit", RgbTiff(40000, 1, samples) },
        { "zero width", RgbTiff(0, 2, samples) },
        { "truncated LZW strip", saved.substr(0, saved.size() / 3) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadTiffBytes(c.file)) << c.what;
}

} // namespace
