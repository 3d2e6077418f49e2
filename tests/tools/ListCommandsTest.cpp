// ctlprobe's item commands run as a program: add, send and rows between event lines, on an
// edit field, list boxes, trees and a combo box, with the notifications they cause.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class ListCommands : public ::testing::Test {
protected:
    // Runs ctlprobe on a window holding the controls given; its standard output without the
    // framework's log lines and the control tree, and its exit status.
    std::string Run(const std::string& controls, const std::string& args, int& status)
    {
        std::ofstream(dir.file("desc.txt")) << "WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n" << controls
                                            << "}\n}\nEND\n";
        std::string command = "HOME=" + dir.file("") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " " +
            dir.file("desc.txt") + " " + args + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            if (line.rfind("Loading", 0) != 0 && line[0] != ' ' && line.rfind("1 0x30003", 0) != 0)
                out += line;
            line.clear();
        }
        status = p ? pclose(p) : -1;
        return out;
    }
    TempDir dir;
};

} // namespace

TEST_F(ListCommands, SendPrintsTheAnswerAndTextsGoAsWideTexts)
{
    int status = -1;
    std::string out = Run("EDIT,30,PARENT,10,10,-10,34,0,\"x\"\n",
        "'send 30 0x4802' 'send 30 0x4801 \"h\xc3\xa9llo you\"' 'send 30 0x4802' 'send 30 0x480a -7' "
        "'send 30 0x4802' 'send 30 0x4d01 30 0 1'",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "= \"x\"\n= 0\n= \"h\xc3\xa9llo you\"\n= 0\n= \"-7\"\n= 0\n");
}

TEST_F(ListCommands, ALineNamingNoControlOrNotReadingFails)
{
    const char* bad[] = { "'send 99 1'", "'send 30'", "'add 30 \"a\" x'", "'rows'" };
    for (const char* line : bad) {
        int status = -1;
        std::string out = Run("EDIT,30,PARENT,10,10,-10,34,0,\"x\"\n", line, status);
        EXPECT_NE(status, 0) << line;
        EXPECT_EQ(out.rfind("ctlprobe: ", 0), 0u) << out;
    }
}
