/*
 * Checks the icon codec in both directions. For loading, IcoFile turns IcoEntry descriptions into
 * file bytes, which LoadIcoBytes hands to the decoder; a test then looks at the chosen size, the
 * pixels or the refusal. For saving, images go through Encode or SaveIcoMem and the bytes are
 * compared or decoded again. Pixel lists have the top row first, whereas the colour and mask rows
 * in a file run from the bottom up, so the two appear in opposite order.
 */
#include "tests/fwkc/image/ImageFixture.h"

using namespace std::string_literals;

namespace {

using IcoCodec = ImageTest;

// One directory entry and its data: the info header, palette, colour rows and mask rows.
struct IcoEntry {
    uint8_t width, height, colorCount;
    // The depth is stored twice, in the directory and in the info header. Separate fields let a
    // test make them disagree, as the 16-bit case among the malformed files does.
    uint16_t dirBits;
    uint16_t infoBits;
    std::vector<uint32_t> palette;
    // Raw rows as stored: bottom row first, each already padded to a multiple of 4 bytes. IcoFile
    // adds no padding. The mask has one bit per pixel and may be empty.
    std::string colors;
    std::string mask;
    // Changes only the size field; IcoFile still writes a 40-byte header.
    uint32_t infoSize = 40;
};

std::string IcoFile(const std::vector<IcoEntry>& entries)
{
    std::string head = LE16(0) + LE16(1) + LE16(static_cast<uint16_t>(entries.size()));
    std::string body;
    // The bitmaps follow the 6-byte header and the 16-byte directory entries, so a single entry's
    // data starts at 22 and the first of two at 38. The body's length before each append gives the
    // distance of the next bitmap from there.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (const IcoEntry& e : entries) {
        // The height field counts the colour rows and the mask rows together, hence the doubling.
        // The 16 zero bytes cover compression, image size and the two resolutions.
        std::string data = LE32(e.infoSize) + LE32(e.width) + LE32(2u * e.height) + LE16(1)
            + LE16(e.infoBits) + std::string(16, '\0')
            + LE32(static_cast<uint32_t>(e.palette.size())) + LE32(0);
        for (uint32_t c : e.palette)
            data += LE32(c);
        data += e.colors + e.mask;
        head += std::string { char(e.width), char(e.height), char(e.colorCount), 0 } + LE16(1)
            + LE16(e.dirBits) + LE32(static_cast<uint32_t>(data.size()))
            + LE32(offset + static_cast<uint32_t>(body.size()));
        body += data;
    }
    return head + body;
}

// A w x h 32-bit entry whose every pixel is value.
IcoEntry Entry32(uint8_t w, uint8_t h, uint32_t value)
{
    std::string colors;
    for (int i = 0; i < w * h; ++i)
        colors += LE32(value);
    return { w, h, 0, 32, 32, {}, colors, "" };
}

// A w x h 8-bit entry of palette index 0.
IcoEntry Entry8(uint8_t w, uint8_t h, uint32_t value)
{
    // Both row lengths round up to 4 bytes: a width of 48 gives 48 colour bytes and 8 mask bytes.
    // The zero mask makes the pixels opaque.
    uint32_t row = (w + 3u) / 4 * 4;
    uint32_t maskRow = (w + 31u) / 32 * 4;
    return { w, h, 0, 8, 8, { value }, std::string(row * h, '\0'), std::string(maskRow * h, '\0') };
}

Ref<IImage> LoadIcoBytes(const std::string& bytes)
{
    return Ref<IImage>(LoadIcoMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

TEST_F(IcoCodec, HeadersOfTinyImagesAreByteExact)
{
    Ref<IImage> image = ImageOf(2, 1, { 0xFF0000FF, 0x00FFFFFF });
    std::string expected = LE16(0) + LE16(1)
        + LE16(1)
        // directory: 2 x 1, 2 colours, planes 0, 1 bit, 56 bytes at 22
        + "\x02\x01\x02\x00"s + LE16(0) + LE16(1) + LE32(56)
        + LE32(22)
        // info header with the doubled height, then the palette in byte order of B, G, R, A
        + LE32(40) + LE32(2) + LE32(2) + LE16(1) + LE16(1) + std::string(16, '\0') + LE32(2)
        + LE32(2) + LE32(0xFF0000FF) + LE32(0x00FFFFFF) + "\x40\0\0\0"s // indices 0, 1
        + "\x40\0\0\0"s; // the second pixel is transparent
    EXPECT_EQ(Encode(image.get(), IMGFILE_ICO), expected);

    // The first and last pixels share a value, so the palette has three entries in order of first
    // use, and only those three are written, not sixteen. The 68 bytes in the directory are the 90
    // of the file less 22.
    Ref<IImage> square = ImageOf(2, 2, { 0xFF000000, 0xFF000001, 0xFF000002, 0xFF000000 });
    std::string file = Encode(square.get(), IMGFILE_ICO);
    // Three values: 4 bits, rows of 4 bytes; 62 + 12 + 8 + 8 bytes.
    ASSERT_EQ(file.size(), 90u);
    EXPECT_EQ(file.substr(6, 16), "\x02\x02\x03\x00"s + LE16(0) + LE16(4) + LE32(68) + LE32(22));
    EXPECT_EQ(file.substr(30, 4), LE32(4)) << "height field 2 x 2";
    EXPECT_EQ(file.substr(74, 8), "\x20\0\0\0\x01\0\0\0"s) << "bottom row 2, 0; top row 0, 1";
}

TEST_F(IcoCodec, SavedIconsLoadBackWithAlphaReducedToOpaqueOrClear)
{
    // The counts sit on the edges of the depths: 2 still fits 1 bit, 16 fits 4 bits, and 17
    // already needs 8.
    for (uint32_t colours : { 2u, 16u, 17u, 256u }) {
        Ref<IImage> image(MakeImage(16, 16));
        Pixels expected;
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i % colours;
            uint32_t value = ((c % 3 == 0          ? 0x00u
                                      : c % 3 == 1 ? 0x80u
                                                   : 0xFFu)
                                 << 24)
                | (c * 0x010305);
            SetPixel(image.get(), i % 16, i / 16, value);
            // A clear pixel keeps the colour beneath it; other alphas become 0xFF. For c = 4 the
            // value 0x80040C14 must come back as 0xFF040C14.
            expected.push_back((value >> 24) == 0 ? value : value | 0xFF000000);
        }
        std::string file = Encode(image.get(), IMGFILE_ICO);
        uint16_t bits = static_cast<uint16_t>(uint8_t(file[12]) | (uint8_t(file[13]) << 8));
        EXPECT_EQ(bits, colours <= 2 ? 1 : colours <= 16 ? 4 : 8) << colours;
        Ref<IImage> back = Decode(L"a.ico", file);
        ASSERT_TRUE(back) << colours;
        EXPECT_EQ(PixelsOf(back.get()), expected) << colours << " colours";
    }
}

TEST_F(IcoCodec, ImagesTheFormatCannotHoldAreRefused)
{
    Ref<IImage> wide(MakeImage(256, 1));
    Ref<IImage> empty(MakeImage(0, 0));
    // 17 x 17 gives 289 different colours, more than an 8-bit palette can index. The first image
    // fails by its width, as 256 does not fit the directory's byte.
    Ref<IImage> colourful(MakeImage(17, 17));
    for (uint32_t i = 0; i < 289; ++i)
        SetPixel(colourful.get(), i % 17, i / 17, 0xFF000000 | i);
    for (IImage* image : { wide.get(), empty.get(), colourful.get() }) {
        // A marker that is never dereferenced: a refused save must leave the caller's pointer as
        // it was.
        void* out = reinterpret_cast<void*>(0x3);
        EXPECT_EQ(SaveIcoMem(image, &out), 0u);
        EXPECT_EQ(out, reinterpret_cast<void*>(0x3));
    }
}

TEST_F(IcoCodec, TheDirectoryPrefersSixteenWideThenDeeper)
{
    // Order matters as well as size: a later 16-wide entry replaces a deeper one, yet in the last
    // case a later, deeper entry replaces a 16-wide one.
    struct Case {
        const char* what;
        std::vector<IcoEntry> entries;
        uint32_t width;
    } cases[] = {
        { "32x32x32 then 16x16x8: the 16-wide", { Entry32(32, 32, 1), Entry8(16, 16, 2) }, 16 },
        { "16x16x32 then 32x32x8: the 16-wide stays", { Entry32(16, 16, 1), Entry8(32, 32, 2) },
            16 },
        { "16x16x4, 32x32x32, 48x48x8: the deeper 32x32",
            { { 16, 16, 16, 4, 4, std::vector<uint32_t>(16, 0), std::string(128, '\0'),
                  std::string(64, '\0') },
                Entry32(32, 32, 1), Entry8(48, 48, 2) },
            32 },
    };
    for (const Case& c : cases) {
        Ref<IImage> image = LoadIcoBytes(IcoFile(c.entries));
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(Info(image.get())->width, c.width) << c.what;
    }
}

TEST_F(IcoCodec, DecodesEachDepthWithItsMask)
{
    struct Case {
        const char* what;
        IcoEntry entry;
        // In the 1-bit case the second stored row, 0x80, is the top one and gives indices 1, 0.
        // Its mask 0x40 clears the second pixel, so the list starts 0xFF445566, 0x00112233.
        Pixels expected;
    } cases[] = {
        { "1 bit: both colours, mask bit set is transparent",
            { 2, 2, 2, 1, 1, { 0x00112233, 0x00445566 }, "\x40\0\0\0\x80\0\0\0"s,
                "\x00\0\0\0\x40\0\0\0"s },
            { 0xFF445566, 0x00112233, 0xFF112233, 0xFF445566 } },
        { "4 bits, high nibble first",
            { 2, 1, 16, 4, 4, { 0, 0x000000AA, 0x0000BB00 }, "\x21\0\0\0"s, "\0\0\0\0"s },
            { 0xFF00BB00, 0xFF0000AA } },
        { "8 bits, an index past the palette stays black",
            { 2, 1, 0, 8, 8, { 0x00ABCDEF }, "\x00\x09\0\0"s, "\0\0\0\0"s },
            { 0xFFABCDEF, 0xFF000000 } },
        { "24 bits: alpha only from the mask",
            { 2, 1, 0, 24, 24, {}, "\x01\x02\x03\x04\x05\x06\0\0"s, "\x80\0\0\0"s },
            { 0x00030201, 0xFF060504 } },
        { "32 bits keep their alpha, no mask",
            { 2, 1, 0, 32, 32, {}, LE32(0x80112233) + LE32(0x01020304), "" },
            { 0x80112233, 0x01020304 } },
    };
    for (const Case& c : cases) {
        Ref<IImage> image = LoadIcoBytes(IcoFile({ c.entry }));
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(PixelsOf(image.get()), c.expected) << c.what;
    }
}

TEST_F(IcoCodec, MalformedFilesGiveNoImage)
{
    IcoEntry good = Entry8(4, 4, 0x00FF0000);
    std::string file = IcoFile({ good });
    // The unchanged file must load, so that each refusal below comes from its one change.
    ASSERT_TRUE(LoadIcoBytes(file));
    auto with = [&](size_t at, const std::string& bytes) { return Patched(file, at, bytes); };
    // A width byte of 0 stands for 256 in this format.
    IcoEntry wide0 = good;
    wide0.width = 0;
    IcoEntry badInfo = good;
    badInfo.infoSize = 12;
    IcoEntry deep16 = good;
    deep16.infoBits = 16;
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "empty", "" },
        { "truncated header", file.substr(0, 5) },
        { "truncated directory", file.substr(0, 20) },
        { "truncated bitmap", file.substr(0, file.size() - 1) },
        { "reserved word set", with(0, LE16(1)) },
        { "type 2 (cursor)", with(2, LE16(2)) },
        { "no entries", with(4, LE16(0)) },
        { "more entries than the block holds", with(4, LE16(0xFFFF)) },
        { "only 256-wide entries", IcoFile({ wide0 }) },
        { "offset past the end", with(18, LE32(0xFFFFFFF0)) },
        { "info header of another size", IcoFile({ badInfo }) },
        { "planes 2", with(22 + 12, LE16(2)) },
        { "compressed", with(22 + 16, LE32(1)) },
        { "16 bits", IcoFile({ deep16 }) },
    };
    // The offset case also covers overflow: 0xFFFFFFF0 plus the 76 data bytes wraps to 60 in 32
    // bits, which lies inside the 98-byte file.
    for (const Case& c : cases)
        EXPECT_FALSE(LoadIcoBytes(c.file)) << c.what;
}

} // namespace
