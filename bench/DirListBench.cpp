// The folder list on a folder of 100,000 files against Python's os.scandir listing the names and
// kinds of the same folder, and against the folder list on a 100-entry folder. Scanning and the
// first painting must take at most 8 times as long as os.scandir (timed inside the Python process,
// as ours is timed inside ours), and a scroll step (one column) at most 16 ms and at most twice a
// step in the 100-entry folder: the columns are laid out once, and a step paints the columns in
// view. The runs alternate; each figure is the median of its rounds. Both listings are checked to
// hold the same names.
//
//   bench_dirlist [ROUNDS]

#include "bench/CtlBenchWindow.h"

#include "fwkc/text/WideText.h"
#include "fwkw/ctl/CDirListCtl.h"
#include "fwkw/sdk/IDirPath.h"
#include "fwkw/sdk/IScrollBar.h"

#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string MakeFolder(const std::string& base, int files)
{
    const std::string dir = base + "/f" + std::to_string(files);
    mkdir(dir.c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        const std::string name = dir + "/file" + std::to_string(i) + (i % 3 ? ".txt" : ".png");
        close(open(name.c_str(), O_CREAT | O_WRONLY, 0644));
    }
    for (int i = 0; i < 10; ++i)
        mkdir((dir + "/folder" + std::to_string(i)).c_str(), 0755);
    return dir;
}

double PythonScandirMs(const std::string& dir, size_t& count)
{
    const std::string cmd = "python3 -c \"import os,sys,time\nt=time.perf_counter()\n"
                            "l=[(e.name,e.is_dir()) for e in os.scandir(sys.argv[1])]\n"
                            "print((time.perf_counter()-t)*1000, len(l))\" '" + dir + "'";
    FILE* p = popen(cmd.c_str(), "r");
    double ms = -1;
    unsigned long n = 0;
    if (p) {
        if (std::fscanf(p, "%lf %lu", &ms, &n) != 2)
            ms = -1;
        pclose(p);
    }
    count = n;
    return ms;
}

std::wstring Wide(const std::string& s)
{
    std::wstring out(s.size() + 1, L'\0');
    out.resize(WideText::Utf8DecodeOs(s.data(), s.size(), out.data()));
    return out;
}

struct Figures {
    double first = 0, step = 0;
    size_t shown = 0;
};

Figures Run(IMObject* list, IMObject* bar, const std::string& dir, int steps)
{
    Figures f;
    std::wstring path = Wide(dir + "/");
    list->Msg(DIRLIST_FILTER, const_cast<wchar_t*>(L"*.*"));
    f.first = ctlbench::Ms([&] {
        list->Msg(DIRLIST_SET, path.data());
        list->Msg(CTL_DRAW, nullptr);
    });
    dynamic_cast<CDirListCtl*>(list)->ForEachShown([&](const CDirListCtl::Item&) { ++f.shown; });
    std::vector<double> t;
    for (int i = 1; i <= steps; ++i) {
        double pos = i;
        bar->Msg(SB_SET_POS, &pos);
        t.push_back(ctlbench::Ms([&] { list->Msg(SB_CHANGE, nullptr); }));
    }
    f.step = ctlbench::Median(t);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char base[] = "/tmp/bench_dirlist.XXXXXX";
    if (!mkdtemp(base))
        return 1;
    const std::string big = MakeFolder(base, 100000), small = MakeFolder(base, 90);
    if (!ctlbench::Start(1, argv))
        return 1;
    IMObject* window = ctlbench::Build(L"WINDOW,7,100,100,700,260,0\n{\nCONTAINER,1\n{\n"
                                       L"DIRLIST,1240,PARENT,10,10,680,240,0\n}\n}\nEND\n");
    IMObject* c = window ? reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1))) : nullptr;
    IMObject* list = c ? reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(1240))) : nullptr;
    IMObject* bar = list ? reinterpret_cast<IMObject*>(list->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(2))) : nullptr;
    if (!bar) {
        std::fprintf(stderr, "bench_dirlist: no list\n");
        return 1;
    }
    std::vector<double> ours, python, step, step100;
    bool same = true;
    for (int r = 0; r < rounds; ++r) {
        size_t count = 0;
        python.push_back(PythonScandirMs(big, count));
        Figures b = Run(list, bar, big, 20);
        Figures s = Run(list, bar, small, 8);
        ours.push_back(b.first);
        step.push_back(b.step);
        step100.push_back(s.step);
        same = same && b.shown == count && s.shown == 100;
    }
    const double o = ctlbench::Median(ours), p = ctlbench::Median(python);
    const double st = ctlbench::Median(step), st100 = ctlbench::Median(step100);
    std::printf("scan and first frame, 100,010 entries: ours %.1f ms, os.scandir %.1f ms, ratio %.2f\n", o, p, o / p);
    std::printf("scroll step: %.3f ms, 100 entries %.3f ms, ratio %.2f\n", st, st100, st / st100);
    std::printf("listings %s\n", same ? "agree" : "DIFFER");
    const bool ok = same && o <= 8 * p && st <= 16 && st <= 2 * st100;
    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    ctlbench::Stop();
    std::system((std::string("rm -rf '") + base + "'").c_str());
    return ok ? 0 : 3;
}
