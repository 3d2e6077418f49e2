// Window images: sizes from the device rectangle, rectangles that cannot be held, presenting only
// the image's own pixels, locking, copies over a colour and snapshots.

#include "tests/fwkw/win/WinAppFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IBkImage.h"

namespace {

// A window id is carried as a pointer value, so the default of 0 gives a null platformWindow.
DEVICE Device(RECT r, platform::WindowId window = 0)
{
    DEVICE d {};
    d.rect = r;
    d.kind = DEVICE_KIND_WINDOW;
    d.platformWindow = reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    return d;
}

const IMGINFO& Info(IImage* image)
{
    return *reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
}

// Rows are stored bottom first, while y counts from the top. In a 10 x 10 image, (3, 4) is stored
// row 5, pixel 53, byte 212. Both coordinates must lie inside the image.
uint32_t* Pixel(IImage* image, uint32_t x, uint32_t y)
{
    const IMGINFO& i = Info(image);
    return reinterpret_cast<uint32_t*>(i.pixels + (size_t(i.height - 1 - y) * i.width + x) * 4);
}

TEST_F(WinAppTest, TheDeviceRectangleSizesTheImageAndTheWorkingDeviceNamesIt)
{
    // The right and bottom edges are inclusive: 0 to 99 is 100 pixels, at 4 bytes each a stride of
    // 400, and 50 rows make 20000 bytes.
    DEVICE d = Device({ 0, 0, 99, 49 });
    Ref<IImage> image(MakeBkImage(&d));
    ASSERT_TRUE(image);
    const IMGINFO& i = Info(image.get());
    EXPECT_EQ(i.width, 100u);
    EXPECT_EQ(i.height, 50u);
    EXPECT_EQ(i.stride, 400u);
    EXPECT_EQ(i.size, 20000u);
    EXPECT_EQ(i.end, i.pixels + 20000);
    // The image keeps two device records: a working one that names the image as its owner, and the
    // one it was made from, still of the window kind.
    auto* work = reinterpret_cast<const DEVICE*>(image->Msg(IMG_GET_DEVICE, nullptr));
    EXPECT_EQ(work->owner, image.get());
    EXPECT_EQ(work->kind, DEVICE_KIND_IMAGE);
    auto* given = reinterpret_cast<const DEVICE*>(image->Msg(IMG_GET_ORIG_DEVICE, nullptr));
    EXPECT_EQ(given->kind, DEVICE_KIND_WINDOW);
    EXPECT_EQ(image->Msg(IMG_COPY, nullptr), 0);
    EXPECT_EQ(image->Msg(OBJ_COPY, nullptr), 0);
}

TEST_F(WinAppTest, InvertedOrHugeRectanglesFailCleanly)
{
    // With inclusive edges, the first width is 5 - 10 + 1 = -4 and the second is 0. The last is
    // 2^32, which would wrap to 0 in 32-bit arithmetic.
    for (RECT r : { RECT { 10, 0, 5, 10 }, RECT { 0, 0, -1, 0 }, RECT { 0, 0, 100000, 10 },
             RECT { 0, 0, 20000, 20000 }, RECT { INT32_MIN, 0, INT32_MAX, 0 } }) {
        DEVICE d = Device(r);
        EXPECT_EQ(MakeBkImage(&d), nullptr) << r.left << " " << r.right;
    }
    DEVICE d = Device({ 0, 0, 9, 9 });
    Ref<IImage> image(MakeBkImage(&d));
    // A refused resize must leave the existing image as it was, here 10 pixels wide.
    RECT bad { 0, 0, -5, 9 };
    image->Msg(IMG_RESIZE, &bad);
    EXPECT_EQ(Info(image.get()).width, 10u); // unchanged
    RECT bigger { 0, 0, 19, 4 };
    image->Msg(IMG_RESIZE, &bigger);
    EXPECT_EQ(Info(image.get()).width, 20u);
    EXPECT_EQ(Info(image.get()).height, 5u);
}

TEST_F(WinAppTest, AResizeToTheSameSizeKeepsThePixelsAndAnotherSizeClearsThem)
{
    DEVICE d = Device({ 0, 0, 9, 9 });
    Ref<IImage> image(MakeBkImage(&d));
    *Pixel(image.get(), 3, 4) = 0xFF102030;
    const uint8_t* before = Info(image.get()).pixels;
    // Only the size counts: 14 - 5 + 1 is again 10, so the buffer stays at the same address.
    RECT moved { 5, 5, 14, 14 }; // the same 10 x 10 elsewhere
    image->Msg(IMG_RESIZE, &moved);
    EXPECT_EQ(Info(image.get()).pixels, before);
    EXPECT_EQ(*Pixel(image.get(), 3, 4), 0xFF102030u);
    RECT other { 0, 0, 10, 9 };
    image->Msg(IMG_RESIZE, &other);
    EXPECT_EQ(Info(image.get()).width, 11u);
    // Pixel asks for the image's info on each call, so this reads with the new width and buffer.
    EXPECT_EQ(*Pixel(image.get(), 3, 4), 0u);
}

TEST_F(WinAppTest, PresentingReadsOnlyTheImagesPixelsAndNotWhileLocked)
{
    CWindowMac* w = Open(8, 8);
    DEVICE d = Device({ 0, 0, 3, 3 }, w->PlatformId());
    Ref<IImage> image(MakeBkImage(&d));
    *Pixel(image.get(), 3, 0) = 0xFF112233;
    // A record asking for far more than the image holds presents the image's 4 x 4 only.
    MSGS_ImgRefresh2 show { d.platformWindow, { -100, -100, 1000, 1000 }, 1 };
    // The same record is sent while locked and again after unlocking, so the lock alone explains
    // the different results.
    image->Msg(IMG_LOCK, nullptr);
    image->Msg(IMG_REFRESH2, &show);
    std::vector<uint32_t> px;
    int32_t width = 0, height = 0;
    backend->Surface(w->PlatformId(), px, width, height);
    EXPECT_NE(px[3], 0xFF112233u);
    image->Msg(IMG_UNLOCK, nullptr);
    image->Msg(IMG_REFRESH2, &show);
    backend->Surface(w->PlatformId(), px, width, height);
    // Index 3 is the fourth pixel of the window's top row, although the image stores that row
    // last.
    EXPECT_EQ(px[3], 0xFF112233u);
}

TEST_F(WinAppTest, CopiesOverAColourAndSnapshotsMakeOpaquePixels)
{
    DEVICE d = Device({ 0, 0, 1, 0 });
    Ref<IImage> image(MakeBkImage(&d));
    *Pixel(image.get(), 0, 0) = 0x00123456; // transparent
    *Pixel(image.get(), 1, 0) = 0xFF654321; // opaque
    // The background colour is passed as the parameter's value. It replaces the fully transparent
    // pixel, and the opaque one comes through unchanged.
    Ref<IImage> over(reinterpret_cast<IImage*>(image->Msg(IMG_COPY_NO_ALPHA, MsgParam(0xFF000000))));
    ASSERT_TRUE(over);
    EXPECT_EQ(*Pixel(over.get(), 0, 0), 0xFF000000u);
    EXPECT_EQ(*Pixel(over.get(), 1, 0), 0xFF654321u);
    // A snapshot has no background colour to fill in: it keeps the pixel's own colour and sets the
    // alpha byte to FF.
    Ref<IImage> snap(MakeBkImage(static_cast<IBkImage*>(image.get())));
    EXPECT_EQ(*Pixel(snap.get(), 0, 0), 0xFF123456u);
    image->Msg(IMG_SET_ALPHA, MsgParam(1));
    // A null parameter does not take the flag back, so the next snapshot keeps the alpha byte of
    // 00.
    image->Msg(IMG_SET_ALPHA, nullptr);
    EXPECT_EQ(Info(image.get()).flags, 1u);
    Ref<IImage> keep(MakeBkImage(static_cast<IBkImage*>(image.get())));
    EXPECT_EQ(*Pixel(keep.get(), 0, 0), 0x00123456u);
}

} // namespace

namespace {

TEST_F(WinAppTest, AWindowImageSavesAsAPlainImage)
{
    DEVICE d = Device({ 0, 0, 2, 1 });
    Ref<IImage> image(MakeBkImage(&d));
    *Pixel(image.get(), 0, 0) = 0xFF0000FF;
    std::wstring file = tmp.wfile("w.png");
    ASSERT_EQ(image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(file.c_str())), 1);
    // The mark was set in the top left corner of a 3 x 2 image, in a colour whose red and blue
    // differ. Reading it back would therefore show flipped rows or swapped channels.
    Ref<IImage> back(MakeImage(file.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(Info(back.get()).width, 3u);
    EXPECT_EQ(*Pixel(back.get(), 0, 0), 0xFF0000FFu);
}

} // namespace
