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

std::string Without(const std::string& line)
{
    std::string s = kDemoScriptText;
    size_t at = s.find(line);
    s.erase(at, s.find('\n', at) + 1 - at);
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

TEST_F(PackTexts, ScriptsThatDefineEveryStringArePacked)
{
    const std::string cases[] = {
        "\xEF\xBB\xBF" + kDemoScriptText,                          // a UTF-8 byte-order mark
        kDemoScriptText.substr(0, kDemoScriptText.rfind("END")),             // no END, every string defined
        kDemoScriptText + std::string("\0after the end", 14),        // a NUL after END
        Before("END", "NOT A RESOURCE LINE\n"),              // a bad line after every string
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
        // "*304," is on line 11 of the demo's script; 18 more of the wizard's strings follow it.
        { Before("*304,", "NOT A RESOURCE LINE\n"), "",
            where + "line 11 does not parse; package strings 304 and 18 more are not defined" },
        { Before("*304,", std::string(1, '\0')), "",
            where + "a NUL byte on line 11 ends its text; package strings 304 and 18 more are not defined" },
        { Without("*350,"), "", where + "package string 350 is not defined" },
        { Without("*350,").substr(0, Without("*350,").rfind("END")), "",
            where + "it ends on line 42 without END; package string 350 is not defined" },
        // The caption of each option box that the script makes.
        { kDemoScriptText, "X 3 - Later\n", where + "package string 313 is not defined" },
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
    ASSERT_TRUE(WriteFileBytes(dir.file("big.png"), GreyPng(5000, 2)));
    ASSERT_TRUE(WriteFileBytes(dir.file("huge.png"), ""));
    ASSERT_EQ(truncate(dir.file("huge.png").c_str(), (16 << 20) + 1), 0);
    const struct {
        std::string banner;
        std::string message;
    } cases[] = {
        { "eula.txt", "it is not a PNG picture that can be decoded" },
        { "big.png", "it is 5000 x 2 pixels; the installer decodes at most 4096 a side" },
        { "huge.png", "it has 16777217 bytes; the installer decodes at most 16 MiB" },
    };
    for (const auto& c : cases) {
        Packed r = Pack(kDemoScriptText, "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n", c.banner);
        EXPECT_EQ(r.status, 1) << c.banner;
        EXPECT_EQ(r.err, "mkpack: " + dir.file("setup.lst") + ": line 1: banner setup.png: " + c.message + "\n");
    }
    ASSERT_TRUE(WriteFileBytes(dir.file("fits.png"), GreyPng(4096, 2)));
    EXPECT_EQ(Pack(kDemoScriptText, "M 0 - \"%InstallTo/x\"\nE 0 - \"\"\n", "fits.png").status, 0);
}
