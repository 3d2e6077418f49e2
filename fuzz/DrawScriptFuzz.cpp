// gfxprobe's drawing script on a 24 x 16 image: any text must stop cleanly or draw inside.
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"
#include "tools/gfxprobe/DrawScript.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    Ref<IImage> image(MakeImage(24, 16));
    Ref<IDraw> dc(MakeDraw(image.get()));
    std::string error;
    RunDrawScript(dc.get(), std::string(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
