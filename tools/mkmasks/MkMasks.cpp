// mkmasks FOLDER: writes the corner masks of the built-in resources as PNG files into FOLDER.
//
// A mask is a small rounded box that the drawing context expands over a rectangle by repeating
// its middle row and column: its alpha says how much of each pixel the box covers (trims scale
// a window's or a rectangle's pixels by it), and its grey level tells the frame (0, drawn in the
// first colour of a rounded frame) from the inside (255, the second colour). The frame is one
// pixel wide. A box of corner radius r is 2r + 4 pixels square, so that the repeated row and
// column (index 2r + 4 - (r + 2) = r + 2) lie between the corners and off the frame.
//
// The masks, by resource number (see fwkw.rsc):
//   50 to 56  "round<N>w.png"   all four corners round, radius 2N (50: square corners)
//   60 to 64  "round<N>ws.png"  small: radius N (60: square corners)
//   68        "round1wt.png"    radius 3, frame only: the inside is transparent
//   70 to 76  "hround<N>w.png"  top corners round with radius 2N, bottom corners square
// Edges are anti-aliased from 8 x 8 samples per pixel. Files are written whole as
// AtomicFileWriter writes; one that cannot be written ends the run with one line giving the
// system's reason, status 1.

#include "platform/headless/HeadlessBackend.h"
#include "tools/common/Printable.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Mask {
    std::string name;
    int radius;
    bool frameOnly;      // the inside is transparent
    bool squareBottom;   // only the top corners are round
};

// Whether the point (x, y) lies inside a box of size n, inset by inset on every side, whose
// corners are quarter circles of radius r (the bottom ones square when asked).
bool Inside(double x, double y, int n, double inset, double r, bool squareBottom)
{
    double lo = inset, hi = n - inset;
    if (x < lo || x >= hi || y < lo || y >= hi)
        return false;
    if (r <= 0)
        return true;
    double cx = x < lo + r ? lo + r : (x >= hi - r ? hi - r : x);
    double cy = y < lo + r ? lo + r : (y >= hi - r && !squareBottom ? hi - r : y);
    double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// Draws the mask and writes it as the PNG file path; false with the reason in why.
bool Write(const std::string& path, const Mask& m, std::string& why)
{
    const int n = 2 * m.radius + 4;
    const int s = 8;  // samples per pixel side
    std::vector<uint32_t> pixels(size_t(n) * n); // 0xAARRGGBB, top row first
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int covered = 0, inner = 0;
            for (int sy = 0; sy < s; ++sy)
                for (int sx = 0; sx < s; ++sx) {
                    double px = x + (sx + 0.5) / s, py = y + (sy + 0.5) / s;
                    if (!Inside(px, py, n, 0, m.radius, m.squareBottom))
                        continue;
                    ++covered;
                    inner += Inside(px, py, n, 1, m.radius - 1, m.squareBottom);
                }
            int ring = covered - inner;
            int alpha = (m.frameOnly ? ring : covered) * 255 / (s * s);
            int grey = m.frameOnly || !covered ? 0 : inner * 255 / covered;
            pixels[size_t(y) * n + x] = uint32_t(alpha) << 24 | uint32_t(grey) * 0x010101u;
        }
    return platform::WritePngFile(path, pixels.data(), n, n, &why);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("usage: mkmasks FOLDER\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmasks FOLDER\n");
        return 2;
    }
    std::vector<Mask> masks;
    for (int i = 0; i <= 6; ++i)
        masks.push_back({ "round" + std::to_string(i) + "w.png", 2 * i, false, false });
    for (int i = 0; i <= 4; ++i)
        masks.push_back({ "round" + std::to_string(i) + "ws.png", i, false, false });
    masks.push_back({ "round1wt.png", 3, true, false });
    for (int i = 0; i <= 6; ++i)
        masks.push_back({ "hround" + std::to_string(i) + "w.png", 2 * i, false, true });
    for (const Mask& m : masks) {
        std::string path = std::string(argv[1]) + "/" + m.name;
        std::string why;
        if (!Write(path, m, why)) {
            std::fprintf(stderr, "mkmasks: cannot write %s: %s\n", toolio::Printable(path).c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
