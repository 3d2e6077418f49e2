#pragma once
// Runs the built setup program headless on a package, as a user would: a copy of the program
// beside its setup.dat in a private folder, a private home, and an event script that clicks
// through the wizard. The program's log tells which pages it showed and why it failed.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Points of the wizard window's content.
inline constexpr const char* kNext = "520 440";
inline constexpr const char* kCancel = "630 440";

struct SetupResult {
    int status = -1;
    std::string out;
    std::vector<std::string> pages; // "Setup page: " lines in order
    std::vector<std::string> failures; // "Setup failed: " lines in order

    std::string LastPage() const { return pages.empty() ? "" : pages.back(); }
};

class SetupRun {
public:
    SetupRun()
    {
        std::filesystem::create_directories(App());
        std::filesystem::create_directories(Home());
        std::filesystem::copy_file(FWK_SETUP, App() + "/setup");
        std::filesystem::permissions(App() + "/setup", std::filesystem::perms(0755));
    }

    std::string App() const { return tmp.file("app"); }
    std::string Home() const { return tmp.file("home"); }
    std::string Installed() const { return Home() + "/.local/opt"; }

    // The demo package as the build made it.
    void UseDemoPackage()
    {
        std::filesystem::copy_file(FWK_SETUP_DAT, App() + "/setup.dat");
    }

    // A package from an item list; "@/" in it stands for the demo package's source folder.
    // checked false packs a list that mkpack would refuse (no E, an unknown letter, no banner),
    // to see what the installer makes of such a package.
    void MakePackage(std::string list, bool checked = true)
    {
        std::string demo = FWK_SETUP_DEMO;
        demo += '/'; // appended in place: g++ 12 at -O2 misreads "+" on a short literal path
        for (size_t at; (at = list.find("@/")) != std::string::npos;)
            list.replace(at, 2, demo);
        std::string listFile = tmp.file("setup.lst");
        ASSERT_TRUE(WriteFileBytes(listFile, list));
        std::string cmd = std::string("'") + FWK_MKPACK + (checked ? "' '" : "' --unchecked '") + App()
            + "/setup.dat' '" + listFile + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    SetupResult Run(const std::string& script)
    {
        std::string scriptFile = tmp.file("script.txt");
        WriteFileBytes(scriptFile, script);
        std::string cmd = shellBefore + "env -i HOME='" + Home() + "' FWK_BACKEND=headless FWK_EVENT_SCRIPT='"
            + scriptFile + "' PATH=/usr/bin:/bin ASAN_OPTIONS=exitcode=99 TSAN_OPTIONS=exitcode=99 '"
            + App() + "/setup' 2>&1";
        SetupResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        // A sanitizer's report in a sanitizer build must not pass for a failed install.
        EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
        std::istringstream lines(r.out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("Setup page: ", 0) == 0)
                r.pages.push_back(line.substr(12));
            if (line.rfind("Setup failed: ", 0) == 0)
                r.failures.push_back(line.substr(14));
        }
        return r;
    }

    TempDir tmp;
    // Shell words run before the program: a limit ("ulimit -f 0; ") or a deadline
    // ("timeout -s KILL 10 ").
    std::string shellBefore;
};

// The leading data items of the demo package, for package lists made by the tests.
inline constexpr const char* kDemoDataHead = "-  -  s  setup.png  @/banner.png\n"
                                             "-  -  s  EULA.TXT   @/EULA.TXT\n"
                                             "-  -  s  SETUP.RSC  @/SETUP.RSC\n";

// Wizard steps as script lines: wait for a page, then click at a point.
inline std::string On(int page, const char* point)
{
    return "wait-visible " + std::to_string(page) + "\nclick " + point + "\n";
}
