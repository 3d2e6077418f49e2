// Start to first wizard frame, with an empty, a 36 MiB and a 300 MiB package beside the setup
// program, against a bare SDL2 program that opens one window of the wizard's size and shows
// one frame. The median of 15 interleaved runs each.
//   headless: setup with FWK_BACKEND=headless and an event script that waits for the welcome
//             page and ends the program, against the bare program on SDL's dummy video driver
//             (neither loads a GL stack); whole processes timed from spawn to exit.
//   Xvfb:     when DISPLAY is set (run it under scripts/with-xvfb), both on SDL's X11 driver,
//             timed from spawn to the moment the new window's centre pixel is no longer black, watched
//             through Xlib; the program is then ended (the bare one keeps its window until then).
// Prints both times and the ratios, and each package's time over the empty package's.
//
//   bench_setupstart [FOLDER]   (work files in a new folder under FOLDER, /tmp by default)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

pid_t SpawnQuiet(const std::string& program, const std::vector<std::string>& env, const char* arg = nullptr)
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

// Milliseconds from spawn to exit; negative when the program failed. The headless setup ends
// when its script does, before any install: it reports that with status 1.
double TimeToExit(const std::string& program, const std::vector<std::string>& env)
{
    auto start = Clock::now();
    pid_t pid = SpawnQuiet(program, env);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0; // a window may go away while it is watched
}

// Milliseconds from spawn until a new top-level window of the program shows a non-black centre
// pixel; the program is then ended. Negative on failure or after 20 s.
double TimeToFirstFrame(Display* dpy, const std::string& program, const std::vector<std::string>& env,
    const char* arg = nullptr)
{
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True); // drop what came before this run
    auto start = Clock::now();
    pid_t pid = SpawnQuiet(program, env, arg);
    if (pid < 0)
        return -1;
    double ms = -1;
    std::vector<Window> mapped;
    while (std::chrono::duration<double>(Clock::now() - start).count() < 20) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify)
                mapped.push_back(e.xmap.window);
        }
        for (Window w : mapped) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 100)
                continue;
            XImage* img = XGetImage(dpy, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
            if (img) {
                unsigned long pixel = XGetPixel(img, 0, 0);
                XDestroyImage(img);
                if ((pixel & 0xFFFFFF) != 0) {
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    break;
                }
            }
        }
        if (ms >= 0)
            break;
        usleep(200);
    }
    XSelectInput(dpy, root, NoEventMask);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A package with the wizard's data from the demo's sources and extra MiB of stored noise.
bool MakePackage(const fs::path& app, const fs::path& work, int extraMiB)
{
    fs::create_directories(app);
    fs::copy_file(FWK_SETUP, app / "setup", fs::copy_options::overwrite_existing);
    const std::string demo = FWK_SETUP_DEMO;
    std::ofstream list(work / "list.lst");
    list << "- - s setup.png \"" << demo << "/banner.png\"\n"
         << "- - s EULA.TXT \"" << demo << "/EULA.TXT\"\n"
         << "- - s SETUP.RSC \"" << demo << "/SETUP.RSC\"\n"
         << "I - - \"%InstallTo/bench\"\nM 0 - \"%InstallTo/bench\"\n";
    if (extraMiB > 0) {
        std::mt19937_64 rng(extraMiB);
        std::ofstream blob(work / "blob.bin", std::ios::binary);
        std::vector<uint64_t> chunk(1 << 17); // 1 MiB
        for (int i = 0; i < extraMiB; ++i) {
            for (uint64_t& v : chunk)
                v = rng();
            blob.write(reinterpret_cast<const char*>(chunk.data()), 1 << 20);
        }
        list << "F 0 s \"%InstallTo/bench/blob.bin\" \"" << (work / "blob.bin").string() << "\"\n";
    }
    list << "E 0 - \"\"\n";
    list.close();
    std::string cmd = std::string(FWK_MKPACK) + " " + (app / "setup.dat").string() + " "
        + (work / "list.lst").string();
    bool ok = std::system(cmd.c_str()) == 0;
    fs::remove(work / "blob.bin");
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

    const int sizes[] = { 0, 36, 300 };
    std::vector<std::string> apps;
    for (int mib : sizes) {
        fs::path app = work / ("app" + std::to_string(mib));
        if (!MakePackage(app, work, mib)) {
            std::fprintf(stderr, "bench_setupstart: could not make the %d MiB package\n", mib);
            fs::remove_all(work);
            return 1;
        }
        apps.push_back((app / "setup").string());
    }
    // The packages just written are still being written back to the disk: that would slow
    // whichever runs came first. Timing starts once they are on the disk.
    sync();
    const std::string home = "HOME=" + (work / "home").string();
    const std::vector<std::string> headless { home, "FWK_BACKEND=headless", "FWK_EVENT_SCRIPT=" + script };
    const std::vector<std::string> bareDummy { "SDL_VIDEODRIVER=dummy" };

    const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 15;
    int status = 0;
    std::vector<std::vector<double>> ours(3);
    std::vector<double> bare;
    for (int i = 0; i < runs && status == 0; ++i) {
        for (size_t k = 0; k < 3; ++k) {
            double x = TimeToExit(apps[k], headless);
            if (x < 0)
                status = 1;
            ours[k].push_back(x);
        }
        double y = TimeToExit(FWK_BARE_SDL, bareDummy);
        if (y < 0)
            status = 1;
        bare.push_back(y);
    }
    if (status == 0) {
        double b = Median(bare);
        std::printf("headless, spawn to exit after the first frame (median of %d)\n", runs);
        std::printf("  bare SDL2 window, dummy driver        %8.1f ms\n", b);
        for (size_t k = 0; k < 3; ++k)
            std::printf("  setup, %3d MiB package                %8.1f ms   ratio %.2f   / empty %.2f\n",
                sizes[k], Median(ours[k]), Median(ours[k]) / b, Median(ours[k]) / Median(ours[0]));
    }

    const char* display = std::getenv("DISPLAY");
    Display* dpy = display && *display ? XOpenDisplay(nullptr) : nullptr;
    if (status == 0 && dpy) {
        XSetErrorHandler(IgnoreXError);
        std::vector<std::string> x11 { home, std::string("DISPLAY=") + display, "SDL_VIDEODRIVER=x11" };
        if (const char* auth = std::getenv("XAUTHORITY"))
            x11.push_back(std::string("XAUTHORITY=") + auth);
        std::vector<std::vector<double>> xo(3);
        std::vector<double> xb;
        for (int i = 0; i < runs && status == 0; ++i) {
            for (size_t k = 0; k < 3; ++k)
                xo[k].push_back(TimeToFirstFrame(dpy, apps[k], x11));
            xb.push_back(TimeToFirstFrame(dpy, FWK_BARE_SDL, x11, "--stay"));
            for (size_t k = 0; k < 3; ++k)
                if (xo[k].back() < 0 || xb.back() < 0) {
                    std::fprintf(stderr, "bench_setupstart: no frame seen (%s)\n",
                        xo[k].back() < 0 ? apps[k].c_str() : "bare SDL2");
                    status = 1;
                }
        }
        if (status == 0) {
            double b = Median(xb);
            std::printf("X11 (%s), spawn to the first drawn frame (median of %d)\n", display, runs);
            std::printf("  bare SDL2 window                      %8.1f ms\n", b);
            for (size_t k = 0; k < 3; ++k)
                std::printf("  setup, %3d MiB package                %8.1f ms   ratio %.2f   / empty %.2f\n",
                    sizes[k], Median(xo[k]), Median(xo[k]) / b, Median(xo[k]) / Median(xo[0]));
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
