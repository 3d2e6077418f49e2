// ctlprobe's grid commands run as a program on DATAGRID,801,PARENT,10,70,-10,-10,0 holding 6 rows
// x 4 columns: the cells after layout, a closed group and Tab, Return with and without typing,
// an edge dragged far left, frozen headers under the wheel, and lines that do not read.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class GridCommands : public ::testing::Test {
protected:
    // Runs ctlprobe with the script on the grid (6 x 4 after the setup lines, laid out); its
    // output lines without the log, the tree and the answers of send, and its exit status.
    std::string Run(const std::string& setup, const std::string& script, int& status)
    {
        std::ofstream(dir.file("desc.txt")) << "WINDOW,7,100,100,420,300,0\n{\nCONTAINER,1\n{\n"
                                               "DATAGRID,801,PARENT,10,70,-10,-10,0\n}\n}\nEND\n";
        std::ofstream(dir.file("script.txt")) << "send 801 0x4414 0 4\nsend 801 0x441e 0 6\n"
                                              << setup << "send 801 0x4100\nsend 801 0x4147 1\n"
                                              << script;
        std::string command = "HOME=" + dir.file("") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " --script " +
            dir.file("script.txt") + " " + dir.file("desc.txt") + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            if (line.rfind("Loading", 0) != 0 && line[0] != ' ' && line.rfind("1 0x30003", 0) != 0
                && line.rfind("= ", 0) != 0)
                out += line;
            line.clear();
        }
        status = p ? pclose(p) : -1;
        return out;
    }
    // The line of cell (r, c) in the output of cells, or "".
    static std::string CellLine(const std::string& out, int r, int c)
    {
        std::istringstream in(out);
        const std::string key = std::to_string(r) + " " + std::to_string(c) + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(key, 0) == 0)
                return line;
        }
        return "";
    }
    TempDir dir;
};

} // namespace

TEST_F(GridCommands, AfterLayoutTheLastColumnEndsAtTheGridsRightEdge)
{
    int status = -1;
    std::string out = Run("cell 801 2 3 \"r2c3\"\n", "cells 801\n", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CellLine(out, 0, 0), "0 0 10,70,90,92 0x240 \"\"");
    EXPECT_EQ(CellLine(out, 2, 3), "2 3 250,114,409,136 0x0 \"r2c3\"");
}

// Texts go in and come out as UTF-8, characters past the 16-bit range included.
TEST_F(GridCommands, ACellsTextComesBackAsTheSameUtf8)
{
    int status = -1;
    std::string out = Run("cell 801 1 1 \"\xC3\xA9 \xF0\x9F\x98\x80\"\n", "cells 801\n", status);
    EXPECT_EQ(status, 0) << out;
    std::string line = CellLine(out, 1, 1);
    EXPECT_NE(line.find("\"\xC3\xA9 \xF0\x9F\x98\x80\""), std::string::npos) << line;
}

TEST_F(GridCommands, TabSkipsAClosedGroupAndReturnReportsOnlyATypedChange)
{
    int status = -1;
    std::string out = Run("send 801 0x4421 2 1\nsend 801 0x4421 3 1\n",
        "cells 801\nclick 130 103\nkey 9\ntext 9\nkey 13\nclick 130 147\nkey 13\n", status);
    EXPECT_EQ(status, 0) << out;
    // Rows 2 and 3 under the closed row 1 have no height.
    EXPECT_EQ(CellLine(out, 2, 1), "2 1 90,114,170,114 0x0 \"\"");
    EXPECT_EQ(CellLine(out, 3, 1), "3 1 90,114,170,114 0x0 \"\"");
    // Tab from (1, 1) went to (4, 1); the typed change is told once, Return alone tells nothing.
    const size_t told = out.find("801 0x44c8 ");
    EXPECT_EQ(out.substr(told), "801 0x44c8 4 1\n");
}

TEST_F(GridCommands, AnEdgeDraggedFarLeftStopsAt16Pixels)
{
    int status = -1;
    std::string out = Run("", "move 170 80\ndown 170 80\nmove -300 80\nup -300 80\ncells 801\n", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CellLine(out, 0, 1), "0 1 90,70,106,92 0x0 \"\"");
    EXPECT_EQ(CellLine(out, 5, 2), "5 2 106,180,186,202 0x0 \"\"");
}

TEST_F(GridCommands, FrozenHeadersStayAfterFiveWheelSteps)
{
    int status = -1;
    std::string out = Run("send 801 0x441e 6 14\nsend 801 0x4417 1\n",
        "move 200 200\nwheel 200 200 -1\nwheel 200 200 -1\nwheel 200 200 -1\nwheel 200 200 -1\nwheel 200 200 -1\n"
        "cells 801\n",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CellLine(out, 0, 0), "0 0 10,70,90,92 0x240 \"\"");
    EXPECT_EQ(CellLine(out, 0, 2), "0 2 170,70,250,92 0x0 \"\"");
    EXPECT_EQ(CellLine(out, 6, 0), "6 0 10,92,90,114 0x40 \"\"");
}

TEST_F(GridCommands, ALineNamingNoGridOrNotReadingFails)
{
    for (const char* bad : { "cells 99\n", "cell 801 1\n", "cell 801 1 1 no quotes\n" }) {
        int status = -1;
        std::string out = Run("", bad, status);
        EXPECT_NE(status, 0) << bad;
        EXPECT_NE(out.find("ctlprobe: bad grid line"), std::string::npos) << out;
    }
}
