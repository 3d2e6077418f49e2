#pragma once
// The libtiff functions that the TIFF codec calls, loaded with the library when the first TIFF
// is read or written (platform/SharedLib.h says why), typed from libtiff's own header.

#include "platform/SharedLib.h"

#include <tiffio.h>

#define FWK_TIFF_FUNCTIONS(X)                                                                      \
    X(TIFFClientOpenExt)                                                                           \
    X(TIFFClose)                                                                                   \
    X(TIFFFlush)                                                                                   \
    X(TIFFGetField)                                                                                \
    X(TIFFGetFieldDefaulted)                                                                       \
    X(TIFFGetStrileByteCountWithErr)                                                               \
    X(TIFFGetStrileOffsetWithErr)                                                                  \
    X(TIFFIsTiled)                                                                                 \
    X(TIFFNumberOfStrips)                                                                          \
    X(TIFFNumberOfTiles)                                                                           \
    X(TIFFOpenOptionsAlloc)                                                                        \
    X(TIFFOpenOptionsFree)                                                                         \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                          \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                         \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                        \
    X(TIFFReadRGBAImageOriented)                                                                   \
    X(TIFFSetField)                                                                                \
    X(TIFFTileSize64)                                                                              \
    X(TIFFVStripSize64)                                                                            \
    X(TIFFWriteEncodedStrip)

struct TiffLib {
    FWK_TIFF_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when libtiff or one of its
// functions cannot be loaded, which is logged once. TIFF files then fail to read and write
// like damaged ones.
const TiffLib* LoadTiff();
