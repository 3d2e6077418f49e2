// Decodes the input as a PNG file through the image files, then saves and loads the image
// again; the pixels must come back unchanged.

#include "fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(L"fuzz.png", data, size, true);
}
