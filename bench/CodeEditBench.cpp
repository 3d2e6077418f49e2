// The code editor on a 100,000-line text against the same editor on a 1,000-line text: opening
// (MLTEXT_LOAD_OBJ and the first painting) must take at most 0.5 s, and a scroll step or a typed
// key at most 16 ms and at most twice the 1,000-line text's, since an edit or a painting should
// cost the rows in view, not the text. Each figure is the median of its rounds; the two sizes
// run in turn.
//
//   bench_codeedit [ROUNDS]

#include "bench/CtlBenchWindow.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IMLText.h"

#include <cstdio>

namespace {

struct Figures {
    double open = 0, scroll = 0, key = 0;
};

std::wstring Lines(int n)
{
    std::wstring text;
    for (int i = 0; i < n; ++i)
        text += L"    int value" + std::to_wstring(i) + L" = compute(value" + std::to_wstring(i / 2)
            + L", \"some text to make the line long enough\");\n";
    return text;
}

Figures Run(IMObject* ed, const std::wstring& text, int steps)
{
    Figures f;
    Ref<IStr> s(MakeStr(text.c_str()));
    f.open = ctlbench::Ms([&] {
        ed->Msg(MLTEXT_LOAD_OBJ, s.get());
        ed->Msg(CTL_DRAW, nullptr);
    });
    // Scroll from the middle down, one row a step.
    int top = 0;
    {
        ed->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(0));
        std::vector<double> t;
        for (int i = 0; i < steps; ++i)
            t.push_back(ctlbench::Ms([&] { ed->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(++top)); }));
        f.scroll = ctlbench::Median(t);
    }
    // Keys typed in the middle of the text: Page Up, then Down keys into the text, then letters.
    ed->Msg(CTL_KEY, MsgParam(0xF007));
    for (int i = 0; i < 20; ++i)
        ed->Msg(CTL_KEY, MsgParam(0xF002));
    std::vector<double> t;
    for (int i = 0; i < steps; ++i)
        t.push_back(ctlbench::Ms([&] { ed->Msg(CTL_KEY, MsgParam(uintptr_t('a' + i % 26))); }));
    f.key = ctlbench::Median(t);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!ctlbench::Start(1, argv))
        return 1;
    IMObject* window = ctlbench::Build(L"WINDOW,7,100,100,700,500,0\n{\nCONTAINER,1\n{\n"
                                       L"CODEEDIT,650,PARENT,10,10,680,480,0\n}\n}\nEND\n");
    IMObject* ed = window ? reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1))) : nullptr;
    ed = ed ? reinterpret_cast<IMObject*>(ed->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(650))) : nullptr;
    if (!ed) {
        std::fprintf(stderr, "bench_codeedit: no editor\n");
        return 1;
    }
    const std::wstring big = Lines(100000), small = Lines(1000);
    std::vector<Figures> b, s;
    for (int r = 0; r < rounds; ++r) {
        s.push_back(Run(ed, small, 50));
        b.push_back(Run(ed, big, 50));
    }
    auto med = [](const std::vector<Figures>& v, double Figures::*m) {
        std::vector<double> x;
        for (const auto& f : v)
            x.push_back(f.*m);
        return ctlbench::Median(x);
    };
    const double open = med(b, &Figures::open), scroll = med(b, &Figures::scroll), key = med(b, &Figures::key);
    const double scroll1k = med(s, &Figures::scroll), key1k = med(s, &Figures::key);
    std::printf("open 100,000 lines: %.1f ms (1,000 lines: %.1f ms)\n", open, med(s, &Figures::open));
    std::printf("scroll step: %.3f ms, 1,000 lines %.3f ms, ratio %.2f\n", scroll, scroll1k, scroll / scroll1k);
    std::printf("typed key:   %.3f ms, 1,000 lines %.3f ms, ratio %.2f\n", key, key1k, key / key1k);
    const bool ok = open <= 500 && scroll <= 16 && key <= 16 && scroll <= 2 * scroll1k && key <= 2 * key1k;
    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    ctlbench::Stop();
    return ok ? 0 : 3;
}
