// Start to first wizard frame, with an empty, a 36 MiB and a 300 MiB package beside the setup
// program, against a bare SDL2 program that opens one window of the wizard's size and shows
// one frame. The median of 15 interleaved runs each.
//   headless: setup with FWK_BACKEND=headless and an event script that waits for the welcome
//             page and ends the program, against the bare program on SDL's dummy video driver
//             (neither loads a GL stack); whole processes timed from spawn to exit.
//   Xvfb:     when DISPLAY is set (run it under scripts/with-xvfb), both on SDL's X11 driver,
//             timed from spawn to the first damage event (XDamage) of the new window, the
//             server's own report that its first frame was drawn; the program is then ended
//             (the bare one keeps its window until then).
// Prints both times and the ratios, each package's time over the empty package's, and the peak
// memory of each headless run. The packages: empty, one item of 36 MiB, one of 300 MiB, and
// 1,000 items of 250 KiB (250 MiB), whose start must cost what a one-item package's does.
//
//   bench_setupstart [FOLDER]   (work files in a new folder under FOLDER, /tmp by default)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

pid_t SpawnQuiet(
    const std::string& program, const std::vector<std::string>& env, const char* arg = nullptr)
{
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(arg), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct ExitFigures {
    double ms = -1; // from spawn to exit; negative when the program failed
    double peakMiB = 0;
};

// The headless setup ends when its script does, before any install: it reports that with
// status 1.
ExitFigures TimeToExit(const std::string& program, const std::vector<std::string>& env)
{
    ExitFigures f;
    auto start = Clock::now();
    pid_t pid = SpawnQuiet(program, env);
    int status = 0;
    struct rusage use { };
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) > 1)
        return f;
    f.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.peakMiB = use.ru_maxrss / 1024.0;
    return f;
}

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0; // a window may go away while it is watched
}

// Milliseconds from spawn until the server reports the first damage (a drawn frame) to a new
// top-level window of the program, at least 100 pixels wide when made; the program is then
// ended.
// Negative on failure or after 20 s.
double TimeToFirstFrame(Display* dpy, int damageEvent, const std::string& program,
    const std::vector<std::string>& env, const char* arg = nullptr)
{
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True); // drop what came before this run
    auto start = Clock::now();
    pid_t pid = SpawnQuiet(program, env, arg);
    if (pid < 0)
        return -1;
    double ms = -1;
    std::vector<Damage> damages;
    int fd = ConnectionNumber(dpy);
    while (ms < 0 && std::chrono::duration<double>(Clock::now() - start).count() < 20) {
        // Sleeps in the connection until the server has something: no polling of pixels.
        if (!XPending(dpy)) {
            fd_set in;
            FD_ZERO(&in);
            FD_SET(fd, &in);
            struct timeval wait {
                0, 100000
            };
            select(fd + 1, &in, nullptr, nullptr, &wait);
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        // Watched from its creation on, before it can be mapped and drawn.
        if (e.type == CreateNotify && e.xcreatewindow.width >= 100) {
            damages.push_back(XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty));
        } else if (e.type == damageEvent + XDamageNotify) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    for (Damage d : damages)
        XDamageDestroy(dpy, d);
    XSelectInput(dpy, root, NoEventMask);
    XSync(dpy, True);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Package {
    const char* label;
    int items; // of stored noise
    int mib; // in all
};

// A package with the wizard's data from the demo's sources and the package's items of stored
// noise.
bool MakePackage(const fs::path& app, const fs::path& work, const Package& p)
{
    fs::create_directories(app);
    fs::copy_file(FWK_SETUP, app / "setup", fs::copy_options::overwrite_existing);
    const std::string demo = FWK_SETUP_DEMO;
    std::ofstream list(work / "list.lst");
    list << "- - s setup.png \"" << demo << "/banner.png\"\n"
         << "- - s EULA.TXT \"" << demo << "/EULA.TXT\"\n"
         << "- - s SETUP.RSC \"" << demo << "/SETUP.RSC\"\n"
         << "I - - \"%InstallTo/bench\"\nM 0 - \"%InstallTo/bench\"\n";
    std::mt19937_64 rng(p.mib * 1000 + p.items);
    const uint64_t each = (uint64_t { 1 } << 20) * p.mib / std::max(p.items, 1);
    std::vector<uint64_t> chunk(1 << 17); // 1 MiB
    for (int k = 0; k < p.items; ++k) {
        const fs::path blob = work / ("blob" + std::to_string(k) + ".bin");
        std::ofstream out(blob, std::ios::binary);
        for (uint64_t done = 0; done < each; done += 1 << 20) {
            for (uint64_t& v : chunk)
                v = rng();
            out.write(reinterpret_cast<const char*>(chunk.data()),
                static_cast<std::streamsize>(std::min<uint64_t>(1 << 20, each - done)));
        }
        list << "F 0 s \"%InstallTo/bench/" << blob.filename().string() << "\" \"" << blob.string()
             << "\"\n";
    }
    list << "E 0 - \"\"\n";
    list.close();
    std::string cmd = std::string(FWK_MKPACK) + " " + (app / "setup.dat").string() + " "
        + (work / "list.lst").string();
    bool ok = std::system(cmd.c_str()) == 0;
    for (int k = 0; k < p.items; ++k)
        fs::remove(work / ("blob" + std::to_string(k) + ".bin"));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (base / "setupstart-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("bench_setupstart: mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    fs::create_directories(work / "home");
    const std::string script = (work / "first-frame.txt").string();
    std::ofstream(script) << "wait-visible 810\n";

    const Package packages[] = { { "empty", 0, 0 }, { "1 item, 36 MiB", 1, 36 },
        { "1 item, 300 MiB", 1, 300 }, { "1,000 items, 250 MiB", 1000, 250 } };
    const size_t count = std::size(packages);
    std::vector<std::string> apps;
    for (const Package& p : packages) {
        fs::path app = work / ("app" + std::to_string(apps.size()));
        if (!MakePackage(app, work, p)) {
            std::fprintf(stderr, "bench_setupstart: could not make the package %s\n", p.label);
            fs::remove_all(work);
            return 1;
        }
        apps.push_back((app / "setup").string());
    }
    // The packages just written are still being written back to the disk: that would slow
    // whichever runs came first. Timing starts once they are on the disk.
    sync();
    const std::string home = "HOME=" + (work / "home").string();
    const std::vector<std::string> headless { home, "FWK_BACKEND=headless",
        "FWK_EVENT_SCRIPT=" + script };
    const std::vector<std::string> bareDummy { "SDL_VIDEODRIVER=dummy" };

    const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 15;
    int status = 0;
    std::vector<std::vector<double>> ours(count);
    std::vector<double> peak(count), bare;
    for (int i = 0; i < runs && status == 0; ++i) {
        for (size_t k = 0; k < count; ++k) {
            ExitFigures x = TimeToExit(apps[k], headless);
            if (x.ms < 0)
                status = 1;
            ours[k].push_back(x.ms);
            peak[k] = std::max(peak[k], x.peakMiB);
        }
        double y = TimeToExit(FWK_BARE_SDL, bareDummy).ms;
        if (y < 0)
            status = 1;
        bare.push_back(y);
    }
    if (status == 0) {
        double b = Median(bare);
        std::printf("headless, spawn to exit after the first frame (median of %d)\n", runs);
        std::printf("  bare SDL2 window, dummy driver        %8.1f ms\n", b);
        for (size_t k = 0; k < count; ++k)
            std::printf("  setup, %-22s %8.1f ms   ratio %.2f   / empty %.2f   peak %5.1f MiB\n",
                packages[k].label, Median(ours[k]), Median(ours[k]) / b,
                Median(ours[k]) / Median(ours[0]), peak[k]);
    }

    const char* display = std::getenv("DISPLAY");
    Display* dpy = display && *display ? XOpenDisplay(nullptr) : nullptr;
    if (status == 0 && dpy) {
        XSetErrorHandler(IgnoreXError);
        std::vector<std::string> x11 { home, std::string("DISPLAY=") + display,
            "SDL_VIDEODRIVER=x11" };
        if (const char* auth = std::getenv("XAUTHORITY"))
            x11.push_back(std::string("XAUTHORITY=") + auth);
        int damageEvent = 0, damageError = 0;
        if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
            std::fprintf(stderr, "bench_setupstart: the X server has no DAMAGE extension\n");
            status = 1;
        }
        std::vector<std::vector<double>> xo(count);
        std::vector<double> xb;
        for (int i = 0; i < runs && status == 0; ++i) {
            for (size_t k = 0; k < count; ++k)
                xo[k].push_back(TimeToFirstFrame(dpy, damageEvent, apps[k], x11));
            xb.push_back(TimeToFirstFrame(dpy, damageEvent, FWK_BARE_SDL, x11, "--stay"));
            for (size_t k = 0; k < count; ++k)
                if (xo[k].back() < 0 || xb.back() < 0) {
                    std::fprintf(stderr, "bench_setupstart: no frame seen (%s)\n",
                        xo[k].back() < 0 ? apps[k].c_str() : "bare SDL2");
                    status = 1;
                }
        }
        if (status == 0) {
            double b = Median(xb);
            std::printf("X11 (%s), spawn to the first frame's damage event (median of %d)\n",
                display, runs);
            std::printf("  bare SDL2 window                      %8.1f ms\n", b);
            for (size_t k = 0; k < count; ++k)
                std::printf("  setup, %-22s %8.1f ms   ratio %.2f   / empty %.2f\n",
                    packages[k].label, Median(xo[k]), Median(xo[k]) / b,
                    Median(xo[k]) / Median(xo[0]));
        }
        XCloseDisplay(dpy);
    } else if (status == 0) {
        std::printf("no display: run under scripts/with-xvfb for the X11 figures\n");
    }
    if (status != 0)
        std::fprintf(stderr, "bench_setupstart: a run failed\n");
    fs::remove_all(work);
    return status;
}
