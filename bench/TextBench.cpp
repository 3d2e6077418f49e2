// Laying out and drawing an agreement text: 2,000 lines of licence-like prose, word-wrapped to a
// 700 x 400 image as the installer's agreement page shows it. Each round
//   ours:     DRAW_WRAP_SIZE of the whole text (layout of every line), then DRAW_WRAP_TEXT into
//             the image (the lines that fit), through the drawing context and the integer fonts;
//   FreeType: the same with FreeType called directly: advances and rendered glyphs cached
//             per character (as ours caches its glyphs), words wrapped at the same width, the
//             visible glyphs blended into the same image.
// Both use DejaVuSans at 16 pixels. The two run in turn, round after round, so both see the
// same machine; the best round of each is reported with the ratio (ours / FreeType; below 1
// is faster), and the two images are compared once at the end.
//
//   bench_text [ROUNDS]

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IWinMgr.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 700, kHeight = 400, kMargin = 10, kPixels = 16, kGap = 4;
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::wstring AgreementText()
{
    static const wchar_t* words[] = { L"the", L"licensee", L"software", L"agreement", L"shall",
        L"not", L"be", L"liable", L"for", L"any", L"damages,", L"including", L"without",
        L"limitation", L"of", L"warranty", L"and", L"to", L"this", L"product.", L"terms",
        L"non-exclusive", L"rights", L"in", L"section", L"12-b", L"hereof", L"(the", L"\"Work\")" };
    std::mt19937 rng(15);
    std::wstring text;
    for (int line = 0; line < 2000; ++line) {
        std::wstring l;
        while (l.size() < 70)
            l += std::wstring(words[rng() % std::size(words)]) + L" ";
        text += l + L"\n";
    }
    return text;
}

// The best time of each of two pieces of work, run in turn.
std::pair<double, double> BestMsInTurn(int rounds, const std::function<void()>& first,
    const std::function<void()>& second)
{
    double best[2] = { 1e300, 1e300 };
    auto time = [](const std::function<void()>& work, double& into) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        into = std::min(into, d.count());
    };
    for (int i = 0; i < rounds; ++i) {
        time(first, best[0]);
        time(second, best[1]);
    }
    return { best[0], best[1] };
}

// FreeType alone: the same wrapping rule (break at the last blank before the line overflows)
// and the same blending of black coverage into the image.
class DirectText {
public:
    DirectText()
    {
        if (FT_Init_FreeType(&m_lib) || FT_New_Face(m_lib, kFace, 0, &m_face)
            || FT_Set_Pixel_Sizes(m_face, 0, kPixels)) {
            std::fprintf(stderr, "bench_text: cannot open %s\n", kFace);
            std::exit(1);
        }
        m_advance.assign(65536, -1);
        m_glyphs.resize(65536);
    }
    ~DirectText()
    {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }

    // Lays out every line; draws the lines whose baseline fits the box.
    int Run(const std::wstring& text, uint32_t* pixels)
    {
        const int width = kWidth - 2 * kMargin;
        const int bottom = kHeight - kMargin;
        int baseline = kMargin + kPixels;
        int lines = 0;
        size_t p = 0;
        while (p < text.size()) {
            size_t end = text.find(L'\n', p);
            if (end == std::wstring::npos)
                end = text.size();
            while (p < end) {
                size_t brk = std::wstring::npos, q = p;
                int x = 0;
                for (; q < end; ++q) {
                    if (text[q] == L' ')
                        brk = q;
                    int a = Advance(text[q]);
                    if (q > p && x + a > width)
                        break;
                    x += a;
                }
                size_t stop = q == end || brk == std::wstring::npos ? q : brk;
                if (baseline <= bottom)
                    Draw(text, p, stop, baseline, pixels);
                p = stop < end && text[stop] == L' ' ? stop + 1 : stop;
                baseline += kPixels + kGap;
                ++lines;
            }
            p = end + 1;
        }
        return lines;
    }

private:
    int Advance(wchar_t c)
    {
        int& a = m_advance[uint32_t(c) & 0xFFFF];
        if (a < 0)
            a = FT_Load_Char(m_face, FT_ULong(c), FT_LOAD_DEFAULT) ? 0
                                                                    : int(m_face->glyph->advance.x >> 6);
        return a;
    }

    // A rendered glyph, kept: coverage rows top first, pitch = width.
    struct Glyph {
        bool rendered = false;
        bool ok = false;
        int left = 0, top = 0, rows = 0, width = 0, advance = 0;
        std::vector<unsigned char> coverage;
    };

    const Glyph& GlyphOf(wchar_t c)
    {
        Glyph& g = m_glyphs[uint32_t(c) & 0xFFFF];
        if (g.rendered)
            return g;
        g.rendered = true;
        if (FT_Load_Char(m_face, FT_ULong(c), FT_LOAD_RENDER))
            return g;
        const FT_GlyphSlot s = m_face->glyph;
        g.ok = true;
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        g.rows = int(s->bitmap.rows);
        g.width = int(s->bitmap.width);
        g.advance = int(s->advance.x >> 6);
        g.coverage.resize(size_t(g.rows) * g.width);
        for (int r = 0; r < g.rows; ++r)
            std::copy_n(s->bitmap.buffer + r * s->bitmap.pitch, g.width, g.coverage.data() + size_t(r) * g.width);
        return g;
    }

    void Draw(const std::wstring& text, size_t from, size_t to, int baseline, uint32_t* pixels)
    {
        int x = kMargin;
        for (size_t i = from; i < to; ++i) {
            const Glyph& g = GlyphOf(text[i]);
            if (!g.ok)
                continue;
            for (int r = 0; r < g.rows; ++r) {
                int y = baseline - g.top + r;
                if (y < 0 || y >= kHeight)
                    continue;
                uint32_t* row = pixels + size_t(kHeight - 1 - y) * kWidth;
                for (int c = 0; c < g.width; ++c) {
                    int px = x + g.left + c;
                    uint32_t a = g.coverage[size_t(r) * g.width + c];
                    if (px < 0 || px >= kWidth || !a)
                        continue;
                    uint32_t v = row[px];
                    uint32_t out = 0xFF000000u;
                    for (int s = 0; s < 24; s += 8) {
                        uint32_t t = ((v >> s) & 0xFF) * (255 - a) + 128;
                        out |= (((t >> 8) + t) >> 8) << s;
                    }
                    row[px] = out;
                }
            }
            x += g.advance;
        }
    }

    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    std::vector<int> m_advance;
    std::vector<Glyph> m_glyphs;
};

void ClearWhite(IImage* img)
{
    auto* info = reinterpret_cast<const IMGINFO*>(img->Msg(IMG_GET_INFO, nullptr));
    std::fill_n(reinterpret_cast<uint32_t*>(info->pixels), size_t(info->width) * info->height,
        0xFFFFFFFFu);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    GetGPAdr();
    InitGPPtrs();
    Ref<IServices> services(MakeServices());
    Ref<IPackMgr> packs(MakePackMgr());
    LoadDefaultResources();
    Ref<IIntFontMgr> fonts(MakeIntFontMgr());
    fonts->Msg(WINMGR_EMBEDDED_PB_ADDED, nullptr);

    const std::wstring text = AgreementText();
    Ref<IImage> image(MakeImage(kWidth, kHeight));
    Ref<IMObject> dc(MakeDraw(image.get()));
    dc->Msg(DRAW_T_COLOR, MsgParam(0xFF000000u));
    MSGS_DrawFont font { L"DejaVuSans.ttf", kPixels + kGap, 0, 0, 0 };
    dc->Msg(DRAW_FONT, &font);
    // The font's height is 0.8 of the line: 16 pixels of text and 4 of gap, as the peer uses.
    RECT box { kMargin, kMargin, kWidth - kMargin - 1, kHeight - kMargin };
    int32_t oursHeight = 0;
    DirectText direct;
    Ref<IImage> peerImage(MakeImage(kWidth, kHeight));
    auto* peerInfo = reinterpret_cast<const IMGINFO*>(peerImage->Msg(IMG_GET_INFO, nullptr));
    int lines = 0;
    auto [ours, peer] = BestMsInTurn(
        rounds,
        [&] {
            ClearWhite(image.get());
            MSGS_DrawWrapSize size { box.right - box.left + 1, text.c_str() };
            oursHeight = int32_t(dc->Msg(DRAW_WRAP_SIZE, &size));
            MSGS_DrawWrapText wrap { &box, text.c_str() };
            dc->Msg(DRAW_WRAP_TEXT, &wrap);
        },
        [&] {
            ClearWhite(peerImage.get());
            lines = direct.Run(text, reinterpret_cast<uint32_t*>(peerInfo->pixels));
        });

    // The two pictures: how many pixels differ, and the rows that hold ink in each.
    auto* oursInfo = reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr));
    const auto* a = reinterpret_cast<const uint32_t*>(oursInfo->pixels);
    const auto* b = reinterpret_cast<const uint32_t*>(peerInfo->pixels);
    size_t differ = 0, inkOurs = 0, inkPeer = 0;
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
        differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        inkOurs += (a[i] & 0xFFFFFF) != 0xFFFFFF;
        inkPeer += (b[i] & 0xFFFFFF) != 0xFFFFFF;
    }

    std::printf("agreement text: %zu characters, 2000 lines, %d wrapped lines (ours: %d pixels "
                "high), drawn into %d x %d\n",
        text.size(), lines, int(oursHeight), kWidth, kHeight);
    std::printf("ours (drawing context + integer fonts): %8.2f ms\n", ours);
    std::printf("FreeType used directly:                 %8.2f ms\n", peer);
    std::printf("ratio ours / FreeType: %.2f\n", ours / peer);
    std::printf("pictures: %zu of %d pixels differ; inked pixels ours %zu, FreeType %zu\n", differ,
        kWidth * kHeight, inkOurs, inkPeer);
    dc.reset();
    fonts.reset();
    return 0;
}
