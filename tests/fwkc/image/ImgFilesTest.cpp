/*
 * Checks the layer that picks an image codec from a file name and runs it on files or on memory.
 * Pictures go out through SaveImgFile, SaveImgToMem or Encode and come back through MakeImage or
 * Decode, and their pixels are compared. The failure tests look at return values, at output
 * pointers that must stay as they were and at the number of live heap blocks. The thread test
 * takes the system double out of its slot and puts it back before it ends.
 */
#include "tests/fwkc/image/ImageFixture.h"

#include "tests/support/TestFiles.h"

#include <atomic>
#include <thread>
#include <utility>

namespace {

using ImgFiles = ImageTest;

TEST_F(ImgFiles, TheExtensionAloneChoosesTheType)
{
    // Only the last extension counts, in any letter case: "a.png.txt" has no type. It needs its
    // dot, and a dot in a folder name does not serve. A null name is accepted and has no type
    // either.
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
    // A marker that is never dereferenced. It differs from null, so a failed save that cleared the
    // caller's pointer would be noticed too.
    void* out = reinterpret_cast<void*>(0x2);
    EXPECT_EQ(SaveImgToMem(image.get(), IMGFILE_NONE, &out), 0u);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x2));
    EXPECT_EQ(SaveImgFile(L"/tmp/never-written.gif", image.get()), 0);
    TempDir dir;
    EXPECT_FALSE(Ref<IImage>(MakeImage(dir.wfile("missing.png").c_str())));
    // The file holds a valid BMP under a .gif name, so only the name can be the reason for
    // refusing it. Decode below repeats this with the same kind of bytes in memory.
    ASSERT_TRUE(WriteFileBytes(dir.file("real.gif"), Encode(image.get(), IMGFILE_BMP)));
    EXPECT_FALSE(Ref<IImage>(MakeImage(dir.wfile("real.gif").c_str()))) << "never sniffed";
    std::string bmp = Encode(image.get(), IMGFILE_BMP);
    EXPECT_FALSE(Decode(L"real.gif", bmp));
    // The extension is known here; a null buffer is refused even though its length says 10.
    EXPECT_FALSE(Ref<IImage>(MakeImage(L"x.bmp", nullptr, 10)));
}

TEST_F(ImgFiles, AFileSavedByTypeLoadsBackByType)
{
    TempDir dir;
    // The third pixel is transparent but has colour. Loading from a path must keep that colour for
    // both types, while decoding a BMP from memory clears it, as a test below shows.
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

namespace {

TEST_F(ImgFiles, DecodingFromMemoryClearsTheColourOfEveryTransparentPixel)
{
    // Odd and even pixel counts, the transparent pixels first, inside and last.
    const Pixels pixels[] = {
        { 0x00123456, 0xFF123456, 0x00FFFFFF },
        { 0x80123456, 0x00ABCDEF },
        { 0x00000001, 0x01000000, 0x00FF0000, 0xFE00FF00, 0x00800000 },
    };
    for (const Pixels& p : pixels) {
        Ref<IImage> image = ImageOf(static_cast<uint32_t>(p.size()), 1, p);
        Pixels expected;
        // Only alpha 0 clears a pixel: { 0x80123456, 0x00ABCDEF } becomes { 0x80123456, 0 }, and
        // 0x01000000 stays as it is.
        for (uint32_t v : p)
            expected.push_back((v >> 24) ? v : 0);
        EXPECT_EQ(PixelsOf(Decode(L"a.bmp", Encode(image.get(), IMGFILE_BMP)).get()), expected);
        EXPECT_EQ(PixelsOf(Decode(L"a.pfimg", Encode(image.get(), IMGFILE_PFIMG)).get()), p)
            << "kept";
    }
}

} // namespace

namespace {

TEST_F(ImgFiles, AnEncoderThatCannotGetMemoryFailsAndLeavesNothingBehind)
{
    Ref<IImage> noise(MakeImage(64, 64));
    // The product wraps modulo 2^32, which spreads the values widely and leaves the encoders
    // little repetition to compress. Index 65 lands at column 1, row 1.
    for (uint32_t i = 0; i < 64 * 64; ++i)
        SetPixel(noise.get(), i % 64, i / 64, i * 2654435761u);
    for (IMGFILETYPE type :
        { IMGFILE_BMP, IMGFILE_PNG, IMGFILE_ICO, IMGFILE_PFIMG, IMGFILE_JPEG, IMGFILE_TIFF }) {
        // No block at all fails; one block and then no growth (or shrink) fails or succeeds
        // whole, as the encoder needs.
        for (long allowed : { 0L, 1L }) {
            // Counted before the failure is armed, so that it can be compared with the count once
            // the encoder is done and its result is freed.
            size_t live = sys.LiveBlocks();
            sys.failAfter = allowed;
            void* out = reinterpret_cast<void*>(0x4);
            unsigned int n = SaveImgToMem(noise.get(), type, &out);
            // -1 lets allocations succeed again. It is set before the checks, so the fault reaches
            // nothing but the encoder.
            sys.failAfter = -1;
            if (allowed == 0) {
                EXPECT_EQ(n, 0u) << type;
            }
            // With one block allowed both outcomes are valid. A failure must not have touched the
            // pointer; a success hands the block to the caller, who has to free it or the live
            // count below would be one too high.
            if (n == 0) {
                EXPECT_EQ(out, reinterpret_cast<void*>(0x4)) << type << " after " << allowed;
            } else {
                SysMemFree(out);
            }
            EXPECT_EQ(sys.LiveBlocks(), live) << type << " after " << allowed;
        }
    }
}

} // namespace

namespace {

TEST_F(ImgFiles, CodecsKeepNoSharedStateBetweenThreads)
{
    // The codecs' state lives in each call, so two threads may decode and encode at once. The
    // system double counts its blocks in one set that is not meant for threads: the platform
    // heap serves this test.
    ClearSlot(GP_SYSTEM);
    std::atomic<int> mismatches { 0 };
    {
        // This scope ends before the double returns to its slot, so the picture is released under
        // the same heap that it was made with.
        Ref<IImage> picture = GradientImage(48, 32);
        struct Work {
            IMGFILETYPE type;
            const wchar_t* name;
            std::string bytes;
            Pixels expected;
        };
        std::vector<Work> work;
        for (auto [type, name] : { std::pair { IMGFILE_JPEG, L"a.jpg" },
                 std::pair { IMGFILE_TIFF, L"a.tif" }, std::pair { IMGFILE_PNG, L"a.png" } }) {
            std::string bytes = Encode(picture.get(), type);
            // The expected pixels come from decoding the bytes once on this thread, not from the
            // picture, because JPEG is lossy.
            work.push_back({ type, name, bytes, PixelsOf(Decode(name, bytes).get()) });
        }
        // Both threads run this lambda on the same picture and work list, which they only read.
        // The counter is the one thing they write, hence atomic.
        auto run = [&] {
            for (int round = 0; round < 20; ++round)
                for (const Work& w : work) {
                    // Encoding again must give the very same bytes, so the encoders have to be
                    // deterministic as well as independent.
                    if (PixelsOf(Decode(w.name, w.bytes).get()) != w.expected
                        || Encode(picture.get(), w.type) != w.bytes)
                        ++mismatches;
                }
        };
        std::thread other(run);
        run();
        // The lambda refers to locals of this scope, so the thread has to end before they do.
        other.join();
    }
    SetSlot(GP_SYSTEM, &sys);
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
