// gfxprobe dump and convert: images loaded and saved through the image files, by file type.

#include "tools/gfxprobe/ProbeCommand.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"

#include "tools/gfxprobe/ImageFiles.h"

#include <cstdio>
#include <string>

// Both commands load the image through LoadImageFile and hold it in a Ref for the call; one prints
// its size and pixels as text, the other saves it under a second name.
int RunDump(char** operands)
{
    Ref<IImage> image(LoadImageFile(operands[0]));
    if (!image)
        return 1;
    const auto* info = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    std::string out = std::to_string(info->width) + " " + std::to_string(info->height) + "\n";
    // Fits the longest piece exactly: a space, eight hex digits and the terminating null.
    char hex[10];
    for (uint32_t y = 0; y < info->height; ++y) {
        // Rows are stored bottom-up: with height 16, the first line printed comes from row 15.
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
    // Checked before loading, so a refused pair costs no decoding; OutputIsInput has already
    // printed the reason.
    if (OutputIsInput(operands[1], operands[0]))
        return 1;
    Ref<IImage> image(LoadImageFile(operands[0]));
    if (!image)
        return 1;
    return SaveImageFile(operands[1], image.get()) ? 0 : 1;
}
