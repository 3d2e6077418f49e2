#include "tools/gfxprobe/ImageFiles.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "platform/AtomicFileWriter.h"
#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"
#include "tools/gfxprobe/ProbeCommand.h"

#include <string>

namespace {

const char* TypeName(IMGFILETYPE type)
{
    static const char* const kNames[] = { "", "BMP", "PNG", "ICO", "PFIMG", "JPEG", "TIFF" };
    return type <= IMGFILE_TIFF ? kNames[type] : "";
}

constexpr char kNoType[]
    = "no image type for its extension (.bmp, .png, .ico, .pfimg, .jpg, .jpeg, .tif, .tiff)";

// Why the bytes of a file gave no image: the framework's decoders say only that they failed.
std::string LoadFailure(const std::string& shown, const std::string& bytes, IMGFILETYPE type)
{
    if (type == IMGFILE_NONE)
        return shown + ": " + kNoType;
    if (bytes.empty())
        return shown + ": the file is empty";
    return shown + ": the " + TypeName(type) + " decoder refused it (damaged or cut short, or an image over "
        + std::to_string(IMG_MAX_SIDE) + " pixels a side or " + std::to_string(IMG_MAX_BYTES / 4) + " pixels)";
}

} // namespace

IImage* LoadImageFile(const char* operand)
{
    // The file named is the file read, byte for byte: its name goes to the decoder only for its
    // type, never through the framework's name expansion (a name beginning with '~' or '%', or
    // "link/../x.png", would lead the framework elsewhere).
    std::string bytes, error;
    if (!toolio::ReadInputFile(operand, bytes, error, kMaxImageFileBytes)) {
        ProbeFail("cannot load " + error);
        return nullptr;
    }
    const std::wstring name = ProbeFileName(operand);
    IImage* image = bytes.empty() ? nullptr : MakeImage(name.c_str(), bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (!image)
        ProbeFail("cannot load " + LoadFailure(toolio::Printable(operand), bytes, GetImageFileType(name.c_str())));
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
    // Written to exactly the file named, by the rules of every writer (AtomicFileWriter).
    AtomicFileWriter file;
    const bool written = file.Open(operand) && file.Write(block, size) && file.Commit();
    SysMemFree(block);
    if (!written)
        ProbeFail("cannot save " + shown + ": " + file.Reason());
    return written;
}
