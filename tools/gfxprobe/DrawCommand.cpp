// gfxprobe draw W H SCRIPT OUT: the drawing script run on a new W x H opaque black image, saved
// by OUT's file type. The script's syntax is in tools/README.md.

#include "tools/gfxprobe/ProbeCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "tools/gfxprobe/DrawScript.h"
#include "tools/gfxprobe/ImageFiles.h"

#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr uint64_t kMaxScriptBytes = 1u << 20;

// The session lets the script decide about anti-aliased lines (its "aa" request).
class ProbeSession : public IMObject {
public:
    ProbeSession() { m_data.antialiasing = 1; }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        return msg == SESSION_GET_DATA ? reinterpret_cast<MRESULT>(&m_data) : IMObject::Msg(msg, param);
    }

private:
    SESSIONDATA m_data {};
};

bool ParseSide(const char* text, uint32_t* out)
{
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v < 1 || v > IMG_MAX_SIDE)
        return false;
    *out = uint32_t(v);
    return true;
}

}  // namespace

int RunDraw(char** operands)
{
    uint32_t w, h;
    if (!ParseSide(operands[0], &w) || !ParseSide(operands[1], &h))
        return ProbeFail("W and H must be whole numbers from 1 to " + std::to_string(IMG_MAX_SIDE));
    // Images are held whole at 4 bytes a pixel, and the framework makes none over IMG_MAX_BYTES
    // (a 32768 x 32768 image would take 4 GiB).
    const uint64_t pixels = uint64_t(w) * h;
    if (pixels > IMG_MAX_BYTES / 4) {
        return ProbeFail(std::to_string(w) + " x " + std::to_string(h) + " is " + std::to_string(pixels)
            + " pixels; an image holds at most " + std::to_string(IMG_MAX_BYTES / 4) + " (" + std::to_string(IMG_MAX_BYTES >> 20)
            + " MiB at 4 bytes a pixel)");
    }
    if (OutputIsInput(operands[3], operands[2]))
        return 1;
    // A script is a few lines a picture: one far larger is the wrong file, refused unread.
    std::string text, error;
    if (!toolio::ReadInputFile(operands[2], text, error, kMaxScriptBytes))
        return ProbeFail("cannot read " + error);
    std::wstring outName = ProbeFileName(operands[3]);
    if (GetImageFileType(outName.c_str()) == IMGFILE_NONE)
        return ProbeFail("no image type for " + toolio::Printable(operands[3]));

    Ref<IMObject> palette(MakePaletteMgr());  // colour references resolve as in the program
    ProbeSession session;
    pgp[GP_SESSION_MGR] = &session;
    Ref<IImage> image(MakeImage(w, h));
    bool ok = false;
    if (image) {
        Ref<IDraw> dc(MakeDraw(image.get()));
        ok = RunDrawScript(dc.get(), text, &error);
    }
    pgp[GP_SESSION_MGR] = nullptr;
    if (!image)
        return ProbeFail("cannot make the image: out of memory");
    if (!ok)
        return ProbeFail(toolio::Printable(operands[2]) + ": " + error);
    return SaveImageFile(operands[3], image.get()) ? 0 : 1;
}
