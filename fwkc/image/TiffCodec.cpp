// TIFF through libtiff 4, whole blocks in memory through the library's client hooks (64-bit
// offsets and sizes, state per call, so codecs on two threads do not meet). Any TIFF that
// libtiff can turn into RGBA is read; images are written as one LZW strip of 8-bit RGBA with
// unassociated alpha, bottom row first (orientation 4), which reads back exactly.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/image/TiffLib.h"
#include "fwkc/object/SysMem.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

struct TiffBlock {
    unsigned char* data;
    uint64_t size; // bytes of data
    uint64_t pos = 0;
    uint64_t capacity; // allocated bytes when writing; 0 for a block that is only read
};

int Silent(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: nothing goes to standard error
}

tmsize_t ReadProc(thandle_t h, void* out, tmsize_t n)
{
    auto* b = static_cast<TiffBlock*>(h);
    if (n <= 0 || b->pos >= b->size)
        return 0;
    uint64_t take
        = static_cast<uint64_t>(n) < b->size - b->pos ? static_cast<uint64_t>(n) : b->size - b->pos;
    std::memcpy(out, b->data + b->pos, take);
    b->pos += take;
    return static_cast<tmsize_t>(take);
}

tmsize_t WriteProc(thandle_t h, void* in, tmsize_t n)
{
    auto* b = static_cast<TiffBlock*>(h);
    if (n < 0)
        return -1;
    uint64_t end = b->pos + static_cast<uint64_t>(n);
    if (end > UINT32_MAX)
        return -1;
    if (end > b->capacity) {
        uint64_t want = (end + 0xFFFF) & ~uint64_t(0xFFFF);
        if (want < b->capacity * 2)
            want = b->capacity * 2 < UINT32_MAX ? b->capacity * 2 : UINT32_MAX;
        auto* grown = static_cast<unsigned char*>(SysMemResize(b->data, want));
        if (!grown)
            return -1;
        b->data = grown;
        b->capacity = want;
    }
    if (b->pos > b->size) // a seek past the end leaves a gap of zeros
        std::memset(b->data + b->size, 0, b->pos - b->size);
    std::memcpy(b->data + b->pos, in, static_cast<size_t>(n));
    b->pos = end;
    if (end > b->size)
        b->size = end;
    return n;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    auto* b = static_cast<TiffBlock*>(h);
    switch (whence) {
    case SEEK_SET:
        b->pos = offset;
        break;
    case SEEK_CUR:
        b->pos += offset;
        break;
    case SEEK_END:
        b->pos = b->size + offset;
        break;
    }
    return b->pos;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t h)
{
    return static_cast<TiffBlock*>(h)->size;
}

// A block that is read is handed to libtiff as its mapping: tags and strips are then read in
// place, checked against the block's size, instead of through buffers that libtiff grows a
// megabyte at a time while it finds out how much the data really holds. libtiff never writes to
// a mapping. A block that is written is not mapped.
int MapProc(thandle_t h, void** base, toff_t* size)
{
    auto* b = static_cast<TiffBlock*>(h);
    if (b->capacity != 0)
        return 0;
    *base = b->data;
    *size = b->size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) { }

TIFF* Open(const TiffLib& t, TiffBlock* block, const char* mode)
{
    TIFFOpenOptions* opts = t.TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    t.TIFFOpenOptionsSetErrorHandlerExtR(opts, Silent, nullptr);
    t.TIFFOpenOptionsSetWarningHandlerExtR(opts, Silent, nullptr);
    t.TIFFOpenOptionsSetMaxSingleMemAlloc(opts, IMG_MAX_BYTES);
    TIFF* tif = t.TIFFClientOpenExt("memory", mode, block, ReadProc, WriteProc, SeekProc, CloseProc,
        SizeProc, MapProc, UnmapProc, opts);
    t.TIFFOpenOptionsFree(opts);
    return tif;
}

// libtiff premultiplies unassociated alpha when it makes RGBA; our pixels keep straight alpha, so
// the file's samples are asked for as they are.
void KeepStraightAlpha(const TiffLib& t, TIFF* tif)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!t.TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count != 1
        || kinds[0] != EXTRASAMPLE_UNASSALPHA)
        return;
    uint16_t assoc = EXTRASAMPLE_ASSOCALPHA;
    t.TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &assoc);
}

// The file's strips (or tiles) must lie in the block before its picture is made: every one has
// bytes, they end inside the block, and an uncompressed one holds all of its samples. A few bytes
// that only claim a large picture make none.
bool StripsInBlock(const TiffLib& t, TIFF* tif, uint64_t blockSize)
{
    const bool tiled = t.TIFFIsTiled(tif);
    const uint32_t count = tiled ? t.TIFFNumberOfTiles(tif) : t.TIFFNumberOfStrips(tif);
    if (count == 0)
        return false;
    uint16_t compression = COMPRESSION_NONE;
    t.TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    uint32_t height = 0;
    uint32_t rowsPerStrip = 0;
    t.TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    t.TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (rowsPerStrip == 0 || rowsPerStrip > height)
        rowsPerStrip = height;
    const uint32_t stripsPerPlane = rowsPerStrip ? (height - 1) / rowsPerStrip + 1 : 1;
    for (uint32_t i = 0; i < count; ++i) {
        int err = 0;
        uint64_t offset = t.TIFFGetStrileOffsetWithErr(tif, i, &err);
        uint64_t bytes = t.TIFFGetStrileByteCountWithErr(tif, i, &err);
        if (err || bytes == 0 || offset > blockSize || bytes > blockSize - offset)
            return false;
        if (compression != COMPRESSION_NONE)
            continue;
        uint64_t need = 0;
        if (tiled) {
            need = t.TIFFTileSize64(tif);
        } else {
            uint32_t first = (i % stripsPerPlane) * rowsPerStrip;
            uint32_t rows = first < height ? std::min(rowsPerStrip, height - first) : 0;
            need = t.TIFFVStripSize64(tif, rows);
        }
        if (bytes < need)
            return false;
    }
    return true;
}

// Swaps the first and third byte of every pixel: RGBA <-> BGRA.
void SwapRedBlue(unsigned char* p, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; i += 4) {
        unsigned char t = p[i];
        p[i] = p[i + 2];
        p[i + 2] = t;
    }
}

} // namespace

IImage* LoadTiffMem(const void* data, unsigned int size)
{
    if (!data || size == 0)
        return nullptr;
    const TiffLib* lib = LoadTiff();
    if (!lib)
        return nullptr;
    const TiffLib& t = *lib;
    TiffBlock block { static_cast<unsigned char*>(const_cast<void*>(data)), size, 0, 0 };
    TIFF* tif = Open(t, &block, "r");
    if (!tif)
        return nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytes = 0;
    IImage* image = nullptr;
    if (t.TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width)
        && t.TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) && ImgPixelBytes(width, height, bytes)
        && bytes && StripsInBlock(t, tif, size))
        image = MakeImageToFill(width, height);
    if (image) {
        KeepStraightAlpha(t, tif);
        const IMGINFO* info = ImgInfoOf(image);
        // The raster's first row is the bottom row, as in the image.
        auto* raster = reinterpret_cast<uint32_t*>(info->pixels);
        if (t.TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_BOTLEFT, 1)) {
            SwapRedBlue(info->pixels, info->size);
        } else {
            image->Release();
            image = nullptr;
        }
    }
    t.TIFFClose(tif);
    return image;
}

unsigned int SaveTiffMem(IImage* image, void** out)
{
    const IMGINFO* info = ImgInfoOf(image);
    const TiffLib* lib = LoadTiff();
    if (!out || !ImgInfoUsable(info) || info->width == 0 || info->height == 0 || !lib)
        return 0;
    const TiffLib& t = *lib;
    // The samples in file order, from a copy: the image stays untouched even if the save fails.
    auto* rgba = static_cast<unsigned char*>(SysMemAlloc(info->size));
    TiffBlock block { static_cast<unsigned char*>(SysMemAlloc(info->size / 2 + 4096)), 0, 0,
        info->size / 2 + 4096 };
    bool ok = false;
    TIFF* tif = rgba && block.data ? Open(t, &block, "w") : nullptr;
    if (tif) {
        std::memcpy(rgba, info->pixels, info->size);
        SwapRedBlue(rgba, info->size);
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        t.TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, info->width);
        t.TIFFSetField(tif, TIFFTAG_IMAGELENGTH, info->height);
        t.TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        t.TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        t.TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        t.TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        t.TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        t.TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        t.TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
        ok = t.TIFFWriteEncodedStrip(tif, 0, rgba, info->size) == static_cast<tmsize_t>(info->size);
        ok = t.TIFFFlush(tif) == 1 && ok;
        t.TIFFClose(tif);
    }
    SysMemFree(rgba);
    if (!ok || block.size == 0 || block.size > UINT32_MAX) {
        SysMemFree(block.data);
        return 0;
    }
    if (void* fitted = SysMemResize(block.data, block.size))
        block.data = static_cast<unsigned char*>(fitted);
    *out = block.data;
    return static_cast<unsigned int>(block.size);
}
