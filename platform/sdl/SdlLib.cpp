#include "platform/sdl/SdlLib.h"

#include "platform/SharedLib.h"

#include <cstdio>

namespace platform {

namespace {

bool BindSdl(SharedLib& lib, SdlLib& table)
{
    bool ok = true;
#define FWK_SDL_BIND(name) ok = ok && lib.Bind(table.name, #name);
    FWK_SDL_FUNCTIONS(FWK_SDL_BIND)
#undef FWK_SDL_BIND
    return ok;
}

void ReportSdl(const std::string& reason)
{
    std::fprintf(stderr, "SDL: cannot load %s: %s\n", FWK_SDL_SONAME, reason.c_str());
}

} // namespace

const SdlLib* LoadSdl()
{
    return LoadFunctions<SdlLib>(FWK_SDL_SONAME, BindSdl, ReportSdl);
}

} // namespace platform
