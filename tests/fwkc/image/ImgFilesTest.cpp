#include "tests/fwkc/image/ImageFixture.h"

#include "tests/support/TestFiles.h"

namespace {

using ImgFiles = ImageTest;

TEST_F(ImgFiles, TheExtensionAloneChoosesTheType)
{
    struct Case {
        const wchar_t* name;
        IMGFILETYPE type;
    } cases[] = {
        { L"a.bmp", IMGFILE_BMP },
        { L"a.png", IMGFILE_PNG },
        { L"a.ico", IMGFILE_ICO },
        { L"a.pfimg", IMGFILE_PFIMG },
        { L"a.jpg", IMGFILE_JPEG },
        { L"a.jpeg", IMGFILE_JPEG },
        { L"a.tiff", IMGFILE_TIFF },
        { L"a.tif", IMGFILE_TIFF },
        { L"/x/PHOTO.JPG", IMGFILE_JPEG },
        { L"b.TiFf", IMGFILE_TIFF },
        { L"c.PfImg", IMGFILE_PFIMG },
        { L"a.png.txt", IMGFILE_NONE },
        { L"png", IMGFILE_NONE },
        { L"a.gif", IMGFILE_NONE },
        { L"dir.png/file", IMGFILE_NONE },
        { L"", IMGFILE_NONE },
        { nullptr, IMGFILE_NONE },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImageFileType(c.name), c.type) << (c.name ? c.name : L"(null)");
}

TEST_F(ImgFiles, UnknownTypesAndMissingFilesFailAtOnce)
{
    Ref<IImage> image(MakeImage(1, 1));
    void* out = reinterpret_cast<void*>(0x2);
    EXPECT_EQ(SaveImgToMem(image.get(), IMGFILE_NONE, &out), 0u);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x2));
    EXPECT_EQ(SaveImgFile(L"/tmp/never-written.gif", image.get()), 0);
    TempDir dir;
    EXPECT_FALSE(Ref<IImage>(MakeImage(dir.wfile("missing.png").c_str())));
    ASSERT_TRUE(WriteFileBytes(dir.file("real.gif"), Encode(image.get(), IMGFILE_BMP)));
    EXPECT_FALSE(Ref<IImage>(MakeImage(dir.wfile("real.gif").c_str()))) << "never sniffed";
    std::string bmp = Encode(image.get(), IMGFILE_BMP);
    EXPECT_FALSE(Decode(L"real.gif", bmp));
    EXPECT_FALSE(Ref<IImage>(MakeImage(L"x.bmp", nullptr, 10)));
}

TEST_F(ImgFiles, AFileSavedByTypeLoadsBackByType)
{
    TempDir dir;
    Ref<IImage> image = ImageOf(2, 2, { 0xFF010203, 0x80040506, 0x00070809, 0xFFFFFFFF });
    for (const char* name : { "a.bmp", "a.pfimg" }) {
        std::wstring file = dir.wfile(name);
        ASSERT_EQ(SaveImgFile(file.c_str(), image.get()), 1) << name;
        Ref<IImage> back(MakeImage(file.c_str()));
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get())) << name;
    }
    // A decoder reads no more than it is given: the file's bytes less one are no image.
    std::string bytes = ReadFileBytes(dir.file("a.bmp"));
    EXPECT_FALSE(Ref<IImage>(
        MakeImage(L"a.bmp", bytes.data(), static_cast<unsigned int>(bytes.size() - 1))));
}

} // namespace
