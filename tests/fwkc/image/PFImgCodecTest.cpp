/*
 * Tests the codec for files made of a 64-byte header and one zlib stream of pixels. Saved files
 * are compared with a header spelled out byte by byte, inflated with zlib itself and loaded back.
 * For bad input, PFFile puts a header around any stream without checking that sizes, length and
 * data agree, so a test can break one of them at a time.
 */
#include "tests/fwkc/image/ImageFixture.h"

#include <random>
#include <zlib.h>

namespace {

using PFImgCodec = ImageTest;

Ref<IImage> LoadPFImgBytes(const std::string& bytes)
{
    return Ref<IImage>(LoadPFImgMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// A file around the given zlib stream.
std::string PFFile(uint32_t width, uint32_t height, const std::string& stream, uint32_t length)
{
    // The width is at offset 24, the height at 28, the origin at 32 and 36 and the stream length
    // at 40; zeros fill up to 64. The explicit count of 3 keeps the leading zero byte.
    return "pcfi" + std::string("\x00\x01\x01", 3) + std::string(17, '\0') + LE32(width)
        + LE32(height) + LE32(0) + LE32(0) + LE32(length) + std::string(20, '\0') + stream;
}

std::string Compress(const std::string& raw)
{
    // compressBound gives the worst case, compress replaces n by the size really used, and the
    // resize below cuts the rest off.
    uLongf n = compressBound(raw.size());
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
        raw.size());
    out.resize(n);
    return out;
}

TEST_F(PFImgCodec, TheHeaderOfATinyImageIsByteExactAndItsStreamInflatesToThePixels)
{
    Ref<IImage> image = ImageOf(2, 1, { 0x80112233, 0x00000000 });
    // A negative origin is stored in two's complement: -3 is written as 0xFFFFFFFD.
    Info(image.get())->originX = -3;
    Info(image.get())->originY = 7;
    std::string file = Encode(image.get(), IMGFILE_PFIMG);
    ASSERT_GT(file.size(), 64u);
    uint32_t length = static_cast<uint32_t>(file.size() - 64);
    EXPECT_EQ(file.substr(0, 64),
        "pcfi" + std::string("\x00\x01\x01", 3) + std::string(17, '\0') + LE32(2) + LE32(1)
            + LE32(static_cast<uint32_t>(-3)) + LE32(7) + LE32(length) + std::string(20, '\0'));
    // Two pixels of four bytes. A stream that held more would not fit, and uncompress would not
    // return Z_OK.
    std::string raw(8, '\0');
    uLongf n = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &n,
                  reinterpret_cast<const Bytef*>(file.data() + 64), length),
        Z_OK);
    // Bytes go out as blue, green, red, alpha: 0x80112233 becomes 33 22 11 80.
    EXPECT_EQ(raw, std::string("\x33\x22\x11\x80\0\0\0\0", 8));
}

TEST_F(PFImgCodec, PixelsAndOriginRoundTripExactly)
{
    Ref<IImage> image = ImageOf(2, 1, { 0x80112233, 0x00000000 });
    Info(image.get())->originX = 5;
    Info(image.get())->originY = -9;
    Ref<IImage> back = Decode(L"a.PFImg", Encode(image.get(), IMGFILE_PFIMG));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), (Pixels { 0x80112233, 0x00000000 }));
    EXPECT_EQ(Info(back.get())->originX, 5);
    EXPECT_EQ(Info(back.get())->originY, -9);
    // A transparent pixel keeps its colour bytes.
    Ref<IImage> clear = ImageOf(1, 1, { 0x00ABCDEF });
    EXPECT_EQ(PixelsOf(Decode(L"a.pfimg", Encode(clear.get(), IMGFILE_PFIMG)).get()),
        Pixels { 0x00ABCDEF });
}

TEST_F(PFImgCodec, NoiseThatDoesNotCompressIsStillSaved)
{
    Ref<IImage> image(MakeImage(64, 64));
    // The fixed seed gives the same noise on every run.
    std::mt19937 gen(7);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            SetPixel(image.get(), x, y, gen());
    std::string file = Encode(image.get(), IMGFILE_PFIMG);
    // The raw pixels take 16384 bytes. zlib adds its own framing to data it cannot shrink, so an
    // output buffer of just the raw size would be too small.
    EXPECT_GT(file.size(), 64u + 64 * 64 * 4) << "larger than the raw pixels";
    Ref<IImage> back = LoadPFImgBytes(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get()));
    // An image without pixels still makes a file that loads, and the result is an image of size 0,
    // not a failure.
    Ref<IImage> empty(MakeImage(0, 0));
    Ref<IImage> emptyBack = LoadPFImgBytes(Encode(empty.get(), IMGFILE_PFIMG));
    ASSERT_TRUE(emptyBack);
    EXPECT_EQ(Info(emptyBack.get())->size, 0u);
}

TEST_F(PFImgCodec, MalformedFilesGiveNoImage)
{
    // Sixteen bytes are exactly 2 x 2 pixels. The cases below reuse the stream for 2 x 3, which
    // needs 24 bytes, and for 2 x 1, which needs 8.
    std::string raw(16, '\x5A');
    std::string stream = Compress(raw);
    uint32_t n = static_cast<uint32_t>(stream.size());
    std::string good = PFFile(2, 2, stream, n);
    ASSERT_TRUE(LoadPFImgBytes(good));
    // In the truncated stream the header's length is shortened too, so only inflating can reveal
    // the cut. 40000 x 40000 pixels would take 6.4 billion bytes, more than 32 bits can count.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "empty", "" },
        { "truncated header", good.substr(0, 63) },
        { "length past the end", PFFile(2, 2, stream, n + 1) },
        { "truncated stream", PFFile(2, 2, stream.substr(0, n - 3), n - 3) },
        { "stream shorter than the pixels", PFFile(2, 3, stream, n) },
        { "stream longer than the pixels", PFFile(2, 1, stream, n) },
        { "corrupt stream", PFFile(2, 2, "\x78\x9C\xFF\xFF\xFF\xFF\xFF\xFF", 8) },
        { "huge sizes", PFFile(0xFFFFFFFF, 0xFFFFFFFF, stream, n) },
        { "over the size limit", PFFile(40000, 40000, stream, n) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadPFImgBytes(c.file)) << c.what;
    for (size_t i = 0; i < 4; ++i) {
        std::string bad = good;
        // Flipping this bit changes the case of a letter, 'p' to 'P', so the magic has to match in
        // case as well.
        bad[i] ^= 0x20;
        EXPECT_FALSE(LoadPFImgBytes(bad)) << "magic byte " << i;
    }
}

} // namespace
