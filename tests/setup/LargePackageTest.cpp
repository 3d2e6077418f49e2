// A large package is opened without being read whole, yet damage at its very end is still
// found before the first file is installed: the setup program, headless, on a 300 MiB package
// whose last item is damaged ends on the failure page and leaves no file.

#include "tests/setup/PackItem.h"
#include "tests/setup/SetupRun.h"
#include "tools/packwriter/PackWriter.h"

#include <fstream>

namespace {

void PutU32(std::fstream& f, uint64_t at, uint32_t v)
{
    char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (8 * i));
    f.seekp(static_cast<std::streamoff>(at));
    f.write(b, 4);
}

} // namespace

TEST(LargePackage, DamageAtTheEndOfA300MiBPackageIsFoundBeforeAnyFileIsWritten)
{
    SetupRun run;
    const std::string package = run.App() + "/setup.dat";
    uint64_t lastAt = 0;
    {
        std::ofstream out(package, std::ios::binary);
        packw::Writer writer(out);
        std::string error, text;
        for (int i = 0; text.size() < 200000; ++i)
            text += "line " + std::to_string(i) + " of the last file\n";
        std::vector<packw::Item> items { DemoData("setup.png", "banner.png"), DemoData("EULA.TXT", "EULA.TXT"),
            DemoData("SETUP.RSC", "SETUP.RSC"), Cmd('I', "%InstallTo/Large"), Cmd('M', "%InstallTo/Large"),
            Cmd('F', "first.txt", "installed first\n"), Cmd('F', "big.bin", std::string(300u << 20, 'b')) };
        for (const packw::Item& item : items)
            ASSERT_TRUE(writer.Add(item, error)) << error;
        lastAt = writer.Size();
        ASSERT_TRUE(writer.Add(Cmd('F', "last.txt", text, true), error)) << error;
        ASSERT_TRUE(writer.Add(Cmd('E', ""), error)) << error;
        ASSERT_TRUE(writer.Finish(error)) << error;
    }
    std::fstream f(package, std::ios::in | std::ios::out | std::ios::binary);
    char header[4];
    f.seekg(static_cast<std::streamoff>(lastAt + 20));
    f.read(header, 2);
    const uint64_t streamAt
        = lastAt + (static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8);
    f.seekg(static_cast<std::streamoff>(lastAt));
    f.read(header, 4);
    const uint32_t entryLength = static_cast<unsigned char>(header[0])
        | static_cast<unsigned char>(header[1]) << 8 | static_cast<unsigned char>(header[2]) << 16
        | static_cast<uint32_t>(static_cast<unsigned char>(header[3])) << 24;

    struct Case {
        const char* name;
        bool structural; // else the last item's zlib stream header is broken
        const char* failure; // found in the first failure line
    };
    for (const Case& c : { Case { "last entry's length past the end", true, "setup.dat" },
             Case { "last item's stream header broken", false, "damaged" } }) {
        SCOPED_TRACE(c.name);
        if (c.structural) {
            PutU32(f, lastAt, 0x7ffffff0);
        } else {
            PutU32(f, lastAt, entryLength);
            f.seekp(static_cast<std::streamoff>(streamAt));
            f.write("\0\0", 2); // where the stream's 0x78 header stood
        }
        f.flush();
        // The package is refused as it is opened: the wizard starts on its failure page.
        SetupResult r = run.Run("wait-visible 880 60000\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.pages, std::vector<std::string> { "failure" }) << r.out;
        ASSERT_FALSE(r.failures.empty()) << r.out;
        EXPECT_NE(r.failures[0].find(c.failure), std::string::npos) << r.failures[0];
        EXPECT_FALSE(std::filesystem::exists(run.Installed() + "/Large")) << r.out;
    }
}
