/*
 * Drives the in-memory image object through its Msg interface and checks the outcome in its
 * information block and its pixels. ImageOf and PixelsOf list pixels from the top row down, while
 * memory and the serial form hold the bottom row first, so tests of raw bytes must turn the row
 * order round. Messages that create an image return its pointer as a number, which is cast back
 * and held in a Ref. Bad sizes, short streams and refused allocations must all end in an empty
 * Ref.
 */
#include "tests/fwkc/image/ImageFixture.h"

#include "fwkc/sdk/IArray.h"
#include "tests/support/TestFiles.h"

namespace {

using CImage = ImageTest;

TEST_F(CImage, ANewImageIsOpaqueBlackWithItsInformationBlock)
{
    Ref<IImage> image(MakeImage(3, 2));
    ASSERT_TRUE(image);
    const IMGINFO* info = Info(image.get());
    EXPECT_EQ(info->size, 24u);
    // A row is 3 pixels of 4 bytes, 12, and two rows make the size of 24. The end pointer is one
    // past the last byte.
    EXPECT_EQ(info->stride, 12u);
    EXPECT_EQ(info->bytesPerPixel, 4u);
    EXPECT_EQ(info->width, 3u);
    EXPECT_EQ(info->height, 2u);
    EXPECT_EQ(info->end, info->pixels + 24);
    EXPECT_EQ(info->originX, 0);
    EXPECT_EQ(info->originY, 0);
    EXPECT_EQ(info->flags, 1u);
    // The rectangle's right and bottom are the last column and row, not one past them: 3 by 2
    // gives 2 and 1.
    EXPECT_EQ(info->rect.left, 0);
    EXPECT_EQ(info->rect.top, 0);
    EXPECT_EQ(info->rect.right, 2);
    EXPECT_EQ(info->rect.bottom, 1);
    EXPECT_EQ(PixelsOf(image.get()), Pixels(6, 0xFF000000));
    // Bytes in memory: blue, green, red, alpha.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info->pixels), 4), std::string("\0\0\0\xFF", 4));
    EXPECT_EQ(image->Msg(OBJ_GET_KIND, nullptr), OBJKIND_IMAGE);
    EXPECT_EQ(image->Msg(IMG_IS_IMAGE, nullptr), 1);
}

TEST_F(CImage, RowsLieBottomUpAndPixelsAreLittleEndianBGRA)
{
    Ref<IImage> image(MakeImage(2, 2));
    SetPixel(image.get(), 0, 0, 0x80112233); // top left
    // A row takes 2 * 4 = 8 bytes, so offset 8 is the start of the second row in memory.
    const IMGINFO* info = Info(image.get());
    // The top row is the last in memory; its first pixel's bytes are B, G, R, A.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info->pixels + 8), 4), "\x33\x22\x11\x80");
    SetPixel(image.get(), 0, 1, 0x01020304); // bottom left: the first pixel in memory
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info->pixels), 4), "\x04\x03\x02\x01");
}

TEST_F(CImage, AnEmptyImageHasNoBytesAndCopiesOverABackground)
{
    // Zero by zero is a valid image, unlike a failed one. Since the rectangle's corners are
    // inclusive, its right and bottom become -1.
    Ref<IImage> image(MakeImage(0, 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(Info(image.get())->size, 0u);
    EXPECT_EQ(Info(image.get())->rect.right, -1);
    EXPECT_EQ(Info(image.get())->rect.bottom, -1);
    Ref<IImage> copy(
        reinterpret_cast<IImage*>(image->Msg(IMG_COPY_NO_ALPHA, MsgParam(0xFF00FF00))));
    ASSERT_TRUE(copy);
    EXPECT_EQ(Info(copy.get())->size, 0u);
}

TEST_F(CImage, SizesOverTheLimitsGiveNoImage)
{
    // One side too long, then two permitted sides whose product is too large, then sides whose
    // product wraps to 1 in 32 bits and would look tiny if multiplied carelessly.
    EXPECT_FALSE(Ref<IImage>(MakeImage(IMG_MAX_SIDE + 1, 1)));
    EXPECT_FALSE(Ref<IImage>(MakeImage(IMG_MAX_SIDE, IMG_MAX_SIDE)));
    EXPECT_FALSE(Ref<IImage>(MakeImage(0xFFFFFFFF, 0xFFFFFFFF)));
    // Comes last, so that the refusals above are due to the sizes alone.
    sys.failAfter = 0;
    EXPECT_FALSE(Ref<IImage>(MakeImage(4, 4))) << "a refused allocation gives no image";
}

TEST_F(CImage, CopyNoAlphaBlendsOverTheBackgroundAndTakesItsAlpha)
{
    // In the half-transparent case alpha is 128 of 255: red gives 255 * 128 / 255 = 0x80 and blue
    // from the background 255 * 127 / 255 = 0x7F. The result's alpha is the background's, which
    // the second case shows with 0x80 under an opaque pixel.
    struct Case {
        uint32_t pixel, background, expected;
    } cases[] = {
        { 0x00000000, 0x80FFFFFF, 0x80FFFFFF },
        { 0xFF102030, 0x80FFFFFF, 0x80102030 },
        { 0x80FF0000, 0xFF0000FF, 0xFF80007F },
        { 0x00123456, 0x00000000, 0x00000000 },
    };
    for (const Case& c : cases) {
        Ref<IImage> image = ImageOf(1, 1, { c.pixel });
        Ref<IImage> copy(
            reinterpret_cast<IImage*>(image->Msg(IMG_COPY_NO_ALPHA, MsgParam(c.background))));
        ASSERT_TRUE(copy);
        EXPECT_EQ(PixelAt(copy.get(), 0, 0), c.expected)
            << std::hex << c.pixel << " over " << c.background;
        EXPECT_EQ(PixelAt(image.get(), 0, 0), c.pixel) << "the source stays";
    }
}

TEST_F(CImage, AlphaClearZeroesEveryByte)
{
    Ref<IImage> image = ImageOf(2, 1, { 0xFF123456, 0x80FFFFFF });
    // The colour bytes go to zero too, not just alpha. The answer is 0 although the work was done,
    // so it cannot serve as a success flag.
    EXPECT_EQ(image->Msg(IMG_ALPHA_CLEAR, nullptr), 0);
    EXPECT_EQ(PixelsOf(image.get()), Pixels(2, 0));
}

TEST_F(CImage, CopiesAreDeepAndMakeImageCopiesAnyImage)
{
    Ref<IImage> image = ImageOf(2, 2, { 1, 2, 3, 4 });
    for (unsigned int msg : { OBJ_COPY, IMG_COPY }) {
        Ref<IImage> copy(reinterpret_cast<IImage*>(image->Msg(msg, nullptr)));
        ASSERT_TRUE(copy);
        // Equal pixels alone would also hold for a shared buffer; different addresses show that
        // each copy has its own.
        EXPECT_NE(Info(copy.get())->pixels, Info(image.get())->pixels);
        EXPECT_EQ(PixelsOf(copy.get()), PixelsOf(image.get()));
    }
    Ref<IImage> made(MakeImage(image.get()));
    ASSERT_TRUE(made);
    EXPECT_EQ(PixelsOf(made.get()), (Pixels { 1, 2, 3, 4 }));
    // The cast selects the overload that takes an image, as MakeImage also accepts a stream.
    EXPECT_FALSE(Ref<IImage>(MakeImage(static_cast<IImage*>(nullptr))));
}

TEST_F(CImage, TheSerialFormIsSizeThenPixelsBottomRowFirstAndReadsBack)
{
    Ref<IImage> image = ImageOf(2, 2, { 0xA1000001, 0xA2000002, 0xA3000003, 0xA4000004 });
    Ref<IArray> stream(MakeArray(1, 256, 1));
    EXPECT_EQ(image->Msg(OBJ_SERIALIZE, stream.get()), 1);
    std::string bytes(reinterpret_cast<const char*>(stream->Msg(ARY_DATA_PTR, nullptr)),
        static_cast<size_t>(stream->Msg(ARY_COUNT, nullptr)));
    EXPECT_EQ(bytes,
        LE32(2) + LE32(2) + LE32(0xA3000003) + LE32(0xA4000004) + LE32(0xA1000001)
            + LE32(0xA2000002));
    // The same stream is written and then read, so its index goes back to 0 before the image is
    // built from it.
    stream->Msg(ARY_SET_IX, MsgParam(0));
    Ref<IImage> back(MakeImage(stream.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get()));
}

TEST_F(CImage, ASerialFormThatDoesNotHoldItsPixelsGivesNoImage)
{
    // The large sizes are chosen for 32-bit wrap-around: 0xFFFFFFFF squared wraps to 1 pixel, just
    // what the form holds, and 0x10000 squared wraps to 0, matching a form with no pixels. Both
    // must still be refused.
    const std::string forms[] = {
        "",
        LE32(2),
        LE32(2) + LE32(2) + LE32(1), // 1 of 4 pixels
        LE32(0xFFFFFFFF) + LE32(0xFFFFFFFF) + LE32(1), // huge sizes
        LE32(0x10000) + LE32(0x10000),
    };
    for (const std::string& form : forms) {
        Ref<IArray> stream(MakeArrayCopy(reinterpret_cast<const unsigned char*>(form.data()),
            static_cast<unsigned int>(form.size())));
        ASSERT_TRUE(stream);
        EXPECT_FALSE(Ref<IImage>(MakeImage(stream.get()))) << form.size() << " bytes";
    }
}

TEST_F(CImage, WindowImageRequestsAndDeserialiseAnswerZero)
{
    Ref<IImage> image(MakeImage(2, 2));
    // One non-null parameter serves all these messages. Its extent differs from the 2 by 2 image,
    // so a resize that took effect would show in the width below.
    RECT rect { 0, 0, 9, 9 };
    for (unsigned int msg : { IMG_RESIZE, IMG_REFRESH, IMG_REFRESH2, IMG_RESIZED, IMG_SET_LINK,
             IMG_LOCK, IMG_UNLOCK, IMG_DEBUG_DISPLAY, IMG_GET_DEVICE, IMG_GET_ORIG_DEVICE,
             IMG_SET_ALPHA, OBJ_DESERIALIZE })
        EXPECT_EQ(image->Msg(msg, &rect), 0) << std::hex << msg;
    EXPECT_EQ(Info(image.get())->width, 2u) << "a resize request changes nothing";
}

TEST_F(CImage, SavesToMemoryAndFilesByTheNamesExtension)
{
    Ref<IImage> image = ImageOf(2, 1, { 0xFF0000FF, 0x80112233 });
    // A marker address that is only compared, never read or freed; it shows that an unknown
    // extension leaves the caller's pointer alone.
    void* block = reinterpret_cast<void*>(0x1);
    MSGS_ImgSaveToMem unknown { L"picture.gif", &block };
    EXPECT_EQ(image->Msg(IMG_SAVE_TO_MEM, &unknown), 0);
    EXPECT_EQ(block, reinterpret_cast<void*>(0x1)) << "out stays untouched";

    // The upper-case extension must select the bitmap format too. The length is 54 header bytes
    // plus 2 pixels of 4 bytes.
    MSGS_ImgSaveToMem wide { L"picture.BMP", &block };
    auto n = image->Msg(IMG_SAVE_TO_MEM, &wide);
    EXPECT_EQ(n, 54 + 8);
    SysMemFree(block);
    MSGS_ImgSaveToMemA narrow { "picture.pfimg", &block };
    EXPECT_GT(image->Msg(IMG_SAVE_TO_MEM_A, &narrow), 64);
    SysMemFree(block);

    TempDir dir;
    std::wstring wname = dir.wfile("a.bmp");
    EXPECT_EQ(image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(wname.c_str())), 1);
    EXPECT_EQ(ReadFileBytes(dir.file("a.bmp")).size(), 62u);
    // The two escaped bytes are one accented letter in UTF-8. Saving by the narrow name and
    // loading by the wide one only works if both lead to the same file.
    std::string nname = dir.file("\xc3\xa9.pfimg");
    EXPECT_EQ(image->Msg(IMG_SAVE_TO_FILE_A, nname.data()), 1);
    Ref<IImage> back(LoadImgFile(WideName(nname).c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelsOf(back.get()), PixelsOf(image.get()));
    // A file that cannot be written is a failed save.
    std::wstring missing = dir.wfile("no/such/folder/a.bmp");
    EXPECT_EQ(image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(missing.c_str())), 0);
}

} // namespace
