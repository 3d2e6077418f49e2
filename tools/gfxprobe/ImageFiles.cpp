#include "tools/gfxprobe/ImageFiles.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"
#include "tools/gfxprobe/ProbeCommand.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

const char* TypeName(IMGFILETYPE type)
{
    static const char* const kNames[] = { "", "BMP", "PNG", "ICO", "PFIMG", "JPEG", "TIFF" };
    return type <= IMGFILE_TIFF ? kNames[type] : "";
}

constexpr char kNoType[]
    = "no image type for its extension (.bmp, .png, .ico, .pfimg, .jpg, .jpeg, .tif, .tiff)";

// Why a file that opened gave no image. The framework's loader says only that it failed, so the
// file is read through once more (a piece at a time) to tell a read error from a decoder's refusal.
std::string LoadFailure(toolio::InputFile& file, IMGFILETYPE type)
{
    if (type == IMGFILE_NONE)
        return file.Shown() + ": " + kNoType;
    if (file.Size() == 0)
        return file.Shown() + ": the file is empty";
    std::string error;
    char piece[65536];
    size_t got = 0;
    do {
        if (!file.Read(piece, sizeof piece, got, error))
            return error;
    } while (got);
    return file.Shown() + ": the " + TypeName(type) + " decoder refused it (damaged or cut short, or an image over "
        + std::to_string(IMG_MAX_SIDE) + " pixels a side or " + std::to_string(IMG_MAX_BYTES / 4) + " pixels)";
}

} // namespace

IImage* LoadImageFile(const char* operand)
{
    std::string error;
    toolio::InputFile file;
    if (!file.Open(operand, error)) {
        ProbeFail("cannot load " + error);
        return nullptr;
    }
    if (file.Size() > kMaxImageFileBytes) {
        ProbeFail("cannot load " + file.Shown() + ": too large (" + std::to_string(file.Size())
            + " bytes; an image file of at most " + std::to_string(kMaxImageFileBytes) + " is read)");
        return nullptr;
    }
    const std::wstring name = ProbeFileName(operand);
    IImage* image = MakeImage(name.c_str());
    if (!image)
        ProbeFail("cannot load " + LoadFailure(file, GetImageFileType(name.c_str())));
    return image;
}

bool OutputIsInput(const char* output, const char* input)
{
    if (!toolio::SameFile(output, input))
        return false;
    ProbeFail(toolio::Printable(output) + ": is the input " + toolio::Printable(input)
        + ", which the image would replace");
    return true;
}

bool SaveImageFile(const char* operand, IImage* image)
{
    const std::string shown = toolio::Printable(operand);
    const std::wstring name = ProbeFileName(operand);
    const IMGFILETYPE type = GetImageFileType(name.c_str());
    if (type == IMGFILE_NONE) {
        ProbeFail("cannot save " + shown + ": " + kNoType);
        return false;
    }
    // Encoded here and written as SaveImgFile writes it, so that the step that failed is known.
    void* block = nullptr;
    const unsigned int size = SaveImgToMem(image, type, &block);
    if (!size) {
        const auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        ProbeFail("cannot save " + shown + ": the " + TypeName(type) + " encoder refused the "
            + std::to_string(info->width) + " x " + std::to_string(info->height) + " image");
        return false;
    }
    MSGS_SvcSaveFile save { name.c_str(), block, size };
    errno = 0;
    const bool written = GPSend(GP_SERVICES, SVC_SAVE_FILE, &save) != 0;
    // The save's own calls leave the system's reason for the step that failed.
    const int reason = errno;
    SysMemFree(block);
    if (!written)
        ProbeFail("cannot save " + shown + ": " + (reason ? std::strerror(reason) : "the file could not be written"));
    return written;
}
