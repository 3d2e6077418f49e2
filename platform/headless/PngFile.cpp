// A window's surface as a PNG file, through libpng: what the headless driver's snapshots are.
// The file is written whole or not at all through AtomicFileWriter, which decides what the name
// may be: a FIFO, a socket, a device or a folder there is refused and left as it was, never
// written through or waited on.

#include "platform/AtomicFileWriter.h"
#include "platform/headless/HeadlessBackend.h"

#include <png.h>

namespace platform {

namespace {

void WriteToFile(png_structp png, png_bytep data, png_size_t n)
{
    auto* file = static_cast<AtomicFileWriter*>(png_get_io_ptr(png));
    if (!file->Write(data, n))
        png_error(png, "write failed");
}

void Flush(png_structp)
{
}

// libpng's own handlers print to standard error; the caller says what failed, once.
[[noreturn]] void Error(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp)
{
}

} // namespace

bool WritePngFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height, std::string* why)
{
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (width <= 0 || height <= 0 || !pixels)
        return fail("no image to write");
    AtomicFileWriter file;
    if (!file.Open(path))
        return fail(file.Reason());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory");
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    // libpng reports a failed write by a long jump back here.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &file, WriteToFile, Flush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
            PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* src = pixels + static_cast<size_t>(y) * width;
            for (int32_t x = 0; x < width; ++x) {
                uint32_t p = src[x];
                row[x * 4 + 0] = static_cast<uint8_t>(p >> 16);
                row[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
                row[x * 4 + 2] = static_cast<uint8_t>(p);
                row[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (!ok || !file.Commit())
        return fail(file.Reason().empty() ? "the PNG encoder failed" : file.Reason());
    return true;
}

} // namespace platform
