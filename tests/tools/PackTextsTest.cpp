// mkpack checks an install package's texts and banner as the installer reads them: its resource
// script must define every string the wizard shows, and its banner must decode.

#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

const std::string kDemoFolder = FWK_SETUP_DEMO;

struct Packed {
    int status;
    std::string err;
};

class PackTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(dir.file("banner.png"), ReadFileBytes(kDemoFolder + "/banner.png")));
        ASSERT_TRUE(WriteFileBytes(dir.file("eula.txt"), "Agree.\n"));
    }

    // mkpack on a list of the banner, the agreement, the script given and the lines given.
    Packed Pack(const std::string& script, const std::string& more = "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n",
        const std::string& banner = "banner.png")
    {
        EXPECT_TRUE(WriteFileBytes(dir.file("texts.rsc"), script));
        EXPECT_TRUE(WriteFileBytes(dir.file("setup.lst"),
            "- - s setup.png " + banner + "\n- - s EULA.TXT eula.txt\n- - s SETUP.RSC texts.rsc\n" + more));
        return Run();
    }

    // mkpack on the list as it stands.
    Packed Run()
    {
        std::remove(dir.file("setup.dat").c_str());
        std::string line = std::string(FWK_MKPACK) + " " + dir.file("setup.dat") + " " + dir.file("setup.lst")
            + " 2>" + dir.file(".err");
        int raw = std::system(line.c_str());
        return { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(dir.file(".err")) };
    }

    TempDir dir;
};

const std::string kDemoScriptText = ReadFileBytes(kDemoFolder + "/SETUP.RSC");

std::string Before(const std::string& at, const std::string& insert)
{
    std::string s = kDemoScriptText;
    s.insert(s.find(at), insert);
    return s;
}

// The demo's script without the lines that begin so.
std::string Without(std::initializer_list<std::string> lines, std::string s = kDemoScriptText)
{
    for (const std::string& line : lines) {
        size_t at = s.find(line);
        s.erase(at, s.find('\n', at) + 1 - at);
    }
    return s;
}

uint32_t Crc(const std::string& bytes)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string BigEndian(uint32_t v)
{
    return { static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v) };
}

std::string Chunk(const std::string& type, const std::string& data)
{
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + BigEndian(Crc(type + data));
}

// A well-formed grey PNG of width x height pixels, all black: small, but it decodes to
// width x height x 4 bytes.
std::string GreyPng(uint32_t width, uint32_t height)
{
    std::string rows(static_cast<size_t>(width + 1) * height, '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string idat(size, '\0');
    compress2(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
        static_cast<uLong>(rows.size()), 9);
    idat.resize(size);
    const std::string ihdr = BigEndian(width) + BigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

} // namespace

TEST_F(PackTexts, ScriptsThatDefineEveryStringTheWizardCanShowArePacked)
{
    const std::string cases[] = {
        "\xEF\xBB\xBF" + kDemoScriptText,                          // a UTF-8 byte-order mark
        kDemoScriptText.substr(0, kDemoScriptText.rfind("END")),             // no END, every string defined
        kDemoScriptText + std::string("\0after the end", 14),        // a NUL after END
        Before("END", "NOT A RESOURCE LINE\n"),              // a bad line after every string
        // Pages and messages this package never shows: the password page (no A item), "no
        // command", "no E" and "unknown command" (its commands end at E).
        Without({ "*320,", "*321,", "*366,", "*363,", "*380,", "*381," }),
    };
    for (const std::string& script : cases) {
        Packed r = Pack(script);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(PackTexts, AScriptThatLeavesAStringUndefinedIsRefusedNamingTheItemAndTheLine)
{
    const std::string where = "line 3: resource script SETUP.RSC: ";
    const struct {
        std::string script;
        std::string more; // the list's lines after the texts
        std::string message;
    } cases[] = {
        // "*304," is on line 11 of the demo's script; 12 more of the wizard's strings follow it.
        { Before("*304,", "NOT A RESOURCE LINE\n"), "",
            where + "line 11 does not parse; package strings 304 and 12 more are not defined" },
        { Before("*304,", std::string(1, '\0')), "",
            where + "a NUL byte on line 11 ends its text; package strings 304 and 12 more are not defined" },
        { Without({ "*350," }), "", where + "package string 350 is not defined" },
        { Without({ "*350," }).substr(0, Without({ "*350," }).rfind("END")), "",
            where + "it ends on line 42 without END; package string 350 is not defined" },
        // The caption of each option box that the script makes.
        { kDemoScriptText, "X 3 - Later\n", where + "package string 313 is not defined" },
        // The password page's texts, with a password.
        { Without({ "*321," }), "A - - secret\n", where + "package string 321 is not defined" },
        // An item defined at the end of the block's numbers makes no missing string look defined.
        { Before("END", "*65535,last\n").replace(kDemoScriptText.find("*301,"), 1, "//"), "",
            where + "package string 301 is not defined" },
        // A script the installer would not read is refused by its size.
        { kDemoScriptText + std::string((16 << 20) + 1 - kDemoScriptText.size(), '\n'), "",
            where + "it has 16777217 bytes; the installer reads at most 16 MiB of a script" },
    };
    for (const auto& c : cases) {
        Packed r = Pack(c.script, c.more + "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n");
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, "mkpack: " + dir.file("setup.lst") + ": " + c.message + "\n");
        EXPECT_FALSE(std::ifstream(dir.file("setup.dat")).good()) << c.message;
    }
}

TEST_F(PackTexts, ABannerTheInstallerWouldNotShowIsRefused)
{
    ASSERT_TRUE(WriteFileBytes(dir.file("big.png"), GreyPng(4097, 4097)));
    ASSERT_TRUE(WriteFileBytes(dir.file("huge.png"), ""));
    ASSERT_EQ(truncate(dir.file("huge.png").c_str(), (16 << 20) + 1), 0);
    const struct {
        std::string banner;
        std::string message;
    } cases[] = {
        { "eula.txt", "it is not a PNG picture that can be decoded" },
        { "big.png", "it is 4097 x 4097 pixels; the installer decodes at most 16777216 pixels" },
        { "huge.png", "it has 16777217 bytes; the installer reads at most 16 MiB of a banner" },
    };
    for (const auto& c : cases) {
        Packed r = Pack(kDemoScriptText, "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n", c.banner);
        EXPECT_EQ(r.status, 1) << c.banner;
        EXPECT_EQ(r.err, "mkpack: " + dir.file("setup.lst") + ": line 1: banner setup.png: " + c.message + "\n");
    }
    // The pixels are bounded, not each side: a long thin banner is shown.
    for (const auto& [width, height] : { std::pair { 4096u, 4096u }, { 5000u, 2u }, { 2u, 8000u } }) {
        ASSERT_TRUE(WriteFileBytes(dir.file("fits.png"), GreyPng(width, height)));
        Packed r = Pack(kDemoScriptText, "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n", "fits.png");
        EXPECT_EQ(r.status, 0) << width << " x " << height << ": " << r.err;
    }
}

TEST_F(PackTexts, FilesToInstallNamedAsTheWizardsDataAreOnlyPayload)
{
    // The banner and the scripts are data items: F and G items of those names are files to
    // install, over the limits of a banner and a script, and not a script's text.
    for (const char* name : { "big.bin", "text.bin" })
        ASSERT_TRUE(WriteFileBytes(dir.file(name), ""));
    ASSERT_EQ(truncate(dir.file("big.bin").c_str(), 17 << 20), 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("text.bin"), "not a script\n"));
    Packed r = Pack(kDemoScriptText,
        "M 0 - \"%InstallTo/x\"\nF 0 z setup.png big.bin\nF 0 z SETUP.RSC big.bin\nG 0 s EULA.TXT text.bin\n"
        "F 0 s notes.rsc text.bin\nE 0 - \"\"\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(PackTexts, AListSavedWithAByteOrderMarkIsPacked)
{
    ASSERT_EQ(Pack(kDemoScriptText).status, 0);
    ASSERT_TRUE(WriteFileBytes(dir.file("setup.lst"), "\xEF\xBB\xBF" + ReadFileBytes(dir.file("setup.lst"))));
    Packed r = Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}
