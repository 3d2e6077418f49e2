/*
 * Fills the table of libjpeg functions, binding each name listed in JpegLib.h through
 * platform::LoadFunctions, with a callback that logs the reason for a failure.
 */
#include "fwkc/image/JpegLib.h"

#include "fwkc/sdk/SysLog.h"
#include "platform/SharedLib.h"

#include <string>

namespace {

bool BindJpeg(platform::SharedLib& lib, JpegLib& table)
{
    bool ok = true;
// After the first name that fails, && skips the remaining binds and ok stays false.
#define FWK_JPEG_BIND(name) ok = ok && lib.Bind(table.name, #name);
    FWK_JPEG_FUNCTIONS(FWK_JPEG_BIND)
#undef FWK_JPEG_BIND
    return ok;
}

void ReportJpeg(const std::string& reason)
{
    std::wstring text;
    for (unsigned char c : reason) // the loader's words: ASCII, but for a file name
        text += wchar_t(c);
    SysLogW(L"JPEG images cannot be read or written: ", text.c_str());
}

} // namespace

const JpegLib* LoadJpeg()
{
    return platform::LoadFunctions<JpegLib>(FWK_JPEG_SONAME, BindJpeg, ReportJpeg);
}
