// gfxprobe dump and convert: images loaded and saved through the image files, by file type.

#include "tools/gfxprobe/ProbeCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"

#include "tools/common/InputFile.h"
#include "tools/common/Printable.h"

#include <cstdio>
#include <string>

namespace {

// The image of a file named on the command line; null with the reason shown. Only a regular
// file is opened, so a folder, a device or a FIFO is refused at once.
IImage* LoadImage(const char* operand)
{
    std::string error;
    toolio::InputFile file;
    if (!file.Open(operand, error)) {
        ProbeFail("cannot load " + error);
        return nullptr;
    }
    IImage* image = MakeImage(ProbeFileName(operand).c_str());
    if (!image)
        ProbeFail("cannot load " + toolio::Printable(operand));
    return image;
}

} // namespace

int RunDump(char** operands)
{
    Ref<IImage> image(LoadImage(operands[0]));
    if (!image)
        return 1;
    const auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    std::string out = std::to_string(info->width) + " " + std::to_string(info->height) + "\n";
    char hex[10];
    for (uint32_t y = 0; y < info->height; ++y) {
        const unsigned char* row = info->pixels + size_t(info->height - 1 - y) * info->stride;
        for (uint32_t x = 0; x < info->width; ++x) {
            const unsigned char* p = row + 4 * x;
            std::snprintf(
                hex, sizeof hex, "%s%02X%02X%02X%02X", x ? " " : "", p[3], p[2], p[1], p[0]);
            out += hex;
        }
        out += "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : ProbeFail("cannot write the output");
}

int RunConvert(char** operands)
{
    Ref<IImage> image(LoadImage(operands[0]));
    if (!image)
        return 1;
    if (!SaveImgFile(ProbeFileName(operands[1]).c_str(), image.get()))
        return ProbeFail("cannot save " + toolio::Printable(operands[1]));
    return 0;
}
