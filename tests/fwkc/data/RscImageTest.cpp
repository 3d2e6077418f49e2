// Images in packs: the IMAGE lines of a package's resource script and PB_FIND_BLOCK_IMAGE decode
// the package's items by their names' types.

#include "tests/fwkc/data/PackFixture.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "tests/support/TestFiles.h"

namespace {

// Encodes 2 x 1 images, stores them as pack items or as a file beside a script, and checks the
// first pixel of what the resource manager or PB_FIND_BLOCK_IMAGE decodes from them. Encoded and
// FirstPixel mirror each other, so a 32-bit value written by one is read back unchanged by the
// other. The script tests put the packs or files in place first, then make the manager, then ask
// for objects by id through Obj.
class RscImage : public PackTest {
protected:
    void TearDown() override
    {
        // The manager is a member and would otherwise live until the fixture object is destroyed,
        // after PackTest::TearDown has run.
        rsc.reset();
        PackTest::TearDown();
    }

    // A 2 x 1 image of the two pixel values encoded in the given type.
    static std::string Encoded(IMGFILETYPE type, uint32_t left, uint32_t right)
    {
        Ref<IImage> image(MakeImage(2, 1));
        auto* info = reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        // Byte k of a pixel takes bits 8k to 8k + 7 of its value: 0xFF123456 is stored as 56 34 12
        // FF.
        for (int k = 0; k < 4; ++k) {
            info->pixels[k] = static_cast<unsigned char>(left >> (8 * k));
            info->pixels[4 + k] = static_cast<unsigned char>(right >> (8 * k));
        }
        void* block = nullptr;
        unsigned int n = SaveImgToMem(image.get(), type, &block);
        // The bytes are copied before the block they came from is freed.
        std::string bytes(static_cast<const char*>(block), n);
        SysMemFree(block);
        return bytes;
    }

    static uint32_t FirstPixel(IMObject* image)
    {
        auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        const unsigned char* p = info->pixels;
        // The top byte is widened before its shift, because 0xFF << 24 does not fit in a signed
        // int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }

    IMObject* Obj(uint32_t id)
    {
        return reinterpret_cast<IMObject*>(rsc->Msg(RSCMGR_RSC_OBJ, MsgParam(id)));
    }

    Ref<IMObject> rsc;
};

TEST_F(RscImage, ImageLinesOfAPackagesScriptLoadTheImagesOfThatPackage)
{
    // Commas or a space after the id, and either letter case in keyword and extension, must work
    // alike.
    const std::string script = "XPID 0\nIMAGE 1,\"a.png\"\nIMAGE 2 \"b.BMP\"\nimage 3,\"c.pfimg\"\n"
                               "IMAGE 4,\"missing.png\"\nIMAGE 5,\"zipped.png\"\nEND\n";
    std::string png = Encoded(IMGFILE_PNG, 0xFF0000FF, 0xFF00FF00);
    AddMemPack({ PackItem("pkg.rsc", script), PackItem("a.png", png),
        PackItem("b.BMP", Encoded(IMGFILE_BMP, 0xFF123456, 0)),
        PackItem("c.pfimg", Encoded(IMGFILE_PFIMG, 0x80ABCDEF, 0)),
        PackItem("zipped.png", std::string(4000, '\0'), true) });
    rsc.reset(MakeRscMgr());
    ASSERT_TRUE(Obj(1));
    EXPECT_EQ(Obj(1)->Msg(IMG_IS_IMAGE, nullptr), 1);
    EXPECT_EQ(FirstPixel(Obj(1)), 0xFF0000FFu);
    ASSERT_TRUE(Obj(2));
    EXPECT_EQ(FirstPixel(Obj(2)), 0xFF123456u);
    ASSERT_TRUE(Obj(3));
    EXPECT_EQ(FirstPixel(Obj(3)), 0x80ABCDEFu);
    EXPECT_EQ(Obj(4), nullptr);
    EXPECT_EQ(Obj(5), nullptr) << "a compressed item is handed over as stored and is no PNG";
}

TEST_F(RscImage, AScriptFileTakesItsImagesFromItsFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("pic.bmp"), Encoded(IMGFILE_BMP, 0xFF010203, 0)));
    ASSERT_TRUE(WriteFileBytes(dir.file("s.rsc"), "XPID 0\nIMAGE 9,\"pic.bmp\"\nEND\n"));
    rsc.reset(MakeRscMgr());
    // rec keeps a pointer into name, so name has to outlive the message.
    std::wstring name = dir.wfile("s.rsc");
    MSGS_RscLoadFile rec { name.c_str() };
    ASSERT_EQ(rsc->Msg(RSCMGR_LOAD_RSC_FILE, &rec), 1);
    ASSERT_TRUE(Obj(9));
    EXPECT_EQ(FirstPixel(Obj(9)), 0xFF010203u);
}

TEST_F(RscImage, FindBlockImageDecodesAnItemOfTheMatchingPacks)
{
    AddMemPack(
        { PackItem("logo.png", Encoded(IMGFILE_PNG, 0xFF00FF00, 0)), PackItem("bad.png", "nope") });
    // A null first member leaves the packs unrestricted, and LOGO.png must find logo.png in spite
    // of its case.
    MSGS_PbFindBlockImage find { nullptr, L"LOGO.png" };
    Ref<IMObject> image(reinterpret_cast<IMObject*>(Send(PB_FIND_BLOCK_IMAGE, &find)));
    ASSERT_TRUE(image);
    EXPECT_EQ(FirstPixel(image.get()), 0xFF00FF00u);
    MSGS_PbFindBlockImage other { L"nomatch", L"logo.png" };
    EXPECT_EQ(Send(PB_FIND_BLOCK_IMAGE, &other), 0);
    MSGS_PbFindBlockImage missing { nullptr, L"none.png" };
    EXPECT_EQ(Send(PB_FIND_BLOCK_IMAGE, &missing), 0);
    MSGS_PbFindBlockImage bad { nullptr, L"bad.png" };
    EXPECT_EQ(Send(PB_FIND_BLOCK_IMAGE, &bad), 0);
}

} // namespace
