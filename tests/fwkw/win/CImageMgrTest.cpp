// The image cache: images shared by name with one reference for the cache, names whose file
// did not load listed without an image, the cache's reference given up at the last release, and
// images saved under a name.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IImageMgr.h"
#include "tests/fwkc/image/Programs.h"
#include "tests/fwkc/system/CSystemMacFixture.h"

#include <cstdio>

namespace {

// A fixture that makes a new image cache for each test and drives it by messages. WriteImage puts
// real files on disk; Load, Get and ReleaseImage send one request each to mgr. The tests judge the
// cache by pointer identity, reference counts and pixel colour: an equal pointer means a shared
// image, a new colour means the file was read again. A successful Load hands the caller a
// reference to give back, while Get adds none.
class ImageMgrTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        mgr = MakeImageMgr();
    }
    void TearDown() override
    {
        // The cache goes first, with whatever it still lists.
        ClearSlot(GP_IMAGE_MGR);
        // By now the slot is empty, so nothing can reach a dying manager through it. A test may
        // have replaced mgr, so the member must hold a live manager whenever a test ends.
        mgr->Release();
        SystemTest::TearDown();
    }

    // A 2 x 1 image of the given colour saved as name.
    void WriteImage(const std::wstring& name, uint32_t colour)
    {
        // The Ref frees this image on return, so only the file remains and a later Load has to
        // read it.
        Ref<IImage> image(MakeImage(2, 1));
        ASSERT_TRUE(image);
        SetPixel(image.get(), colour);
        ASSERT_EQ(image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(name.c_str())), 1);
    }
    static void SetPixel(IMObject* image, uint32_t colour)
    {
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        // The size is in bytes and a pixel takes four, so a 2 x 1 image of 8 bytes gives two
        // passes.
        for (uint32_t i = 0; i < info->size / 4; ++i)
            reinterpret_cast<uint32_t*>(info->pixels)[i] = colour;
    }
    static uint32_t PixelOf(IMObject* image)
    {
        // The first pixel is enough, because SetPixel fills the whole image with one colour.
        return *reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr))->pixels);
    }
    IMObject* Load(const std::wstring& name)
    {
        return reinterpret_cast<IMObject*>(mgr->Msg(IMGMGR_LOAD, const_cast<wchar_t*>(name.c_str())));
    }
    IMObject* Get(const std::wstring& name)
    {
        return reinterpret_cast<IMObject*>(mgr->Msg(IMGMGR_GET, const_cast<wchar_t*>(name.c_str())));
    }
    // Goes through the cache instead of the image's own Release, because the cache must notice
    // when only its own reference is left and drop the name.
    void ReleaseImage(IMObject* image) { mgr->Msg(IMGMGR_RELEASE, image); }

    IMObject* mgr = nullptr;
};

TEST_F(ImageMgrTest, TwoLoadsOfANameAnswerOneImageOrNoneAtAll)
{
    struct Case {
        const char* what;
        const char* file;     // written before the first load, or null
        bool deleteBetween;   // the file is removed between the two loads
        bool loads;
    };
    const Case cases[] = {
        { "one PNG", "a.png", false, true },
        { "one PNG, removed after the first load", "b.png", true, true },
        { "empty name", "", false, false },
        { "missing file", nullptr, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three kinds of name come out of the one field: an empty string stays an empty name, null
        // becomes the path of a file that is never written, and other text becomes a path in the
        // temporary folder.
        std::wstring name = c.file && !*c.file ? L"" : tmp.wfile(c.file ? c.file : "missing.png");
        if (c.file && *c.file)
            WriteImage(name, 0xFF102030);
        IMObject* first = Load(name);
        // With the file gone, the second load can be answered only from the cache.
        if (c.deleteBetween)
            std::remove(NarrowName(name.c_str()).c_str());
        IMObject* second = Load(name);
        // Get must agree with Load in failure too. It must also add no reference, or the count
        // checked below would be 4 instead of 3.
        EXPECT_EQ(Get(name), first);
        if (!c.loads) {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(second, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(second, first);
        EXPECT_EQ(first->RefCount(), 3);  // two callers and the cache
        EXPECT_EQ(PixelOf(first), 0xFF102030u);
        ReleaseImage(first);
        ReleaseImage(second);
        EXPECT_EQ(first->RefCount(), 1);
    }
}

TEST_F(ImageMgrTest, AFileThatDidNotLoadIsTriedAgain)
{
    std::wstring name = tmp.wfile("later.png");
    EXPECT_EQ(Load(name), nullptr);
    // The failed load above must not settle the matter for this name: once the file exists, the
    // next load has to try the disk again.
    WriteImage(name, 0xFF00FF00);
    IMObject* image = Load(name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Get(name), image);
    ReleaseImage(image);
}

TEST_F(ImageMgrTest, TheReleaseAtCountOneDropsTheNameSoTheFileIsReadAgain)
{
    std::wstring name = tmp.wfile("c.png");
    WriteImage(name, 0xFF0000FF);
    IMObject* image = Load(name);
    ReleaseImage(image);  // the caller's reference: the cache keeps the image
    EXPECT_EQ(Get(name), image);
    ReleaseImage(image);  // the cache's: the name goes
    EXPECT_EQ(Get(name), nullptr);
    // The same name gets another colour, so the pixel checked below tells a fresh read from a
    // stale cached image.
    WriteImage(name, 0xFFFF0000);
    IMObject* again = Load(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PixelOf(again), 0xFFFF0000u);
    ReleaseImage(again);
}

TEST_F(ImageMgrTest, ASavedImageIsWrittenAndAnsweredForItsName)
{
    Ref<IImage> image(MakeImage(3, 2));
    SetPixel(image.get(), 0xFF336699);
    std::wstring name = tmp.wfile("saved.bmp");
    MSGS_ImgMgrSave save { name.c_str(), image.get() };
    EXPECT_EQ(mgr->Msg(IMGMGR_SAVE, &save), 0);
    EXPECT_EQ(image->RefCount(), 2);
    // A separate program reads the file, so the check does not depend on the cache, which would
    // answer with the image it already holds.
    ProgramResult dump = RunProgram(std::string(FWK_GFXPROBE) + " dump " + tmp.file("saved.bmp"));
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "3 2\nFF336699 FF336699 FF336699\nFF336699 FF336699 FF336699\n");
    IMObject* loaded = Load(name);
    EXPECT_EQ(loaded, image.get());
    // Load had raised the count to 3. Giving that reference back leaves the Ref's and the cache's,
    // so the replacement below can bring it to exactly 1.
    ReleaseImage(loaded);

    // Another image saved under the name takes the cache's reference from the first.
    Ref<IImage> other(MakeImage(1, 1));
    MSGS_ImgMgrSave replace { name.c_str(), other.get() };
    mgr->Msg(IMGMGR_SAVE, &replace);
    EXPECT_EQ(Get(name), other.get());
    EXPECT_EQ(image->RefCount(), 1);
    EXPECT_EQ(other->RefCount(), 2);
}

TEST_F(ImageMgrTest, RequestsWithoutNameOrImageDoNothingAndAnUnlistedImageIsOnlyReleased)
{
    Ref<IImage> image(MakeImage(1, 1));
    std::wstring name = tmp.wfile("none.bmp");
    MSGS_ImgMgrSave noImage { name.c_str(), nullptr };
    MSGS_ImgMgrSave noName { nullptr, image.get() };
    MSGS_ImgMgrSave emptyName { L"", image.get() };
    for (MSGS_ImgMgrSave* rec : { &noImage, &noName, &emptyName })
        EXPECT_EQ(mgr->Msg(IMGMGR_SAVE, rec), 0);
    EXPECT_EQ(mgr->Msg(IMGMGR_SAVE, nullptr), 0);
    EXPECT_EQ(mgr->Msg(IMGMGR_RELEASE, nullptr), 0);
    // Still only the Ref's reference: a refused save must not keep the image.
    EXPECT_EQ(image->RefCount(), 1);
    EXPECT_EQ(Get(name), nullptr);
    EXPECT_FALSE(ReadFileBytes(tmp.file("none.bmp"), nullptr).size());

    // This is the reference that the release below uses up. Without it the cache would take the
    // Ref's own, and the Ref would later release a destroyed image.
    image->AddRef();
    ReleaseImage(image.get());
    EXPECT_EQ(image->RefCount(), 1);
}

TEST_F(ImageMgrTest, TheCacheGoesWithCachedAndFailedNamesListed)
{
    std::wstring good = tmp.wfile("d.png");
    WriteImage(good, 0xFFFFFFFF);
    IMObject* held = Load(good);
    // Leaves a name listed without an image, which the cache must get past when it is destroyed.
    Load(tmp.wfile("gone.png"));
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->RefCount(), 2);
    // Raises the count from 2 to 3, so that losing the cache's reference leaves 2.
    held->AddRef();
    mgr->Release();
    // TearDown releases mgr, so the pointer to the destroyed manager has to be replaced.
    mgr = MakeImageMgr();
    // Only the cache's reference went; the two of this test remain.
    EXPECT_EQ(held->RefCount(), 2);
    held->Release();
    held->Release();
}


} // namespace
