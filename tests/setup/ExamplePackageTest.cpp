// The example package that tools/README.md walks through installs as documented: the password
// page takes "qolm", the ticked options install the samples and the desktop entry, the unticked
// one leaves the start menu alone, and the program registration finds the program. The headless
// walk that README.md gives, page ids and key codes as it lists them, installs it as well.

#include "tests/setup/InstallFixture.h"
#include "tests/setup/SetupRun.h"

#include <sstream>

class ExamplePackageTest : public InstallTest {
protected:
    ExamplePackageTest()
    {
        const std::string example = std::filesystem::path(FWK_SETUP_DAT).parent_path() / "example.dat";
        std::filesystem::copy_file(example, run.App() + "/setup.dat");
    }

    // Every page passed, the files of the ticked options installed with their modes, and the
    // shortcut and registration of the ticked options only.
    void ExpectInstalled(const SetupResult& r)
    {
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

    SetupRun run;
};

TEST_F(ExamplePackageTest, InstallsThroughEveryPageWithItsPassword)
{
    ExpectInstalled(run.Run(On(810, kNext) + "wait-visible 820\nclick 500 52\ntext qolm\nkey 13\n"
        + On(830, kNext) + On(850, kNext) + "wait-visible 870 20000\nclick " + kCancel + "\n"));
}

TEST_F(ExamplePackageTest, InstallsWithTheHeadlessWalkThatTheReadmeGives)
{
    // The script as README.md prints it: the indented lines after the sentence that brings it.
    std::istringstream readme(ReadFileBytes(std::string(FWK_SETUP_DEMO) + "/../../README.md"));
    std::string line, script;
    bool inWalk = false;
    while (std::getline(readme, line)) {
        if (line.find("installs headless with this script") != std::string::npos)
            inWalk = true;
        else if (inWalk && line.rfind("    ", 0) == 0)
            script += line.substr(4) + "\n";
        else if (inWalk && !script.empty())
            break;
    }
    ASSERT_NE(script.find("wait-visible"), std::string::npos) << "no walk in README.md";
    ExpectInstalled(run.Run(script));
}
