// Start to first wizard frame: the setup program, headless, from its start until its welcome
// page has been painted (an event script that waits for the page, then ends the program),
// against a bare SDL2 program that opens one window of the same size and shows one frame
// (SDL's offscreen video driver, so neither needs a display). Both are whole processes timed
// from spawn to exit, teardown included; the median of 15 runs each, interleaved. Prints both
// and the ratio (ours / theirs).
//
//   bench_setupstart

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawn to exit; negative when the program failed.
double TimeRun(const char* program, std::vector<std::string> env)
{
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = { const_cast<char*>(program), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    bool ok = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) == 0
        && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    // The script ends the wizard before the install: the installer reports that with 1.
    if (!ok || WEXITSTATUS(status) > 1)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bench_setupstart." + std::to_string(getpid()));
    fs::create_directories(dir / "home");
    std::string script = (dir / "first-frame.txt").string();
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("wait-visible 810\n", f);
        std::fclose(f);
    }
    std::vector<std::string> ours { "HOME=" + (dir / "home").string(), "FWK_BACKEND=headless",
        "FWK_EVENT_SCRIPT=" + script };
    std::vector<std::string> theirs { "SDL_VIDEODRIVER=offscreen" };

    std::vector<double> a, b;
    for (int i = 0; i < 15; ++i) {
        double x = TimeRun(FWK_SETUP, ours);
        double y = TimeRun(FWK_BARE_SDL, theirs);
        if (x < 0 || y < 0) {
            std::fprintf(stderr, "bench_setupstart: a run failed (setup %.1f, bare SDL2 %.1f)\n", x, y);
            fs::remove_all(dir);
            return 1;
        }
        a.push_back(x);
        b.push_back(y);
    }
    fs::remove_all(dir);
    double ours_ms = Median(a), theirs_ms = Median(b);
    std::printf("setup, start to first wizard frame (headless): %8.1f ms\n", ours_ms);
    std::printf("bare SDL2 program, one window, one frame:      %8.1f ms\n", theirs_ms);
    std::printf("ratio (setup / bare SDL2):                     %8.2f\n", ours_ms / theirs_ms);
    return 0;
}
