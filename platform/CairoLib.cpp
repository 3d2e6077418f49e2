/*
 * Loads the cairo function table for print jobs through LoadFunctions, wording the reason on
 * standard error when that fails.
 */
#include "platform/CairoLib.h"

#include <cstdio>
#include <string>

namespace platform {

const CairoLib* LoadCairo()
{
    return LoadFunctions<CairoLib>(FWK_CAIRO_SONAME, FWK_LIB_BINDER(CairoLib, FWK_CAIRO_FUNCTIONS),
        [](const std::string& reason) {
            std::fprintf(stderr, "Printing is not available: %s\n", reason.c_str());
        });
}

} // namespace platform
