/*
 * Fills the table of Xlib pointers from libX11 through LoadFunctions, which is given the binder
 * and the reporter.
 */
#include "platform/sdl/X11Lib.h"

#include "platform/SharedLib.h"

#include <cstdio>

namespace platform {

namespace {

bool BindX11(SharedLib& lib, X11Lib& table)
{
    bool ok = true;
// The field's name doubles as the symbol's; after one failed Bind, && skips the remaining lookups.
#define FWK_X11_BIND(name) ok = ok && lib.Bind(table.name, #name);
    FWK_X11_FUNCTIONS(FWK_X11_BIND)
#undef FWK_X11_BIND
    return ok;
}

void ReportX11(const std::string& reason)
{
    std::fprintf(stderr, "X11: cannot load %s: %s\n", FWK_X11_SONAME, reason.c_str());
}

} // namespace

const X11Lib* LoadX11()
{
    return LoadFunctions<X11Lib>(FWK_X11_SONAME, BindX11, ReportX11);
}

} // namespace platform
