#pragma once
// The cairo functions that print jobs call (platform/PdfWriter.h), loaded with the library when
// the first job begins (platform/SharedLib.h says why), typed from cairo's own headers.

#include "platform/SharedLib.h"

#include <cairo-pdf.h>
#include <cairo.h>

#define FWK_CAIRO_FUNCTIONS(X)                                                                     \
    X(cairo_create)                                                                                \
    X(cairo_destroy)                                                                               \
    X(cairo_format_stride_for_width)                                                               \
    X(cairo_image_surface_create_for_data)                                                         \
    X(cairo_paint)                                                                                 \
    X(cairo_pdf_surface_create_for_stream)                                                         \
    X(cairo_pdf_surface_set_metadata)                                                              \
    X(cairo_restore)                                                                               \
    X(cairo_save)                                                                                  \
    X(cairo_scale)                                                                                 \
    X(cairo_set_source_surface)                                                                    \
    X(cairo_show_page)                                                                             \
    X(cairo_status)                                                                                \
    X(cairo_surface_destroy)                                                                       \
    X(cairo_surface_finish)                                                                        \
    X(cairo_surface_status)                                                                        \
    X(cairo_translate)

namespace platform {

struct CairoLib {
    FWK_CAIRO_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when cairo or one of its
// functions cannot be loaded, which is reported once on standard error. Print jobs then fail
// to begin.
const CairoLib* LoadCairo();

} // namespace platform
