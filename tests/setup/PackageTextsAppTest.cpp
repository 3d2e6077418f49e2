// The installer takes the package texts that define every string of the wizard, however the
// script ends and wherever the banner stands, as mkpack checks them.

#include "tests/setup/SetupRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kDemoFolder = FWK_SETUP_DEMO;
const std::string kInstallReadme = "M 0 - \"%InstallTo/QolmDemo\"\nF 0 s README.txt @/payload/README.txt\nE 0 - \"\"\n";

} // namespace

TEST(PackageTextsApp, ScriptsThatDefineEveryStringAndABannerAfterTheEndInstall)
{
    const std::string script = ReadFileBytes(kDemoFolder + "/SETUP.RSC");
    const struct {
        const char* what;
        std::string script;
        bool bannerLast; // the banner after the end item
    } cases[] = {
        { "byte-order mark", "\xEF\xBB\xBF" + script, false },
        { "no END", script.substr(0, script.rfind("END")), false },
        { "NUL after END", script + std::string("\0more", 5), false },
        { "banner after E", script, true },
    };
    for (const auto& c : cases) {
        SetupRun run;
        ASSERT_TRUE(WriteFileBytes(run.tmp.file("texts.rsc"), c.script));
        const std::string banner = "-  -  s  setup.png @/banner.png\n";
        const std::string texts = "-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC " + run.tmp.file("texts.rsc") + "\n";
        // Packed by mkpack with its checks.
        run.MakePackage(c.bannerLast ? texts + kInstallReadme + banner : banner + texts + kInstallReadme);
        SetupResult r = run.Run(On(810, kNext) + On(830, kNext) + On(850, kNext) + "wait-visible 870 20000\n");
        EXPECT_EQ(r.LastPage(), "finished") << c.what << "\n" << r.out;
        EXPECT_TRUE(std::filesystem::exists(run.Installed() + "/QolmDemo/README.txt")) << c.what;
    }
}
