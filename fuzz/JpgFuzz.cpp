// Decodes the input as a JPEG file through the image files, then saves and loads the image
// again.

#include "fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage(L"fuzz.jpg", data, size, false);
}
