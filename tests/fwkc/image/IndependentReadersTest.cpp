// Our encoders' files read by programs that share none of our code: Python's zlib with a small PNG
// reader (readimg.py), tiffinfo from libtiff-tools and djpeg from libjpeg-turbo-progs. A test
// whose program is missing is skipped (failed under scripts/test).

#include "tests/fwkc/image/ImageFixture.h"

#include "tests/fwkc/image/Programs.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <sstream>

namespace {

using IndependentReaders = ImageTest;

const std::string kReader = std::string(FWK_TEST_DATA) + "/../fwkc/image/readimg.py";

Ref<IImage> TestPicture()
{
    Ref<IImage> image = GradientImage(19, 7);
    SetPixel(image.get(), 0, 0, 0x00000000);
    SetPixel(image.get(), 1, 0, 0x80FF0000);
    SetPixel(image.get(), 2, 0, 0xFF0000FF);
    return image;
}

TEST_F(IndependentReaders, PythonReadsOurPngAndOwnFormatFiles)
{
    FWK_NEED_PROGRAM("python3");
    TempDir dir;
    Ref<IImage> image = TestPicture();
    SetPixel(image.get(), 3, 0, 0x00123456); // transparent with colour: kept by both formats
    for (const char* kind : { "png", "pfimg" }) {
        std::string name = dir.file(std::string("a.") + kind);
        ASSERT_EQ(SaveImgFile(WideName(name).c_str(), image.get()), 1) << kind;
        EXPECT_EQ(Output("python3 " + kReader + " " + kind + " " + name), Dump(image.get()))
            << kind;
    }
}

TEST_F(IndependentReaders, TiffinfoDescribesOurTiffFiles)
{
    FWK_NEED_PROGRAM("tiffinfo");
    TempDir dir;
    Ref<IImage> image = TestPicture();
    ASSERT_EQ(SaveImgFile(dir.wfile("a.tif").c_str(), image.get()), 1);
    std::string info = Output("tiffinfo " + dir.file("a.tif") + " 2>&1");
    for (const char* line :
        { "Image Width: 19 Image Length: 7", "Bits/Sample: 8", "Compression Scheme: LZW",
            "Photometric Interpretation: RGB color", "Extra Samples: 1<unassoc-alpha>",
            "Orientation: row 0 bottom, col 0 lhs", "Samples/Pixel: 4" })
        EXPECT_NE(info.find(line), std::string::npos) << line << " in\n" << info;
}

// djpeg's binary PPM: "P6", width, height, 255, then R, G, B per pixel, top row first.
std::string PpmAsDump(const std::string& ppm)
{
    std::istringstream in(ppm);
    std::string magic;
    uint32_t w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::string rgb(size_t(w) * h * 3, '\0');
    in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    if (magic != "P6" || max != 255 || !in)
        return "<not a PPM>";
    Ref<IImage> image(MakeImage(w, h));
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        auto c = [&](int k) { return uint32_t(uint8_t(rgb[3 * i + k])); };
        SetPixel(image.get(), uint32_t(i % w), uint32_t(i / w),
            0xFF000000 | c(0) << 16 | c(1) << 8 | c(2));
    }
    return Dump(image.get());
}

TEST_F(IndependentReaders, DjpegDecodesBaselineJpegExactlyAsWeDo)
{
    FWK_NEED_PROGRAM("djpeg");
    TempDir dir;
    // A baseline file of our own and a progressive one written by cjpeg, when it is there.
    Ref<IImage> image = GradientImage(45, 29);
    ASSERT_EQ(SaveImgFile(dir.wfile("ours.jpg").c_str(), image.get()), 1);
    std::vector<std::string> files { "ours.jpg" };
    if (ProgramInstalled("cjpeg")) {
        ASSERT_EQ(SaveImgFile(dir.wfile("src.bmp").c_str(), image.get()), 1);
        ASSERT_EQ(std::system(("cjpeg -progressive -outfile " + dir.file("prog.jpg") + " "
                      + dir.file("src.bmp"))
                                  .c_str()),
            0);
        files.push_back("prog.jpg");
    }
    for (const std::string& f : files) {
        Ref<IImage> ours(MakeImage(dir.wfile(f).c_str()));
        ASSERT_TRUE(ours) << f;
        EXPECT_EQ(PpmAsDump(Output("djpeg -ppm " + dir.file(f))), Dump(ours.get())) << f;
    }
}

} // namespace
