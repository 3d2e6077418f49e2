// A window's surface as a PNG file, through libpng: what the headless driver's snapshots are.

#include "platform/headless/HeadlessBackend.h"

#include <cstdio>
#include <png.h>

namespace platform {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

bool WritePngFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    // libpng reports a failed write by a long jump back here.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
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
    return ok && std::fflush(file.get()) == 0;
}

} // namespace platform
