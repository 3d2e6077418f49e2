// The example package that tools/README.md walks through installs as documented: the password
// page takes "qolm", the ticked options install the samples and the desktop entry, the unticked
// one leaves the start menu alone, and the program registration finds the program.

#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"

class ExamplePackageTest : public InstallTest { };

TEST_F(ExamplePackageTest, InstallsThroughEveryPageWithItsPassword)
{
    SetupRun run;
    const std::string example = std::filesystem::path(FWK_SETUP_DAT).parent_path() / "example.dat";
    std::filesystem::copy_file(example, run.App() + "/setup.dat");
    SetupResult r = run.Run(On(810, kNext) + "wait-visible 820\nclick 500 52\ntext qolm\nkey 13\n"
        + On(830, kNext) + On(850, kNext) + "wait-visible 870 20000\nclick " + kCancel + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.pages,
        (std::vector<std::string> { "welcome", "password", "agreement", "options", "installing",
            "finished" }));

    const std::string src = std::string(FWK_SETUP_DEMO) + "/../example/payload/";
    auto file = [&](const std::string& name, unsigned mode) {
        return TreeEntry { 'f', mode, ReadFileBytes(src + name) };
    };
    Tree expected {
        { "README.txt", file("README.txt", 0644) },
        { "bin", { 'd', 0755, "" } },
        { "bin/qolm-example", file("bin/qolm-example", 0755) },
        { "doc", { 'd', 0755, "" } },
        { "doc/manual.txt", file("doc/manual.txt", 0644) },
        { "samples", { 'd', 0755, "" } },
        { "samples/colours.csv", file("samples/colours.csv", 0644) },
        { "samples/notes.txt", file("samples/notes.txt", 0644) },
    };
    EXPECT_EQ(ReadTreeAt(run.Installed() + "/QolmExample"), expected);
    EXPECT_TRUE(std::filesystem::exists(run.Home() + "/Desktop/Qolm Example.desktop"));
    EXPECT_FALSE(std::filesystem::exists(run.Home() + "/.local/share/applications"))
        << "the start-menu entry is not ticked";
    EXPECT_NE(r.out.find("***Registered app: " + run.Installed() + "/QolmExample/bin/qolm-example"),
        std::string::npos);
}
