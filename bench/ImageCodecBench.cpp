// PNG and JPEG decode and encode of a 1920 x 1080 photo-like picture through the image files,
// against libpng and libjpeg-turbo called directly on the same bytes with the same settings
// (BGRA samples, default compression and quality). Prints each ratio ours / library (median CPU
// times) at the end; the goal is at most 1.10.

#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <map>
#include <png.h>
#include <random>
#include <string>
#include <vector>

namespace {

// One picture of this size is made once and kept in a shared fixture, together with the PNG and
// JPEG files our encoder makes of it. Both decoders of a format read those same files, and both
// encoders start from the same samples. Each operation has an Ours and a Lib benchmark; the
// reporter gathers their CPU times by function name, and main pairs the names to print the ratios.
// The fixture must therefore exist before the first timed loop.
constexpr uint32_t W = 1920;
constexpr uint32_t H = 1080;

// Smooth light and colour fields, a few soft discs and fine grain: compresses like a photograph.
std::vector<unsigned char> PhotoPixels()
{
    std::vector<unsigned char> p(size_t(W) * H * 4);
    // The fixed seed gives the same grain on each run with the same standard library, so ratios
    // from separate runs concern the same picture.
    std::mt19937 gen(1);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            double fx = x / double(W), fy = y / double(H);
            // Stays between 0.2 and 1.0, so no part of the picture goes fully black.
            double light = 0.6 + 0.4 * std::sin(fx * 5.0 + fy * 3.0);
            // A soft spot that is 1 at its centre (0.3, 0.6) and fades with distance: 0.1 away it
            // is exp(-0.4), about 0.67.
            double disc = std::exp(-((fx - 0.3) * (fx - 0.3) + (fy - 0.6) * (fy - 0.6)) * 40.0);
            int r = int(255 * light * (0.5 + 0.5 * fx)) + int(90 * disc) + grain(gen);
            int g = int(255 * light * (0.3 + 0.6 * fy)) + grain(gen);
            int b = int(255 * (0.8 - 0.5 * light * fy)) + int(60 * disc) + grain(gen);
            unsigned char* q = &p[(size_t(y) * W + x) * 4];
            // Bytes are stored as B, G, R, alpha. Grain can lift a bright sample past the byte
            // range: 254 + 6 = 260 is stored as 255, where a bare cast would wrap it to 4.
            q[0] = static_cast<unsigned char>(std::clamp(b, 0, 255));
            q[1] = static_cast<unsigned char>(std::clamp(g, 0, 255));
            q[2] = static_cast<unsigned char>(std::clamp(r, 0, 255));
            q[3] = 255;
        }
    return p;
}

struct Fixture {
    Fixture()
    {
        GetGPAdr();
        InitGPPtrs();
        pixels = PhotoPixels();
        image.reset(MakeImage(W, H));
        // The rows are copied straight into the image's own memory in reverse order: y = 0 lands
        // in row 1079 and y = 1079 in row 0.
        auto* info = reinterpret_cast<IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
        // The picture's top row is the last memory row.
        for (uint32_t y = 0; y < H; ++y)
            std::memcpy(
                info->pixels + size_t(H - 1 - y) * W * 4, &pixels[size_t(y) * W * 4], W * 4);
        // Encode reads the image, so both calls must come after the rows are copied in.
        png = Encode(IMGFILE_PNG);
        jpeg = Encode(IMGFILE_JPEG);
    }
    // Copies the encoded block into a string so that the block can go back through SysMemFree at
    // once; n, not a terminator, gives the length, as the bytes may contain zeros.
    std::string Encode(IMGFILETYPE type)
    {
        void* block = nullptr;
        unsigned int n = SaveImgToMem(image.get(), type, &block);
        std::string bytes(static_cast<char*>(block), n);
        SysMemFree(block);
        return bytes;
    }
    // Input of the direct encoders, which want the top row first; the image holds the same rows
    // reversed.
    std::vector<unsigned char> pixels; // top row first, BGRA
    Ref<IImage> image;
    std::string png, jpeg;
};

Fixture& F()
{
    // Built on the first call and shared from then on. main makes that call, which keeps the
    // set-up out of the measured times.
    static Fixture f;
    return f;
}

// libpng directly.

struct PngIn {
    // A read position in a borrowed string: pos counts the bytes already handed to libpng and
    // never passes the string's size.
    const std::string* bytes;
    size_t pos;
};

void PngRead(png_structp png, png_bytep out, size_t n)
{
    auto* in = static_cast<PngIn*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could overflow. png_error does not return, so
    // the copy runs only when n bytes remain.
    if (n > in->bytes->size() - in->pos)
        png_error(png, "short");
    std::memcpy(out, in->bytes->data() + in->pos, n);
    in->pos += n;
}

// Each direct decode allocates its own output, as a caller that keeps the picture would.
unsigned char* PngDecodeDirect(const std::string& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngIn in { &bytes, 0 };
    png_set_read_fn(png, &in, PngRead);
    png_read_info(png, info);
    png_set_bgr(png);
    // Adds an opaque fourth byte when the file has no alpha, so that each pixel fills the 4 bytes
    // that the buffer and row pointers count on.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the transformations above, since it brings the row layout in info up to date
    // with them.
    png_read_update_info(png, info);
    uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    auto* out = static_cast<unsigned char*>(std::malloc(size_t(w) * h * 4));
    std::vector<png_bytep> rows(h);
    for (uint32_t y = 0; y < h; ++y)
        rows[y] = out + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    // Frees libpng's structures only; the malloc'ed pixels pass to the caller, who must std::free
    // them.
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

void PngWrite(png_structp png, png_bytep data, size_t n)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<char*>(data), n);
}

// Nothing to do: PngWrite has already put every byte in the string.
void PngFlush(png_structp) { }

std::string PngEncodeDirect(const std::vector<unsigned char>& pixels)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The file stores RGBA while the samples are BGRA; libpng swaps red and blue as it writes each
    // row.
    png_set_bgr(png);
    std::vector<png_bytep> rows(H);
    for (uint32_t y = 0; y < H; ++y)
        rows[y] = const_cast<png_bytep>(&pixels[size_t(y) * W * 4]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libjpeg-turbo directly.

unsigned char* JpegDecodeDirect(const std::string& bytes)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before the create call, which may already report
    // through it. The standard one ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Goes between reading the header, which sets a default output format, and starting the
    // decompression, which fixes it. This format gives 4 bytes per pixel, as the buffer size
    // assumes.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    auto* out = static_cast<unsigned char*>(
        std::malloc(size_t(cinfo.output_width) * cinfo.output_height * 4));
    // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out anew
    // on each pass.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

size_t JpegEncodeDirect(const std::vector<unsigned char>& pixels)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer and zero size make jpeg_mem_dest allocate and grow the output with malloc,
    // hence the std::free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = W;
    cinfo.image_height = H;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    // Derives the compression settings from in_color_space, so the input format must be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < H) {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(cinfo.next_scanline) * W * 4]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last data and stores the final length in size, which is not valid before this.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return size;
}

void Decode(benchmark::State& state, const wchar_t* name, const std::string& bytes)
{
    for (auto _ : state) {
        // The Ref ends inside the loop, so letting go of the picture is timed too, as std::free is
        // in the library's benchmarks.
        Ref<IImage> image(MakeImage(name, bytes.data(), static_cast<unsigned int>(bytes.size())));
        benchmark::DoNotOptimize(image.get());
    }
}

void Encode(benchmark::State& state, IMGFILETYPE type)
{
    for (auto _ : state) {
        void* block = nullptr;
        benchmark::DoNotOptimize(SaveImgToMem(F().image.get(), type, &block));
        SysMemFree(block);
    }
}

void PngDecodeOurs(benchmark::State& s)
{
    Decode(s, L"photo.png", F().png);
}
void PngDecodeLib(benchmark::State& s)
{
    for (auto _ : s)
        std::free(PngDecodeDirect(F().png));
}
void PngEncodeOurs(benchmark::State& s)
{
    Encode(s, IMGFILE_PNG);
}
void PngEncodeLib(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(PngEncodeDirect(F().pixels).size());
}
void JpegDecodeOurs(benchmark::State& s)
{
    Decode(s, L"photo.jpg", F().jpeg);
}
void JpegDecodeLib(benchmark::State& s)
{
    for (auto _ : s)
        std::free(JpegDecodeDirect(F().jpeg));
}
void JpegEncodeOurs(benchmark::State& s)
{
    Encode(s, IMGFILE_JPEG);
}
void JpegEncodeLib(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(JpegEncodeDirect(F().pixels));
}

// The function names become the keys of the reporter's map. main looks them up as operation plus
// "Ours" or "Lib", so a renamed function must be changed in its list as well.
BENCHMARK(PngDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(PngDecodeLib)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncodeLib)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeLib)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeLib)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per iteration (the median when runs are repeated), to print
// the ratios after the table. CPU time, because other programs may share the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Lets through single runs and medians, but not the mean or deviation rows, which
            // would otherwise overwrite the entry under the same name.
            if (r.aggregate_name.empty() || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        // The base class still prints the usual table; without this call only the ratios would
        // appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Ours and the library's runs interleaved and repeated, medians reported: a machine that other
    // programs share then weighs on both sides alike. Flags given on the command line come later
    // and win.
    std::vector<char*> args { argv[0] };
    // Writable arrays rather than literals, because Initialize takes char* arguments.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=9";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), { interleave, repetitions, aggregates });
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    F(); // the picture and its files, before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio ours / library, CPU time (goal <= 1.10)\n");
    for (const char* op : { "PngDecode", "PngEncode", "JpegDecode", "JpegEncode" }) {
        auto ours = reporter.times.find(std::string(op) + "Ours");
        auto lib = reporter.times.find(std::string(op) + "Lib");
        // An operation left out by a filter on the command line has no entry and is skipped; the
        // last test avoids dividing by zero. With 11 ms against 10 ms the line shows 1.100, just
        // at the goal.
        if (ours != reporter.times.end() && lib != reporter.times.end() && lib->second > 0)
            std::printf("  %-11s %.3f\n", op, ours->second / lib->second);
    }
    benchmark::Shutdown();
    return 0;
}
