// Small files that declare a huge picture their data cannot describe are refused before that
// picture is made: the largest block asked of the system stays small.

#include "tests/fwkc/image/ImageFixture.h"

using namespace std::string_literals;

namespace {

using HostileImages = ImageTest;

constexpr uint32_t kSide = 8192;

// 60 bytes: an 8-bit run-length bitmap of kSide x kSide, one palette colour and one code, the
// end of the bitmap.
std::string RleBmp()
{
    std::string info = LE32(40) + LE32(kSide) + LE32(kSide) + LE16(1) + LE16(8) + LE32(1)
        + LE32(0) + LE32(0) + LE32(0) + LE32(1) + LE32(0);
    std::string bits = LE32(0x00808080) + "\x00\x01"s;
    return "BM"s + LE32(60) + LE32(0) + LE32(14 + 40 + 4) + info + bits;
}

// A real colour JPEG whose frame header is made to say kSide x kSide, cut right after its scan
// header and closed with an end-of-image marker: headers only, no scan data.
std::string NoScanJpeg(const std::string& real)
{
    std::string file = real;
    size_t sof = file.find("\xFF\xC0");
    size_t sos = file.find("\xFF\xDA");
    if (sof == std::string::npos || sos == std::string::npos)
        return {};
    file[sof + 5] = file[sof + 7] = static_cast<char>(kSide >> 8);
    file[sof + 6] = file[sof + 8] = static_cast<char>(kSide & 0xFF);
    size_t length = (uint8_t(file[sos + 2]) << 8) | uint8_t(file[sos + 3]);
    return file.substr(0, sos + 2 + length) + "\xFF\xD9"s;
}

// 260 bytes: a grey uncompressed TIFF of kSide x kSide in one strip whose byte count (64 MiB)
// runs far past the file, which holds only a few samples.
std::string StripTiff()
{
    auto entry = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        return LE16(tag) + LE16(type) + LE32(count) + LE32(value);
    };
    uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
    std::string ifd = LE16(9) + entry(256, 4, 1, kSide) + entry(257, 4, 1, kSide)
        + entry(258, 3, 1, 8) + entry(259, 3, 1, 1) + entry(262, 3, 1, 1) + entry(273, 4, 1, dataAt)
        + entry(277, 3, 1, 1) + entry(278, 4, 1, kSide) + entry(279, 4, 1, kSide * kSide) + LE32(0);
    return "II*\0"s + LE32(8) + ifd + std::string(260 - dataAt, '\x80');
}

// 76 bytes: the framework's own format declaring kSide x kSide over a 12-byte zlib stream, far
// less than deflate needs for that many pixels.
std::string ShortStreamPFImg()
{
    std::string stream = "\x78\x9C\x63\x60\x60\x60\x00\x00\x00\x04\x00\x01"s;
    return "pcfi"s + LE16(0x0100) + "\x01"s + std::string(17, '\0') + LE32(kSide) + LE32(kSide)
        + LE32(0) + LE32(0) + LE32(static_cast<uint32_t>(stream.size())) + std::string(20, '\0')
        + stream;
}

// 110 bytes found by the fuzzer: a small grey PNG whose text chunk declares 908 MB; the library
// allocated and cleared that much before reading it (seconds per file).
std::string HugeTextChunkPng()
{
    return "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x11\x00\x00\x00\x0B\x08\x00\x00\x00\x00\xBC\x4B\x39\xDB\x00\x00\x00\x04\x67\x41\x4D\x41\x00\x00\x74\x65\x00\x32\x30\x32\x36\x2D\x00\x25\x74\x45\x58\x74\x64\x61\x74\x65\x3A\x63\x72\x65\x61\x74\x65\x00\x32\x30\x32\x36\x2D\x31\x32\x2D\x31\x33\x54\x30\x31\x3A\x31\x39\x3A\x32\x34\x2B\x30\x30\x3A\x30\x30\xE6\xEA\xC8\x29\x00\x00\x00\x00\x49\x45\x44\x4E\xAE\x42\x60\x82"s;
}

TEST_F(HostileImages, AHugeDeclaredPictureThatTheDataCannotDescribeIsRefusedBeforeItIsMade)
{
    std::string realJpeg = Encode(GradientImage(16, 16).get(), IMGFILE_JPEG);
    ASSERT_FALSE(realJpeg.empty());
    struct Case {
        const wchar_t* name;
        std::string file;
        size_t size;
    } cases[] = {
        { L"rle.bmp", RleBmp(), 60 },
        { L"noscan.jpg", NoScanJpeg(realJpeg), 0 },
        { L"strip.tif", StripTiff(), 260 },
        { L"short.pfimg", ShortStreamPFImg(), 76 },
        { L"text.png", HugeTextChunkPng(), 110 },
    };
    for (const Case& c : cases) {
        if (c.size) {
            ASSERT_EQ(c.file.size(), c.size) << c.name;
        }
        sys.largest = 0;
        EXPECT_FALSE(Decode(c.name, c.file)) << c.name;
        EXPECT_LT(sys.largest, size_t { 1 } << 20) << c.name;
    }
}

TEST_F(HostileImages, TheSameFilesWithDataForTheirPictureStillLoad)
{
    // Run-length codes that walk to the top row by ends of lines describe the whole picture;
    // the rows they skip stay opaque black.
    std::string info = LE32(40) + LE32(3) + LE32(3) + LE16(1) + LE16(8) + LE32(1) + LE32(0)
        + LE32(0) + LE32(0) + LE32(1) + LE32(0);
    std::string bits = LE32(0x00FF0000) + "\x01\x00\x00\x00\x00\x00\x01\x00\x00\x01"s;
    Ref<IImage> bmp = Decode(L"x.bmp", "BM"s + LE32(68) + LE32(0) + LE32(58) + info + bits);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(PixelAt(bmp.get(), 0, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bmp.get(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bmp.get(), 0, 1), 0xFF000000u);
}

TEST_F(HostileImages, AJpegWhoseScanEndsEarlyIsDamaged)
{
    std::string good = Encode(GradientImage(64, 64).get(), IMGFILE_JPEG);
    ASSERT_TRUE(Decode(L"x.jpg", good));
    size_t sos = good.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    // The scan's data cut in the middle and the file closed properly: the library warns of a
    // premature end of the data segment and would pad the rest with grey.
    std::string cut = good.substr(0, sos + (good.size() - sos) / 2) + "\xFF\xD9"s;
    EXPECT_FALSE(Decode(L"x.jpg", cut));
}

} // namespace
