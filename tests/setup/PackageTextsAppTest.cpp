// The installer takes the package texts that define every string of the wizard, however the
// script ends and wherever the banner stands, as mkpack checks them.

#include "tests/setup/SetupRun.h"

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

const std::string kDemoFolder = FWK_SETUP_DEMO;
const std::string kInstallReadme = "M 0 - \"%InstallTo/QolmDemo\"\nF 0 s README.txt @/payload/README.txt\nE 0 - \"\"\n";
const std::string kDemoScript = ReadFileBytes(kDemoFolder + "/SETUP.RSC");

// The demo's script without the lines that begin so.
std::string Without(std::initializer_list<std::string> lines)
{
    std::string s = kDemoScript;
    for (const std::string& line : lines) {
        size_t at = s.find(line);
        s.erase(at, s.find('\n', at) + 1 - at);
    }
    return s;
}

// A well-formed grey PNG of width x height black pixels, made by the program that packs.
std::string GreyPng(const TempDir& dir, unsigned width, unsigned height)
{
    std::string file = dir.file("grey.png");
    std::string cmd = "python3 -c 'import sys,zlib,struct\n"
                      "def chunk(t,d): return struct.pack(\">I\",len(d))+t+d+struct.pack(\">I\",zlib.crc32(t+d))\n"
                      "w,h=" + std::to_string(width) + "," + std::to_string(height) + "\n"
                      "sys.stdout.buffer.write(b\"\\x89PNG\\r\\n\\x1a\\n\"+chunk(b\"IHDR\",struct.pack(\">IIBBBBB\",w,h,8,0,0,0,0))"
                      "+chunk(b\"IDAT\",zlib.compress(bytes((w+1)*h)))+chunk(b\"IEND\",b\"\"))' > " + file;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return file;
}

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
        // No A item: the password page and its strings are never shown; nor, with commands
        // that end at E, "no command", "no E" or "unknown command".
        { "no password page", Without({ "*320,", "*321,", "*366,", "*363,", "*380,", "*381," }), false },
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

TEST(PackageTextsApp, FilesToInstallNamedAsTheWizardsDataInstallAndTheDataItemsAreShown)
{
    // A 17 MB F item setup.png, and G items EULA.TXT and SETUP.RSC, before the data items of
    // those names (which stand after the end item): the files install, and the wizard shows the
    // data items.
    SetupRun run;
    ASSERT_TRUE(WriteFileBytes(run.tmp.file("big.bin"), ""));
    ASSERT_EQ(truncate(run.tmp.file("big.bin").c_str(), 17 << 20), 0);
    ASSERT_TRUE(WriteFileBytes(run.tmp.file("text.bin"), "Not the agreement.\n"));
    run.MakePackage("M 0 - \"%InstallTo/QolmDemo\"\nF 0 z setup.png " + run.tmp.file("big.bin")
        + "\nG 0 s EULA.TXT " + run.tmp.file("text.bin") + "\nG 0 s SETUP.RSC " + run.tmp.file("text.bin")
        + "\nE 0 - \"\"\n" + kDemoDataHead);
    SetupResult r = run.Run(On(810, kNext) + "wait-visible 832\ndump\nclick " + kNext + "\n" + On(850, kNext)
        + "wait-visible 870 20000\n");
    EXPECT_EQ(r.LastPage(), "finished") << r.out;
    EXPECT_NE(r.out.find("832 0x30012 281,80,671,380 QOLM DEMO"), std::string::npos) << r.out;
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(run.Installed() + "/QolmDemo/setup.png", ec), 17u << 20);
    EXPECT_EQ(ReadFileBytes(run.Installed() + "/QolmDemo/EULA.TXT"), "Not the agreement.\n");
}

TEST(PackageTextsApp, PackagesThatMkpackRefusesForTheirTextsOpenOnTheFailurePage)
{
    const std::string why = "The install package is damaged: its resource script \"SETUP.RSC\" cannot be read (";
    const struct {
        const char* what;
        std::string script;
        std::string reason;
    } cases[] = {
        // An item at the end of the block's numbers makes no missing string look defined.
        { "item 65535", Without({ "*301," }).insert(Without({ "*301," }).rfind("END"), "*65535,Return\n"),
            "package string 301 is not defined)." },
        { "too large", kDemoScript + std::string((16 << 20) + 1 - kDemoScript.size(), '\n'),
            "it has 16777217 bytes; the installer reads at most 16 MiB of a script)." },
    };
    for (const auto& c : cases) {
        SetupRun run;
        ASSERT_TRUE(WriteFileBytes(run.tmp.file("texts.rsc"), c.script));
        run.MakePackage("-  -  s  setup.png @/banner.png\n-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC "
                + run.tmp.file("texts.rsc") + "\n" + kInstallReadme,
            false);
        SetupResult r = run.Run("wait-visible 881\n");
        EXPECT_EQ(r.LastPage(), "failure") << c.what << "\n" << r.out;
        ASSERT_FALSE(r.failures.empty()) << c.what << "\n" << r.out;
        EXPECT_EQ(r.failures[0], why + c.reason) << c.what;
    }
}

TEST(PackageTextsApp, ALongThinBannerIsShown)
{
    // 5000 x 2 pixels, 40 KB decoded: bounded by its pixels, not by its sides.
    SetupRun run;
    const std::string banner = GreyPng(run.tmp, 5000, 2);
    run.MakePackage("-  -  s  setup.png " + banner + "\n-  -  s  EULA.TXT @/EULA.TXT\n-  -  s  SETUP.RSC @/SETUP.RSC\n"
        + kInstallReadme);
    const std::string shot = run.tmp.file("welcome.png");
    SetupResult r = run.Run("wait-visible 811\nsnap " + shot + "\n");
    EXPECT_EQ(r.pages, std::vector<std::string> { "welcome" }) << r.out;
    // The banner's picture fills its button (window x 11 to 261, y 10 to 315) in black.
    const std::string png = ReadFileBytes(shot);
    Ref<IImage> page(LoadPngMem(png.data(), static_cast<unsigned int>(png.size())));
    ASSERT_TRUE(page) << r.out;
    auto* info = reinterpret_cast<const IMGINFO*>(page->Msg(IMG_GET_INFO, nullptr));
    const uint32_t centre = reinterpret_cast<const uint32_t*>(info->pixels + (info->height - 1 - 160) * info->stride)[135];
    EXPECT_EQ(centre & 0xFFFFFF, 0u);
}
