// JPEG through libjpeg-turbo (libjpeg 6.2 interface), whole blocks in memory. Grey and colour
// files are decoded by the library straight into the image's rows as blue, green, red, alpha 255;
// four-component (CMYK, YCCK) files are converted to RGB here. Encoding reads the image's rows
// as blue, green, red, x (alpha is dropped) at the library's default quality.
//
// The library's errors end in a longjmp back to the codec, so a corrupt file gives no image
// instead of ending the process; a file that ends early is refused rather than padded. Every
// setjmp sits in a function that holds no object with a destructor. libjpeg is loaded when the
// first JPEG is read or written (fwkc/image/JpegLib.h) and called through its table.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/image/JpegLib.h"
#include "fwkc/object/SysMem.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jerror.h> // after jpeglib.h (JpegLib.h): the message codes

namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated = false;
};

void OnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1);
}

// Warnings are not shown; the ones that say the data ended early, the file's or a scan's (which
// the library would pad with grey), make the image a failure.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    if (level < 0 && (err->pub.msg_code == JWRN_JPEG_EOF || err->pub.msg_code == JWRN_HIT_MARKER))
        err->truncated = true;
}

void InitErrors(const JpegLib& t, ErrorMgr& err)
{
    t.jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
}

struct ReadState {
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    IImage* image = nullptr;
    unsigned char* row = nullptr; // the first row, and every row of a four-component file
};

inline unsigned char Mul255(unsigned int a, unsigned int b)
{
    unsigned int t = a * b + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

// Adobe's files store CMYK inverted; others store it plain.
void CmykToBgra(const unsigned char* src, unsigned char* dst, uint32_t width, bool inverted)
{
    for (uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
        unsigned int c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = Mul255(y, k);
        dst[1] = Mul255(m, k);
        dst[2] = Mul255(c, k);
        dst[3] = 0xFF;
    }
}

// Huffman-coded data spend at least one bit on every 8 x 8 block of every component (its DC
// code), so a file declares no more blocks than eight times its bytes. A few bytes that claim a
// huge picture are refused before the library makes buffers for it (a progressive file's hold
// the whole picture). Arithmetic coding can spend less, so it is not bounded here.
bool DataCanHoldBlocks(const jpeg_decompress_struct& cinfo, unsigned int size)
{
    if (cinfo.arith_code)
        return true;
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks <= uint64_t(size) * 8;
}

bool DecodeInto(const JpegLib& t, ReadState* s, const unsigned char* data, unsigned int size)
{
    if (setjmp(s->err.jump))
        return false;
    t.jpeg_CreateDecompress(&s->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    t.jpeg_mem_src(&s->cinfo, data, size);
    if (t.jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    uint32_t bytes = 0;
    if (!ImgPixelBytes(s->cinfo.image_width, s->cinfo.image_height, bytes)
        || !DataCanHoldBlocks(s->cinfo, size))
        return false;
    bool cmyk = s->cinfo.num_components == 4;
    s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    t.jpeg_start_decompress(&s->cinfo);
    if (s->err.truncated)
        return false; // a progressive file is read whole here: no picture for a damaged one
    const uint32_t width = s->cinfo.output_width;
    const uint32_t height = s->cinfo.output_height;
    // The first row is decoded before the picture is made: a scan without data, which the library
    // would turn into a grey picture of whatever size the header declares, makes none.
    s->row = static_cast<unsigned char*>(std::malloc(size_t(width) * 4 + 1));
    if (!s->row)
        return false;
    JSAMPROW first = s->row;
    if (t.jpeg_read_scanlines(&s->cinfo, &first, 1) != 1 || s->err.truncated)
        return false;
    s->image = MakeImageToFill(width, height);
    if (!s->image)
        return false;
    const IMGINFO* info = ImgInfoOf(s->image);
    if (cmyk)
        CmykToBgra(s->row, ImgRowTop(info, 0), width, s->cinfo.saw_Adobe_marker);
    else
        std::memcpy(ImgRowTop(info, 0), s->row, size_t(width) * 4);
    while (s->cinfo.output_scanline < height) {
        unsigned char* row = ImgRowTop(info, s->cinfo.output_scanline);
        JSAMPROW target = cmyk ? s->row : row;
        if (t.jpeg_read_scanlines(&s->cinfo, &target, 1) != 1 || s->err.truncated)
            return false;
        if (cmyk)
            CmykToBgra(s->row, row, width, s->cinfo.saw_Adobe_marker);
    }
    t.jpeg_finish_decompress(&s->cinfo);
    return !s->err.truncated;
}

struct WriteState {
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    unsigned char* buffer = nullptr; // the library's, from malloc
    unsigned long size = 0;
};

bool EncodeFrom(const JpegLib& t, WriteState* s, const IMGINFO* info)
{
    if (setjmp(s->err.jump))
        return false;
    t.jpeg_CreateCompress(&s->cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    t.jpeg_mem_dest(&s->cinfo, &s->buffer, &s->size);
    s->cinfo.image_width = info->width;
    s->cinfo.image_height = info->height;
    s->cinfo.input_components = 4;
    s->cinfo.in_color_space = JCS_EXT_BGRX;
    t.jpeg_set_defaults(&s->cinfo);
    t.jpeg_start_compress(&s->cinfo, TRUE);
    while (s->cinfo.next_scanline < info->height) {
        JSAMPROW row = ImgRowTop(info, s->cinfo.next_scanline);
        t.jpeg_write_scanlines(&s->cinfo, &row, 1);
    }
    t.jpeg_finish_compress(&s->cinfo);
    return true;
}

} // namespace

IImage* LoadJpgMem(const void* data, unsigned int size)
{
    if (!data || size == 0)
        return nullptr;
    const JpegLib* lib = LoadJpeg();
    if (!lib)
        return nullptr;
    const JpegLib& t = *lib;
    auto* s = new ReadState {};
    s->cinfo.err = &s->err.pub;
    InitErrors(t, s->err);
    bool ok = DecodeInto(t, s, static_cast<const unsigned char*>(data), size);
    t.jpeg_destroy_decompress(&s->cinfo);
    std::free(s->row);
    IImage* image = s->image;
    delete s;
    if (!ok && image) {
        image->Release();
        image = nullptr;
    }
    return image;
}

unsigned int SaveJpgMem(IImage* image, void** out)
{
    const IMGINFO* info = ImgInfoOf(image);
    const JpegLib* lib = LoadJpeg();
    if (!out || !ImgInfoUsable(info) || info->width == 0 || info->height == 0 || !lib)
        return 0;
    const JpegLib& t = *lib;
    auto* s = new WriteState {};
    s->cinfo.err = &s->err.pub;
    InitErrors(t, s->err);
    bool ok = EncodeFrom(t, s, info);
    t.jpeg_destroy_compress(&s->cinfo);
    unsigned int count = 0;
    if (ok && s->buffer && s->size && s->size <= UINT32_MAX) {
        if (void* block = SysMemAlloc(s->size)) {
            std::memcpy(block, s->buffer, s->size);
            *out = block;
            count = static_cast<unsigned int>(s->size);
        }
    }
    std::free(s->buffer);
    delete s;
    return count;
}
