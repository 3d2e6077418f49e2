// Laying out a long agreement text with the second font system: 2,000 lines of prose with a
// Hebrew word in every tenth line, word-wrapped to 680 pixels at 16 pixels per line. Each round
//   ours:     FONT_HEIGHT_PTEXT on a CFont2 (records, bidirectional levels and line order,
//             glyph information from the glyph cache, wrapping into line spans);
//   FreeType: the same lines measured with FreeType called directly: advances kept per
//             character in a table (its own advance cache), lines broken by the same rule
//             (a character goes on the line while its advance is less than the width left;
//             a line that overflows ends after its last blank).
// DejaVuSans at 16 pixels; the glyph cache is warm after the first round, as the peer's table
// is. The two run in turn, round after round, so both see the same machine. The first round of
// each (the first layout in the process, what a user waits for: the glyph cache and the peer's
// table start empty) is reported beside the best of the warm rounds, each with its ratio
// (ours / FreeType; below 1 is faster). The line starts of both are compared once, outside the
// timing.
//
//   bench_font2 [ROUNDS]

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IFontMgr2.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <map>
#include <set>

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

// Milliseconds of two pieces of work run in turn: each one's first round, and its best round
// after the first.
struct TurnTimes {
    double first[2] = { 0, 0 };
    double warm[2] = { 1e300, 1e300 };
};

template <class A, class B>
TurnTimes MsInTurn(int rounds, A first, B second)
{
    TurnTimes t;
    auto time = [](auto& work) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    };
    for (int i = 0; i < rounds; ++i) {
        double ms[2] = { time(first), time(second) };
        for (int k = 0; k < 2; ++k)
            (i == 0 ? t.first[k] : t.warm[k]) = i == 0 ? ms[k] : std::min(t.warm[k], ms[k]);
    }
    return t;
}

// FreeType alone: the number of wrapped lines; with starts, where each line begins.
int PeerLines(FT_Face face, const std::wstring& text, std::vector<int>& advances,
    std::set<size_t>* starts = nullptr)
{
    int lines = 0;
    int x = 0;
    bool blankOnLine = false;
    size_t lineStart = 0, afterBlank = 0;
    if (starts)
        starts->insert(0);
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\n') {
            ++lines;
            x = 0;
            blankOnLine = false;
            lineStart = i + 1;
            if (starts && lineStart < text.size())
                starts->insert(lineStart);
            continue;
        }
        int& a = advances[c & 0xFFFF];
        if (a < 0)
            a = FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) ? 0 : int(face->glyph->advance.x);
        if (x + a >= kWidth * 64 && a > 0 && i > lineStart) {
            ++lines;
            i = blankOnLine ? afterBlank - 1 : i - 1;
            lineStart = i + 1;
            if (starts)
                starts->insert(lineStart);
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

// Where our lines begin: the smallest logical number of each line of the text index (the
// records are the text's characters in order, as it holds no carriage return).
class LineStarts : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == TXINDEX_ADD) {
            auto* add = static_cast<const MSGS_TxIndexAdd*>(param);
            auto [at, fresh] = firstOfLine.try_emplace(add->cell->top, add->logical);
            if (!fresh)
                at->second = std::min(at->second, add->logical);
        }
        return 0;
    }
    std::set<size_t> Starts() const
    {
        std::set<size_t> out;
        for (const auto& [top, logical] : firstOfLine)
            out.insert(logical);
        return out;
    }

private:
    std::map<int32_t, uint32_t> firstOfLine;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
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
    const TurnTimes times = MsInTurn(
        rounds, [&] { height = font->Msg(FONT_HEIGHT_PTEXT, &rec); },
        [&] { lines = PeerLines(face, text, advances); });

    // The same line breaks: our line starts against the peer's.
    LineStarts collector;
    font->Msg(FTFONT_GET_TEXT_POS, &collector);
    std::set<size_t> peerStarts;
    PeerLines(face, text, advances, &peerStarts);
    const std::set<size_t> ourStarts = collector.Starts();
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    std::printf("agreement text: %zu characters, %d lines, wrapped to %d pixels: ours %ld lines, "
                "FreeType %d lines\n",
        text.size(), kLines, kWidth, long(height / kPixels), lines);
    std::printf("                                                first layout  warm (best of %d)\n",
        rounds - 1);
    std::printf("ours (CFont2 layout with bidi and glyph cache): %9.2f ms  %9.2f ms\n",
        times.first[0], times.warm[0]);
    std::printf("FreeType used directly:                         %9.2f ms  %9.2f ms\n",
        times.first[1], times.warm[1]);
    std::printf("ratio ours / FreeType:                          %9.2f     %9.2f\n",
        times.first[0] / times.first[1], times.warm[0] / times.warm[1]);
    std::printf("line breaks: %s (%zu line starts ours, %zu FreeType)\n",
        ourStarts == peerStarts ? "the same" : "DIFFERENT", ourStarts.size(), peerStarts.size());
    font.reset();
    mgr.reset();
    return 0;
}
