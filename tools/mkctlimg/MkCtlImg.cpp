// mkctlimg FOLDER: draws the images of the built-in resources that the controls paint and
// writes them into FOLDER (see fwkw.rsc for their numbers):
//   "chkno.bmp", "chkyes.bmp"       check box indicator, 16 x 16, off and on (first generation)
//   "rbtnno.bmp", "rbtnyes.bmp"     radio button indicator, 16 x 16, off and on
//   "DarkCkNo.png", "DarkCkYes.png" styled check box indicator, 16 x 16
//   "DarkRbNo.png", "DarkRbYes.png" styled radio button indicator, 16 x 16
//   "UpArrow.png", "DownArrow.png", "LeftArrow.png", "RightArrow.png"  scroll arrows, 9 x 9
//   "close.bmp"                     close box of dialogs and title bars, 16 x 16
// Bitmaps are 32 bits with alpha, bottom-up; everything is anti-aliased from 8 x 8 samples per
// pixel and transparent outside its shape. Files are written whole as AtomicFileWriter writes;
// one that cannot be written ends the run with one line giving the system's reason, status 1.

#include "platform/AtomicFileWriter.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/common/Printable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLES = 8;

// A picture being painted: straight RGBA, top row first.
struct Canvas {
    int n;
    std::vector<double> rgba;
    explicit Canvas(int size) : n(size), rgba(size_t(size) * size * 4, 0.0) {}

    // Paints colour (0xRRGGBB) over the part of each pixel that inside() covers.
    void Paint(uint32_t colour, const std::function<bool(double, double)>& inside)
    {
        const double c[3] = { double((colour >> 16) & 255), double((colour >> 8) & 255), double(colour & 255) };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int hits = 0;
                for (int sy = 0; sy < SAMPLES; ++sy)
                    for (int sx = 0; sx < SAMPLES; ++sx)
                        hits += inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES);
                double a = double(hits) / (SAMPLES * SAMPLES);
                if (a == 0)
                    continue;
                double* p = &rgba[(size_t(y) * n + x) * 4];
                double outA = a + p[3] * (1 - a);
                for (int k = 0; k < 3; ++k)
                    p[k] = (c[k] * a + p[k] * p[3] * (1 - a)) / outA;
                p[3] = outA;
            }
    }
    uint8_t Byte(int x, int y, int k) const
    {
        double v = rgba[(size_t(y) * n + x) * 4 + k];
        return uint8_t(std::lround(k == 3 ? v * 255 : v));
    }
};

bool WritePng(const std::string& path, const Canvas& c, std::string& why)
{
    std::vector<uint32_t> pixels(size_t(c.n) * c.n); // 0xAARRGGBB, top row first
    for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x)
            pixels[size_t(y) * c.n + x] = uint32_t(c.Byte(x, y, 3)) << 24 | uint32_t(c.Byte(x, y, 0)) << 16
                | uint32_t(c.Byte(x, y, 1)) << 8 | c.Byte(x, y, 2);
    return platform::WritePngFile(path, pixels.data(), c.n, c.n, &why);
}

void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

bool WriteBmp(const std::string& path, const Canvas& c, std::string& why)
{
    const uint32_t pixels = uint32_t(c.n) * c.n * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLE(out, 14 + 40 + pixels, 4);
    PutLE(out, 0, 4);
    PutLE(out, 14 + 40, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(c.n), 4);
    PutLE(out, uint32_t(c.n), 4);  // bottom-up
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, 0, 4);  // no compression
    PutLE(out, pixels, 4);
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = c.n - 1; y >= 0; --y)
        for (int x = 0; x < c.n; ++x)
            for (int k : { 2, 1, 0, 3 })
                out.push_back(c.Byte(x, y, k));
    AtomicFileWriter file;
    if (file.Open(path) && file.Write(out.data(), out.size()) && file.Commit())
        return true;
    why = file.Reason();
    return false;
}

// Shapes in pixel coordinates of a 16 x 16 indicator.
auto Box(double l, double t, double r, double b)
{
    return [=](double x, double y) { return x >= l && x < r && y >= t && y < b; };
}

auto Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double px = ax + t * dx - x, py = ay + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// The check mark: two strokes 2 pixels wide, down to the bottom left and up to the top right.
auto CheckMark()
{
    return [](double x, double y) {
        return SegmentDistance(x, y, 4, 8, 7, 11.5) <= 1.1 || SegmentDistance(x, y, 7, 11.5, 12.5, 4.5) <= 1.1;
    };
}

Canvas CheckBox(bool on, uint32_t frame, uint32_t face, uint32_t mark)
{
    Canvas c(16);
    c.Paint(frame, Box(1, 1, 15, 15));
    c.Paint(face, Box(2, 2, 14, 14));
    if (on)
        c.Paint(mark, CheckMark());
    return c;
}

Canvas Radio(bool on, uint32_t frame, uint32_t face, uint32_t dot)
{
    Canvas c(16);
    c.Paint(frame, Disc(8, 8, 6.5));
    c.Paint(face, Disc(8, 8, 5.5));
    if (on)
        c.Paint(dot, Disc(8, 8, 2.8));
    return c;
}

// A solid triangle in a 9 x 9 image pointing up, down, left or right.
Canvas Arrow(char direction)
{
    Canvas c(9);
    c.Paint(0x404040, [direction](double x, double y) {
        double along = 0, across = 0;  // along: 0 at the tip, 4 at the base; across from the axis
        switch (direction) {
        case 'u': along = y - 2.5; across = x - 4.5; break;
        case 'd': along = 6.5 - y; across = x - 4.5; break;
        case 'l': along = x - 2.5; across = y - 4.5; break;
        default: along = 6.5 - x; across = y - 4.5; break;
        }
        return along >= 0 && along <= 4 && std::fabs(across) <= along;
    });
    return c;
}

// The close box: a red disc with a dark rim and a white cross, readable on light and dark title
// bars alike.
Canvas CloseBox()
{
    Canvas c(16);
    c.Paint(0x802010, Disc(8, 8, 6.5));
    c.Paint(0xC84830, Disc(8, 8, 5.5));
    c.Paint(0xFFFFFF, [](double x, double y) {
        return SegmentDistance(x, y, 5, 5, 11, 11) <= 1.0 || SegmentDistance(x, y, 11, 5, 5, 11) <= 1.0;
    });
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("usage: mkctlimg FOLDER\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkctlimg FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    struct Out {
        const char* name;
        Canvas image;
        bool bmp;
    };
    const Out images[] = {
        { "chkno.bmp", CheckBox(false, 0x808080, 0xFFFFFF, 0x202020), true },
        { "chkyes.bmp", CheckBox(true, 0x808080, 0xFFFFFF, 0x202020), true },
        { "rbtnno.bmp", Radio(false, 0x808080, 0xFFFFFF, 0x202020), true },
        { "rbtnyes.bmp", Radio(true, 0x808080, 0xFFFFFF, 0x202020), true },
        { "DarkCkNo.png", CheckBox(false, 0x3C5A82, 0xF4F8FC, 0x1E4A8C), false },
        { "DarkCkYes.png", CheckBox(true, 0x3C5A82, 0xF4F8FC, 0x1E4A8C), false },
        { "DarkRbNo.png", Radio(false, 0x3C5A82, 0xF4F8FC, 0x1E4A8C), false },
        { "DarkRbYes.png", Radio(true, 0x3C5A82, 0xF4F8FC, 0x1E4A8C), false },
        { "UpArrow.png", Arrow('u'), false },
        { "DownArrow.png", Arrow('d'), false },
        { "LeftArrow.png", Arrow('l'), false },
        { "RightArrow.png", Arrow('r'), false },
        { "close.bmp", CloseBox(), true },
    };
    for (const Out& o : images) {
        const std::string path = dir + "/" + o.name;
        std::string why;
        if (!(o.bmp ? WriteBmp(path, o.image, why) : WritePng(path, o.image, why))) {
            std::fprintf(stderr, "mkctlimg: cannot write %s: %s\n", toolio::Printable(path).c_str(), why.c_str());
            return 1;
        }
    }
    return 0;
}
