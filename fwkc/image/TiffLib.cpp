/*
 * Looks up each libtiff function in the table by its own name and, if loading fails, logs the
 * reason as one wide-character line; LoadTiff passes both steps to the shared loader as callbacks.
 */
#include "fwkc/image/TiffLib.h"

#include "fwkc/sdk/SysLog.h"
#include "platform/SharedLib.h"

#include <string>

namespace {

bool Bind(platform::SharedLib& lib, TiffLib& table)
{
    bool ok = true;
#define FWK_TIFF_BIND(name) ok = ok && lib.Bind(table.name, #name);
    FWK_TIFF_FUNCTIONS(FWK_TIFF_BIND)
#undef FWK_TIFF_BIND
    return ok;
}

void Report(const std::string& reason)
{
    std::wstring text;
    for (unsigned char c : reason) // the loader's words: ASCII, but for a file name
        text += wchar_t(c);
    SysLogW(L"TIFF images cannot be read or written: ", text.c_str());
}

} // namespace

const TiffLib* LoadTiff()
{
    return platform::LoadFunctions<TiffLib>(FWK_TIFF_SONAME, Bind, Report);
}
