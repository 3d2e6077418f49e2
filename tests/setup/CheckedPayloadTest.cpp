// Every installed file is checked: mkpack writes the files of F and G items as zlib streams
// (level 0 when stored), so one changed byte in a stored file of the package ends the install on
// the failure page naming that file, with nothing after it written. Packages made before, whose
// file items are raw, still install.

#include "tests/setup/PackItem.h"
#include "tests/setup/SetupRun.h"

#include <filesystem>
#include <fstream>

namespace {

std::string ThroughTheWizard()
{
    return On(810, kNext) + On(830, kNext) + On(850, kNext);
}

} // namespace

TEST(CheckedPayload, AChangedByteInAStoredFileEndsOnTheFailurePageNamingIt)
{
    SetupRun run;
    std::string content;
    for (int i = 0; content.size() < 100000; ++i)
        content += "line " + std::to_string(i) + " of the stored file\n";
    ASSERT_TRUE(WriteFileBytes(run.App() + "/../stored.txt", content));
    run.MakePackage(std::string(kDemoDataHead) + "M 0 - \"%InstallTo/Checked\"\n"
        + "F 0 s first.txt @/payload/README.txt\n" + "F 0 s stored.txt \"" + run.App()
        + "/../stored.txt\"\n" + "F 0 s after.txt @/payload/README.txt\nE 0 - \"\"\n");
    const std::string package = run.App() + "/setup.dat";
    std::string bytes = ReadFileBytes(package);
    size_t at = bytes.find(std::string("stored.txt") + '\0');
    ASSERT_NE(at, std::string::npos);
    at -= 28;
    size_t data = at + static_cast<unsigned char>(bytes[at + 20]);
    bytes[data + 50000] ^= 0x01; // one bit of one byte inside the file's text
    ASSERT_TRUE(WriteFileBytes(package, bytes));

    SetupResult r = run.Run(ThroughTheWizard() + "wait-visible 880 20000\n");
    EXPECT_EQ(r.LastPage(), "failure") << r.out;
    ASSERT_FALSE(r.failures.empty()) << r.out;
    EXPECT_EQ(r.failures[0],
        "The install package holds damaged data for: " + run.Installed() + "/Checked/stored.txt");
    EXPECT_EQ(r.status, 1);
    const std::string dir = run.Installed() + "/Checked";
    EXPECT_TRUE(std::filesystem::exists(dir + "/first.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/stored.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/after.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no partial file";
}

TEST(CheckedPayload, RawFileItemsOfOlderPackagesStillInstall)
{
    SetupRun run;
    packw::Item raw = Cmd('F', "raw.txt", "raw bytes, no stream\n");
    packw::Item exe = Cmd('G', "tool", "#!/bin/sh\n");
    {
        std::ofstream out(run.App() + "/setup.dat", std::ios::binary);
        packw::Writer writer(out);
        std::string error;
        for (const packw::Item& item : { DemoData("setup.png", "banner.png"),
                 DemoData("EULA.TXT", "EULA.TXT"), DemoData("SETUP.RSC", "SETUP.RSC"),
                 Cmd('M', "%InstallTo/Raw"), raw, exe, Cmd('E', "") })
            ASSERT_TRUE(writer.Add(item, error)) << error;
        ASSERT_TRUE(writer.Finish(error)) << error;
    }
    std::string bytes = ReadFileBytes(run.App() + "/setup.dat");
    EXPECT_NE(bytes.find("raw bytes, no stream"), std::string::npos) << "the item is raw";
    SetupResult r = run.Run(ThroughTheWizard() + "wait-visible 870 20000\nclick " + kCancel + "\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.LastPage(), "finished") << r.out;
    EXPECT_EQ(ReadFileBytes(run.Installed() + "/Raw/raw.txt"), raw.data);
    EXPECT_EQ(ReadFileBytes(run.Installed() + "/Raw/tool"), exe.data);
}
