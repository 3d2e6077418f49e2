// File URLs from a drop or the clipboard: decoding never reads past the text, and a decoded
// path written back as a URL decodes to the same path.

#include "platform/ShellText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string url(reinterpret_cast<const char*>(data), size);
    std::string path, again;
    if (!ShellText::FileUrlToPath(url, path))
        return 0;
    if (!ShellText::FileUrlToPath(ShellText::PathToFileUrl(path), again) || again != path)
        std::abort();
    return 0;
}
