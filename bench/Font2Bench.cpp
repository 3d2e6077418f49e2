// Laying out a long agreement text with the second font system: 2,000 lines of prose with a
// Hebrew word in every tenth line, word-wrapped to 680 pixels at 16 pixels per line. Each round
//   ours:     FONT_HEIGHT_PTEXT on a CFont2 (records, bidirectional levels and line order,
//             glyph information from the glyph cache, wrapping into line spans);
//   FreeType: the same lines measured with FreeType called directly: advances kept per
//             character in a table, lines broken at the last blank that fits.
// DejaVuSans at 16 pixels; the glyph cache is warm after the first round, as the peer's table
// is. Reports the best of several rounds and the ratio (ours / FreeType; below 1 is faster).
//
//   bench_font2 [ROUNDS]

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IFontMgr2.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 680, kPixels = 16, kLines = 2000;

std::wstring Prose()
{
    static const wchar_t* words[] = { L"licensee", L"may", L"install", L"the", L"software",
        L"on", L"one", L"computer;", L"all", L"other", L"rights", L"are", L"reserved", L"by",
        L"its", L"authors,", L"who", L"give", L"no", L"warranty", L"of", L"any", L"kind." };
    std::wstring text;
    unsigned seed = 16;
    for (int line = 0; line < kLines; ++line) {
        std::wstring l = line % 10 == 0 ? L"\u05D4\u05E1\u05DB\u05DE\u05D4 " : L"";
        while (l.size() < 90) {
            seed = seed * 1103515245u + 12345u;
            l += std::wstring(words[(seed >> 16) % std::size(words)]) + L" ";
        }
        text += l + L"\n";
    }
    return text;
}

template <class F>
double BestMs(int rounds, F work)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

// FreeType alone: the number of wrapped lines.
int PeerLines(FT_Face face, const std::wstring& text, std::vector<int>& advances)
{
    int lines = 0;
    int x = 0;
    bool blankOnLine = false;
    size_t lineStart = 0, afterBlank = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\n') {
            ++lines;
            x = 0;
            blankOnLine = false;
            lineStart = i + 1;
            continue;
        }
        int& a = advances[c & 0xFFFF];
        if (a < 0)
            a = FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) ? 0 : int(face->glyph->advance.x);
        if (x + a > kWidth * 64 && i > lineStart) {
            ++lines;
            i = blankOnLine ? afterBlank - 1 : i - 1;
            lineStart = i + 1;
            x = 0;
            blankOnLine = false;
            continue;
        }
        x += a;
        if (c == L' ') {
            blankOnLine = true;
            afterBlank = i + 1;
        }
    }
    return lines;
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
    Ref<IMObject> rsc(MakeRscMgr());  // the class table
    Ref<IFontMgr2I> mgr(MakeFontMgr2());
    MSGS_FmMakeFont name { L"DejaVuSans", nullptr };
    Ref<IMObject> font(reinterpret_cast<IMObject*>(mgr->Msg(FM_MAKE_FONT_BY_NAME, &name)));
    if (!font) {
        std::fprintf(stderr, "bench_font2: no DejaVuSans in the built-in pack\n");
        return 1;
    }
    MSGS_FontStyle style { kPixels, 0, 0, 0 };
    font->Msg(FONT_SET_STYLE, &style);
    RECT box { 0, 0, kWidth - 1, 1 << 30 };
    font->Msg(FONT_SET_BOUNDS, &box);

    const std::wstring text = Prose();
    MSGS_FontText rec { nullptr, text.c_str() };
    MRESULT height = 0;
    double ours = BestMs(rounds, [&] { height = font->Msg(FONT_HEIGHT_PTEXT, &rec); });

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib)
        || FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face)
        || FT_Set_Pixel_Sizes(face, 0, kPixels)) {
        std::fprintf(stderr, "bench_font2: cannot open DejaVuSans with FreeType\n");
        return 1;
    }
    std::vector<int> advances(65536, -1);
    int lines = 0;
    double peer = BestMs(rounds, [&] { lines = PeerLines(face, text, advances); });
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    std::printf("agreement text: %zu characters, %d lines, wrapped to %d pixels: ours %ld lines, "
                "FreeType %d lines\n",
        text.size(), kLines, kWidth, long(height / kPixels), lines);
    std::printf("ours (CFont2 layout with bidi and glyph cache): %8.2f ms\n", ours);
    std::printf("FreeType used directly:                         %8.2f ms\n", peer);
    std::printf("ratio ours / FreeType: %.2f\n", ours / peer);
    font.reset();
    mgr.reset();
    return 0;
}
