#include "platform/CairoLib.h"

#include "platform/SharedLib.h"

#include <cstdio>

namespace platform {

namespace {

bool Bind(SharedLib& lib, CairoLib& table)
{
    bool ok = true;
#define FWK_CAIRO_BIND(name) ok = ok && lib.Bind(table.name, #name);
    FWK_CAIRO_FUNCTIONS(FWK_CAIRO_BIND)
#undef FWK_CAIRO_BIND
    return ok;
}

void Report(const std::string& reason)
{
    std::fprintf(stderr, "Printing is not available: %s\n", reason.c_str());
}

} // namespace

const CairoLib* LoadCairo()
{
    return LoadFunctions<CairoLib>(FWK_CAIRO_SONAME, Bind, Report);
}

} // namespace platform
