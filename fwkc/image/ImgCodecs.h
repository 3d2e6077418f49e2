#pragma once
// The six image codecs behind the image files (ImgFiles.cpp). Every decoder is given the length
// of its input and never reads past it; it returns a new image (IImage.h layout) or null, and
// never takes over the block it is given. Every encoder stores a new block from the system
// allocator at out and returns its byte count, or returns 0 and leaves out untouched.

#include "fwkc/sdk/IImage.h"

// Windows bitmaps: 4, 8 (plain and RLE8), 24 and 32 bits in; 32 bits with alpha out.
IImage* LoadBmpMem(const void* data, unsigned int size);
// Decodes from the 40-byte info header on; bitsOffset counts from the info header, 0: the bits
// follow the info header directly.
IImage* LoadBmpMem2(const void* info, unsigned int size, unsigned int bitsOffset);
// noFileHeader: the block starts with the info header (no 14-byte file header).
unsigned int SaveBmpMem(IImage* image, void** out, bool noFileHeader);

// Windows icons: one entry chosen from the directory; written as one entry with a palette.
IImage* LoadIcoMem(const void* data, unsigned int size);
unsigned int SaveIcoMem(IImage* image, void** out);

// The framework's own format: a 64-byte header and the pixels as a zlib stream.
IImage* LoadPFImgMem(const void* data, unsigned int size);
unsigned int SavePFImgMem(IImage* image, void** out);

IImage* LoadJpgMem(const void* data, unsigned int size);
unsigned int SaveJpgMem(IImage* image, void** out);

IImage* LoadPngMem(const void* data, unsigned int size);
unsigned int SavePngMem(IImage* image, void** out);

IImage* LoadTiffMem(const void* data, unsigned int size);
unsigned int SaveTiffMem(IImage* image, void** out);
