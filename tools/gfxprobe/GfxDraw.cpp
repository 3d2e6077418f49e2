/*
 * Draws a script onto a new image and writes the result to a file. The operands are checked and
 * the script is read before anything is made; then a palette manager and a session are supplied if
 * their global slots are empty. The script runs through a drawing context, the finished pixels are
 * reordered, and the image is encoded in memory before the output file is opened.
 */
#include "tools/gfxprobe/GfxDraw.h"

#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "tools/gfxprobe/DrawScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The user's session lets the script decide about anti-aliased lines (its "aa" request).
class ProbeSession : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        return msg == SESSION_GET_DATA ? reinterpret_cast<MRESULT>(m_words) : IMObject::Msg(msg, param);
    }

private:
    // Read by the receiver as the session's data, so the position of the single 1 matters.
    uint32_t m_words[64] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
};

bool ParseSide(const char* text, uint32_t* out)
{
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    // Rejects an empty text and trailing characters, as in "12px". A number too large for strtoul
    // comes back as its maximum and fails the upper bound.
    if (!*text || *end || v < 1 || v > IMG_MAX_SIDE)
        return false;
    *out = uint32_t(v);
    return true;
}

int Fail(const std::string& why)
{
    std::fprintf(stderr, "gfxprobe draw: %s\n", why.c_str());
    return 1;
}

// The drawing engine keeps colours with red and blue exchanged (the window bitmap's order);
// image files hold the image order, so the bytes are put back before saving.
void ToImageOrder(IImage* image)
{
    // Swaps bytes 0 and 2 of each 4-byte pixel: 10 20 30 FF becomes 30 20 10 FF. A second call
    // would undo the first, so it runs once, after the drawing.
    auto* info = reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    for (uint32_t i = 0; i + 4 <= info->size; i += 4)
        std::swap(info->pixels[i], info->pixels[i + 2]);
}

}  // namespace

int GfxProbeDraw(int argc, char** args)
{
    if (argc != 4)
        return Fail("usage: gfxprobe draw W H SCRIPT OUT");
    uint32_t w, h;
    if (!ParseSide(args[0], &w) || !ParseSide(args[1], &h))
        return Fail("W and H must be whole numbers from 1 to " + std::to_string(IMG_MAX_SIDE));
    std::ifstream in(args[2], std::ios::binary);
    if (!in)
        return Fail(std::string("cannot read ") + args[2]);
    std::ostringstream text;
    text << in.rdbuf();
    // Widened byte by byte, which serves only to find the file type; the file itself is opened by
    // the original operand.
    std::wstring outName(args[3], args[3] + std::string(args[3]).size());
    IMGFILETYPE type = GetImageFileType(outName.c_str());
    if (type == IMGFILE_NONE)
        return Fail(std::string("unknown image type of ") + args[3]);

    GetGPAdr();
    Ref<IMObject> palette;
    if (!GPObj(GP_PALETTE_MGR))
        palette.reset(MakePaletteMgr());  // it stores itself in slot 4
    ProbeSession session;
    if (!GPObj(GP_SESSION_MGR))
        pgp[GP_SESSION_MGR] = &session;

    Ref<IImage> image(MakeImage(w, h));
    if (!image)
        return Fail("cannot make the image");
    std::string error;
    bool ok;
    {
        // The inner block releases the context before the pixels are reordered and encoded.
        Ref<IDraw> dc(MakeDraw(image.get()));
        ok = RunDrawScript(dc.get(), text.str(), &error);
    }
    // Takes out only the session put in above; one that was there before stays.
    if (pgp[GP_SESSION_MGR] == &session)
        pgp[GP_SESSION_MGR] = nullptr;
    if (!ok)
        return Fail(std::string(args[2]) + ": " + error);
    ToImageOrder(image.get());
    void* block = nullptr;
    unsigned int size = SaveImgToMem(image.get(), type, &block);
    if (!size)
        return Fail("cannot encode the image");
    std::FILE* f = std::fopen(args[3], "wb");
    bool written = f && std::fwrite(block, 1, size, f) == size;
    // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
    // write.
    if (f && std::fclose(f) != 0)
        written = false;
    SysMemFree(block);
    if (!written) {
        std::remove(args[3]);
        return Fail(std::string("cannot write ") + args[3]);
    }
    return 0;
}
