// PNG through libpng 1.6, whole blocks in memory. Decoding asks libpng for blue, green, red,
// alpha samples (palette, grey, low depths and tRNS expanded, 16 bits stripped) and lets it
// write each row straight into the image, the file's top row into the last memory row.
// Encoding writes 8-bit RGBA from the image's rows the same way round.
//
// libpng reports errors by longjmp: every setjmp sits in a function of its own that holds no
// object with a destructor, and the state it changes lives in the caller's record.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/SysMem.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace {

void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) { }

struct PngReadState {
    const unsigned char* data;
    size_t size;
    size_t pos;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    IImage* image = nullptr;
};

// Reads never go past the block: a cut-off file is an error, not a second pass over its start.
void ReadBytes(png_structp png, png_bytep out, size_t n)
{
    auto* s = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (n > s->size - s->pos)
        png_error(png, "truncated");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}

void SetRows(png_bytep* rows, const IMGINFO* info)
{
    for (uint32_t k = 0; k < info->height; ++k)
        rows[k] = ImgRowTop(info, k);
}

bool DecodeInto(PngReadState* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_read_fn(s->png, s, ReadBytes);
    png_set_user_limits(s->png, IMG_MAX_SIDE, IMG_MAX_SIDE);
    // Text, profiles, palettes of suggestions and Exif data are not used; the library would
    // allocate and clear each one's declared length (up to 2 GiB from a few bytes) before reading
    // it, so they are skipped unread.
    static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    png_read_info(s->png, s->info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(s->png, s->info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    uint32_t bytes = 0;
    if (!ImgPixelBytes(width, height, bytes))
        return false;
    if (depth == 16)
        png_set_strip_16(s->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE || depth < 8)
        png_set_expand(s->png);
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(s->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->png);
    double fileGamma = 0;
    if (png_get_gAMA(s->png, s->info, &fileGamma))
        png_set_gamma(s->png, 2.2, fileGamma);
    png_set_bgr(s->png);
    png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER); // no alpha channel: opaque
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);
    if (png_get_rowbytes(s->png, s->info) != size_t(width) * 4)
        return false;
    s->image = MakeImageToFill(width, height);
    s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height ? height : 1)));
    if (!s->image || !s->rows)
        return false;
    SetRows(s->rows, ImgInfoOf(s->image));
    png_read_image(s->png, s->rows);
    png_read_end(s->png, nullptr);
    return true;
}

struct PngWriteState {
    unsigned char* block = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

void WriteBytes(png_structp png, png_bytep data, size_t n)
{
    auto* s = static_cast<PngWriteState*>(png_get_io_ptr(png));
    if (n > s->capacity - s->size) {
        size_t want = s->capacity * 2 > s->size + n ? s->capacity * 2 : s->size + n;
        auto* grown = static_cast<unsigned char*>(SysMemResize(s->block, want));
        if (!grown)
            png_error(png, "out of memory");
        s->block = grown;
        s->capacity = want;
    }
    std::memcpy(s->block + s->size, data, n);
    s->size += n;
}

void FlushBytes(png_structp) { }

bool EncodePngFrom(PngWriteState* s, const IMGINFO* info)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_set_write_fn(s->png, s, WriteBytes, FlushBytes);
    png_set_IHDR(s->png, s->info, info->width, info->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 sig { 8, 8, 8, 8, 8 };
    png_set_sBIT(s->png, s->info, &sig);
    png_write_info(s->png, s->info);
    png_set_bgr(s->png);
    SetRows(s->rows, info);
    png_write_image(s->png, s->rows);
    png_write_end(s->png, nullptr);
    return true;
}

} // namespace

IImage* LoadPngMem(const void* data, unsigned int size)
{
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return nullptr;
    PngReadState s { static_cast<const unsigned char*>(data), size, 0 };
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    bool ok = s.info && DecodeInto(&s);
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    std::free(s.rows);
    if (!ok && s.image) {
        s.image->Release();
        s.image = nullptr;
    }
    return s.image;
}

unsigned int SavePngMem(IImage* image, void** out)
{
    const IMGINFO* info = ImgInfoOf(image);
    if (!out || !ImgInfoUsable(info) || info->width == 0 || info->height == 0)
        return 0;
    PngWriteState s;
    s.capacity = info->size / 2 + 4096;
    s.block = static_cast<unsigned char*>(SysMemAlloc(s.capacity));
    s.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * info->height));
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    bool ok = s.block && s.rows && s.info && EncodePngFrom(&s, info);
    png_destroy_write_struct(&s.png, &s.info);
    std::free(s.rows);
    if (!ok || s.size > UINT32_MAX) {
        SysMemFree(s.block);
        return 0;
    }
    if (void* fitted = SysMemResize(s.block, s.size))
        s.block = static_cast<unsigned char*>(fitted);
    *out = s.block;
    return static_cast<unsigned int>(s.size);
}
