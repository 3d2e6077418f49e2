/*
 * Tests the JPEG codec on files of its own, on files written with libjpeg directly and on damaged
 * ones. LibJpeg supplies the grey and CMYK input that an image of ours cannot give, and
 * LoadJpgBytes passes bytes to the codec. Because JPEG is lossy, colours are compared through Near
 * with a tolerance. The damaged files are copies of a good one, cut short or changed at offsets
 * counted from a marker.
 */
#include "tests/fwkc/image/ImageFixture.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

using JpgCodec = ImageTest;

// A JPEG written with libjpeg itself: components samples per pixel in the given colour space.
std::string LibJpeg(
    uint32_t w, uint32_t h, int components, J_COLOR_SPACE space, const std::string& samples)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so this helper is for valid
    // input only.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer of size 0 makes jpeg_mem_dest allocate one with malloc. Both variables get
    // their final values in jpeg_finish_compress, so they are read only after it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so the input fields are set first; the quality
    // follows because this call would reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows lie w * components
    // bytes apart without padding.
    while (cinfo.next_scanline < h) {
        auto* row = reinterpret_cast<JSAMPROW>(
            const_cast<char*>(samples.data()) + cinfo.next_scanline * w * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    // jpeg_destroy_compress does not free the output buffer; it belongs to the caller.
    std::free(buffer);
    return out;
}

Ref<IImage> LoadJpgBytes(const std::string& bytes)
{
    return Ref<IImage>(LoadJpgMem(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// Channels of a pixel within tolerance of the expected one (JPEG is lossy).
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    // Goes through all four bytes, alpha included. With tolerance 8, F8 against FF passes (7
    // apart) and F6 does not (9 apart).
    for (int k = 0; k < 32; k += 8) {
        int d = int((a >> k) & 0xFF) - int((b >> k) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

TEST_F(JpgCodec, GreyFilesGiveEqualChannelsAndOpaquePixels)
{
    // A ramp from 0 to 252 in steps of 4, so the channels are compared over nearly the whole range
    // of greys.
    std::string grey(8 * 8, '\0');
    for (int i = 0; i < 64; ++i)
        grey[i] = static_cast<char>(i * 4);
    Ref<IImage> image = LoadJpgBytes(LibJpeg(8, 8, 1, JCS_GRAYSCALE, grey));
    ASSERT_TRUE(image);
    for (uint32_t v : PixelsOf(image.get())) {
        EXPECT_EQ(v >> 24, 0xFFu);
        EXPECT_EQ(v & 0xFF, (v >> 8) & 0xFF);
        EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
    }
}

TEST_F(JpgCodec, TheFilesTopRowIsTheLastRowInMemory)
{
    // 16 x 16: red above, blue below.
    Ref<IImage> image(MakeImage(16, 16));
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            SetPixel(image.get(), x, y, y < 8 ? 0xFFFF0000 : 0xFF0000FF);
    std::string file = Encode(image.get(), IMGFILE_JPEG);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.substr(0, 2), "\xFF\xD8");
    Ref<IImage> back = Decode(L"a.JPG", file);
    ASSERT_TRUE(back);
    // Rows 1 and 14 lie well away from the edge between rows 7 and 8, where lossy coding may mix
    // the two colours.
    EXPECT_TRUE(Near(PixelAt(back.get(), 3, 1), 0xFFFF0000, 8))
        << std::hex << PixelAt(back.get(), 3, 1);
    EXPECT_TRUE(Near(PixelAt(back.get(), 3, 14), 0xFF0000FF, 8))
        << std::hex << PixelAt(back.get(), 3, 14);
    // Byte 3 * 4 + 2 is the red byte of the fourth pixel in memory, and its partner is the red of
    // column 3 in picture row 15.
    EXPECT_EQ(Info(back.get())->pixels[3 * 4 + 2], PixelAt(back.get(), 3, 15) >> 16 & 0xFF)
        << "memory row 0 is the bottom row";
}

TEST_F(JpgCodec, TransparentImagesKeepOnlyTheirColour)
{
    Ref<IImage> image(MakeImage(8, 8));
    // Pure green with alpha 0. The encoder must drop the alpha without blending or clearing, so
    // opaque green comes back.
    for (uint32_t i = 0; i < 64; ++i)
        SetPixel(image.get(), i % 8, i / 8, 0x0000FF00);
    Ref<IImage> back = LoadJpgBytes(Encode(image.get(), IMGFILE_JPEG));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Near(PixelAt(back.get(), 4, 4), 0xFF00FF00, 4))
        << std::hex << PixelAt(back.get(), 4, 4);
}

TEST_F(JpgCodec, FourComponentFilesAreConvertedToOpaqueRgb)
{
    // libjpeg marks CMYK files as Adobe's, whose samples are inverted: full cyan and no other ink
    // is stored 00 FF FF FF.
    std::string cmyk;
    // The length is given because the first byte is zero and would end the string at once.
    for (int i = 0; i < 64; ++i)
        cmyk += std::string("\x00\xFF\xFF\xFF", 4);
    std::string adobe = LibJpeg(8, 8, 4, JCS_CMYK, cmyk);
    Ref<IImage> image = LoadJpgBytes(adobe);
    ASSERT_TRUE(image);
    uint32_t v = PixelAt(image.get(), 2, 2);
    EXPECT_TRUE(Near(v, 0xFF00FFFF, 2)) << std::hex << v;
    // Without the Adobe segment the same samples are plain CMYK: full magenta, yellow and black.
    size_t app14 = adobe.find("\xFF\xEE");
    ASSERT_NE(app14, std::string::npos);
    std::string plain = adobe;
    // The segment's big-endian length counts its own two bytes but not the marker, hence the 2
    // added: a length of 14 removes 16 bytes.
    plain.erase(app14, 2 + (uint8_t(adobe[app14 + 2]) << 8 | uint8_t(adobe[app14 + 3])));
    Ref<IImage> black = LoadJpgBytes(plain);
    ASSERT_TRUE(black);
    EXPECT_TRUE(Near(PixelAt(black.get(), 2, 2), 0xFF000000, 2))
        << std::hex << PixelAt(black.get(), 2, 2);
}

TEST_F(JpgCodec, MalformedFilesGiveNoImageAndNeverEndTheProcess)
{
    Ref<IImage> source = GradientImage(24, 24);
    std::string good = Encode(source.get(), IMGFILE_JPEG);
    ASSERT_TRUE(LoadJpgBytes(good));
    // The longest prefix still loses at least one byte before the two-byte end marker. A file
    // lacking just that marker is not tested here.
    for (size_t n = 0; n + 2 < good.size(); n += 7)
        EXPECT_FALSE(LoadJpgBytes(good.substr(0, n))) << n << " of " << good.size() << " bytes";
    // Huge sizes in the frame header: find SOF0 and write 65500 x 65500.
    std::string huge = good;
    size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the marker come two length bytes and one precision byte, then the height at +5 and the
    // width at +7, both big-endian: FF DC is 65500.
    huge[sof + 5] = huge[sof + 7] = '\xFF';
    huge[sof + 6] = huge[sof + 8] = '\xDC';
    std::string noMarkers(good.size(), '\x55');
    std::string badTable = good;
    badTable[good.find("\xFF\xC4") + 4] = '\x7F'; // a Huffman table of a class that does not exist
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        { "huge sizes", huge },
        { "no JPEG markers", noMarkers },
        { "bad Huffman table", badTable },
        { "start of image only", "\xFF\xD8" },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadJpgBytes(c.file)) << c.what;
}

} // namespace
