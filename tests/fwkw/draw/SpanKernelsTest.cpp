// Every row kernel set (the plain reference, SSE2 and, where the processor has it, AVX2) gives
// the pixel kernel's words: for runs of 0 to 33 pixels, at every position of a 32-byte line,
// for all 256 alpha values and every alpha rule. The expected words come from the pixel
// kernel itself: an image copied pixel by pixel through it (DRAW_COPY).

#include "fwkw/draw/SpanKernels.h"
#include "tests/fwkw/draw/DrawCanvas.h"

#include <vector>

namespace {

// 520 passes the length from which the SSE2 fill takes the string store.
constexpr size_t kSizes[] = { 0, 1, 3, 4, 7, 8, 15, 16, 31, 33, 520 };
constexpr size_t kLongest = 520;
constexpr size_t kAlignments = 8;  // pixel offsets from a 32-byte boundary
constexpr uint32_t kGuard = 0x5A5A5A5Au;

std::vector<const SpanKernels*> AllSets()
{
    std::vector<const SpanKernels*> sets { &ScalarSpanKernels(), &Sse2SpanKernels() };
    if (const SpanKernels* avx2 = Avx2SpanKernels())
        sets.push_back(avx2);
    return sets;
}

// A mixed destination row: opaque, transparent and translucent pixels of varied colours.
uint32_t DestWord(size_t i, uint32_t seed)
{
    static const uint32_t alphas[] = { 0xFF, 0x00, 0x80, 0x01, 0xFE, 0x37 };
    uint32_t h = (uint32_t(i) + 1) * 2654435761u ^ seed * 40503u;
    return alphas[(i + seed) % 6] << 24 | (h & 0x00FFFFFFu);
}

// The pixel kernel's result of copying src over dest in the mode.
std::vector<uint32_t> KernelRow(const std::vector<uint32_t>& dest, const std::vector<uint32_t>& src, uint32_t mode)
{
    size_t n = dest.size();
    if (n == 0)
        return {};
    WinImageDouble source(uint32_t(n), 1);
    Canvas c(uint32_t(n), 1);
    for (size_t i = 0; i < n; ++i) {
        source.SetPixel(int32_t(i), 0, src[i]);
        c.img.SetPixel(int32_t(i), 0, dest[i]);
    }
    c(DRAW_SET_MODE, mode);
    MSGS_DrawCopy copy { &source, 0, 0 };
    c(DRAW_COPY, &copy);
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = c.img.Pixel(int32_t(i), 0);
    return out;
}

// Runs one kernel on dest placed at the alignment inside guard words, and checks the run and
// that the guards stay.
template <class Run>
void ExpectRow(const char* what, const SpanKernels& set, const std::vector<uint32_t>& dest,
               const std::vector<uint32_t>& expect, size_t align, uint32_t alpha, Run run)
{
    alignas(32) uint32_t buf[8 + kAlignments + kLongest + 8];
    std::fill(std::begin(buf), std::end(buf), kGuard);
    uint32_t* row = buf + 8 + align;
    std::copy(dest.begin(), dest.end(), row);
    run(row);
    for (size_t i = 0; i < dest.size(); ++i)
        ASSERT_EQ(row[i], expect[i]) << what << " " << set.name << " n " << dest.size() << " align "
                                     << align << " alpha " << alpha << " pixel " << i;
    for (uint32_t* p = buf; p < row; ++p)
        ASSERT_EQ(*p, kGuard) << what << " " << set.name << " wrote before the run";
    for (uint32_t* p = row + dest.size(); p < std::end(buf); ++p)
        ASSERT_EQ(*p, kGuard) << what << " " << set.name << " wrote past the run, n " << dest.size();
}

} // namespace

// One colour below alpha 255 in every mode that the kernels serve (0, 1, 2 and 3).
TEST_F(DrawTest, ColourBlendKernelsMatchThePixelKernel)
{
    for (uint32_t mode : { 0u, 1u, 2u, 3u }) {
        for (size_t n : kSizes) {
            for (uint32_t a = 0; a < 255; ++a) {
                uint32_t color = a << 24 | ((a * 0x9E3779B1u) & 0x00FFFFFFu);
                std::vector<uint32_t> dest(n);
                for (size_t i = 0; i < n; ++i)
                    dest[i] = DestWord(i, a);
                std::vector<uint32_t> expect = KernelRow(dest, std::vector<uint32_t>(n, color), mode);
                for (const SpanKernels* set : AllSets())
                    for (size_t align = 0; align < kAlignments; ++align)
                        ExpectRow("colour", *set, dest, expect, align, a, [&](uint32_t* row) {
                            set->blendColor(row, n, color, AlphaRuleOfMode(mode));
                        });
            }
        }
    }
}

TEST_F(DrawTest, FillKernelsStoreTheWordOverTheRunOnly)
{
    for (size_t n : kSizes) {
        std::vector<uint32_t> dest(n, 0x12345678u), expect(n, 0xFF336699u);
        for (const SpanKernels* set : AllSets())
            for (size_t align = 0; align < kAlignments; ++align)
                ExpectRow("fill", *set, dest, expect, align, 255, [&](uint32_t* row) { set->fill(row, n, 0xFF336699u); });
    }
}

// Source pixels of every alpha in every lane: the run starting at alpha a steps by 97.
TEST_F(DrawTest, PixelBlendKernelsMatchThePixelKernel)
{
    for (uint32_t mode : { 0u, 1u, 2u, 3u }) {
        for (size_t n : kSizes) {
            for (uint32_t a = 0; a < 256; ++a) {
                std::vector<uint32_t> dest(n), src(n);
                for (size_t i = 0; i < n; ++i) {
                    dest[i] = DestWord(i, a + 7);
                    src[i] = (a + 97 * uint32_t(i)) % 256 << 24 | (DestWord(i, a) & 0x00FFFFFFu);
                }
                std::vector<uint32_t> expect = KernelRow(dest, src, mode);
                for (const SpanKernels* set : AllSets())
                    for (size_t align = 0; align < kAlignments; ++align)
                        ExpectRow("pixels", *set, dest, expect, align, a, [&](uint32_t* row) {
                            set->blendPixels(row, src.data(), n, AlphaRuleOfMode(mode));
                        });
            }
        }
    }
}

// Glyph coverage is the colour with the coverage as alpha, blended in mode 1; runs of all
// 0 and all 255 coverage (the kernels' shortcuts) are among them.
TEST_F(DrawTest, CoverageKernelsMatchThePixelKernel)
{
    const uint32_t color = 0x7F20A040u;  // its own alpha is not used
    for (size_t n : kSizes) {
        for (uint32_t a = 0; a < 258; ++a) {
            std::vector<uint32_t> dest(n), src(n);
            std::vector<uint8_t> cov(n);
            for (size_t i = 0; i < n; ++i) {
                dest[i] = DestWord(i, a);
                cov[i] = a == 256 ? 0 : a == 257 ? 255 : uint8_t(a + 97 * i);
                src[i] = uint32_t(cov[i]) << 24 | (color & 0x00FFFFFFu);
            }
            std::vector<uint32_t> expect = KernelRow(dest, src, 1);
            for (const SpanKernels* set : AllSets())
                for (size_t align = 0; align < kAlignments; ++align)
                    ExpectRow("coverage", *set, dest, expect, align, a, [&](uint32_t* row) {
                        set->blendCoverage(row, cov.data(), n, color);
                    });
        }
    }
}

// A filled rectangle gives each pixel what the kernel gives it point by point: rectangles as
// wide as the image (stored as one run, bottom row first) and narrower ones, every mode.
TEST_F(DrawTest, RectangleFillsMatchThePointKernel)
{
    RECT rects[] = { { 0, 1, 4, 3 }, { 1, 0, 3, 3 }, { -2, -1, 9, 9 } };
    for (uint32_t mode : { 0u, 1u, 2u, 3u, 4u }) {
        for (RECT& r : rects) {
            Canvas filled(5, 4), points(5, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) {
                    filled.img.SetPixel(x, y, DestWord(size_t(y * 5 + x), mode));
                    points.img.SetPixel(x, y, DestWord(size_t(y * 5 + x), mode));
                }
            filled(DRAW_SET_MODE, mode);
            points(DRAW_SET_MODE, mode);
            filled(DRAW_F_COLOR, 0x9A3060C0u);
            points(DRAW_L_COLOR, 0x9A3060C0u);
            filled(DRAW_F_RECT_P, &r);
            for (int y = std::max(r.top, 0); y <= std::min(r.bottom, 3); ++y)
                for (int x = std::max(r.left, 0); x <= std::min(r.right, 4); ++x) {
                    POINT pt { x, y };
                    points(DRAW_D_POINT_P, &pt);
                }
            EXPECT_EQ(filled.img.Pixels(), points.img.Pixels()) << "mode " << mode << " rect " << r.left << "," << r.top;
        }
    }
}
