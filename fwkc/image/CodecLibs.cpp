// The codec libraries that are loaded when first used: libtiff when the first TIFF is read or
// written (TiffLib.h), libjpeg for the first JPEG (JpegLib.h).

#include "fwkc/image/JpegLib.h"
#include "fwkc/image/TiffLib.h"
#include "fwkc/sdk/SysLog.h"

#include <string>

namespace {

// Logs what can no longer be done and why the library could not be loaded.
void LogCodecLibFailure(const wchar_t* lost, const std::string& reason)
{
    std::wstring text;
    for (unsigned char c : reason) // the loader's words: ASCII, but for a file name
        text += wchar_t(c);
    SysLogW(lost, text.c_str());
}

} // namespace

const TiffLib* LoadTiff()
{
    return platform::LoadFunctions<TiffLib>(FWK_TIFF_SONAME,
        FWK_LIB_BINDER(TiffLib, FWK_TIFF_FUNCTIONS), [](const std::string& reason) {
            LogCodecLibFailure(L"TIFF images cannot be read or written: ", reason);
        });
}

const JpegLib* LoadJpeg()
{
    return platform::LoadFunctions<JpegLib>(FWK_JPEG_SONAME,
        FWK_LIB_BINDER(JpegLib, FWK_JPEG_FUNCTIONS), [](const std::string& reason) {
            LogCodecLibFailure(L"JPEG images cannot be read or written: ", reason);
        });
}
