#pragma once
// The libjpeg functions that the JPEG codec calls, loaded with the library when the first JPEG
// is read or written (platform/SharedLib.h says why), typed from libjpeg's own header.
// jpeg_create_compress and jpeg_create_decompress are macros over jpeg_CreateCompress and
// jpeg_CreateDecompress, which take the header's version and struct size: those are bound.

#include "platform/SharedLib.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#define FWK_JPEG_FUNCTIONS(X)                                                                      \
    X(jpeg_CreateCompress)                                                                         \
    X(jpeg_CreateDecompress)                                                                       \
    X(jpeg_destroy_compress)                                                                       \
    X(jpeg_destroy_decompress)                                                                     \
    X(jpeg_finish_compress)                                                                        \
    X(jpeg_finish_decompress)                                                                      \
    X(jpeg_mem_dest)                                                                               \
    X(jpeg_mem_src)                                                                                \
    X(jpeg_read_header)                                                                            \
    X(jpeg_read_scanlines)                                                                         \
    X(jpeg_set_defaults)                                                                           \
    X(jpeg_start_compress)                                                                         \
    X(jpeg_start_decompress)                                                                       \
    X(jpeg_std_error)                                                                              \
    X(jpeg_write_scanlines)

struct JpegLib {
    FWK_JPEG_FUNCTIONS(FWK_LIB_POINTER)
};

// The table, loaded on the first call (from any thread); null when libjpeg or one of its
// functions cannot be loaded, which is logged once. JPEG files then fail to read and write
// like damaged ones.
const JpegLib* LoadJpeg();
