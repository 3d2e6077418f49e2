// ctlprobe's item commands run as a program: add, send and rows between event lines, on an
// edit field, list boxes, trees and a combo box, with the notifications they cause.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each test hands Run a control description and a string of command lines, and compares all that
// ctlprobe prints, so an extra or repeated notification fails it as surely as a missing one. The
// commands run in order against one window, so later answers show what earlier clicks and sends
// did.
class ListCommands : public ::testing::Test {
protected:
    // Runs ctlprobe on a window holding the controls given; its standard output without the
    // framework's log lines and the control tree, and its exit status.
    std::string Run(const std::string& controls, const std::string& args, int& status)
    {
        std::ofstream(dir.file("desc.txt")) << "WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n" << controls
                                            << "}\n}\nEND\n";
        // The args go through the shell, so each command line stands in single quotes to arrive as
        // one argument. Standard error is merged in, as the failure test looks for its message in
        // the same output.
        std::string command = "HOME=" + dir.file("") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " " +
            dir.file("desc.txt") + " " + args + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            // Only whole lines are tested and kept; text after the last newline is dropped.
            // line[0] always exists here, since the line holds at least its newline.
            if (line.rfind("Loading", 0) != 0 && line[0] != ' ' && line.rfind("1 0x30003", 0) != 0)
                out += line;
            line.clear();
        }
        // This is the raw wait status, or -1 if the pipe did not open, so tests compare it with 0
        // only.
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
        "'send 30 0x4802' 'send 30 0x4e01 30 0 1'",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "= \"x\"\n= 0\n= \"h\xc3\xa9llo you\"\n= 0\n= \"-7\"\n= 0\n");
}

TEST_F(ListCommands, SendTakesMessageNamesAsWellAsNumbers)
{
    int status = -1;
    std::string out = Run("EDIT,30,PARENT,10,10,-10,34,0,\"x\"\n",
        "'send 30 ED_GET_TEXT' 'send 30 ED_SET_TEXT \"b\"' 'send 30 0x4802'", status);
    EXPECT_EQ(status, 0) << out;
    // The last read uses the number, so it shows that the named message set the same text.
    EXPECT_EQ(out, "= \"x\"\n= 0\n= \"b\"\n");
}

TEST_F(ListCommands, ALineNamingNoControlOrNotReadingFails)
{
    const char* bad[] = { "'send 99 1'", "'send 30'", "'add 30 \"a\" x'", "'rows'", "'send 30 ED_NO_SUCH_MESSAGE'" };
    for (const char* line : bad) {
        int status = -1;
        std::string out = Run("EDIT,30,PARENT,10,10,-10,34,0,\"x\"\n", line, status);
        EXPECT_NE(status, 0) << line;
        // The message must open the output: nothing else may be printed before it.
        EXPECT_EQ(out.rfind("ctlprobe: ", 0), 0u) << out;
    }
}

TEST_F(ListCommands, ListClicksDoubleClicksAndRows)
{
    int status = -1;
    std::string out = Run("LISTBOX,5,PARENT,10,10,200,120,0\n",
        "'add 5 \"pear\" 1' 'add 5 \"apple\" 2' 'add 5 \"fig\" 3' 'rows 5' 'click 30 20' 'dclick 30 20' 'click 30 20' "
        "'click 30 40' 'send 5 0x4c02' 'send 5 0x4c04 2'",
        status);
    EXPECT_EQ(status, 0) << out;
    // The rows come back sorted, not in the order added. Their tops are 22 apart, so y 20 falls in
    // row 0 (10 to 31) and y 40 in row 1 (32 to 53). Clicking the row already selected is told
    // again, and a double click sends 0x4c0b before 0x4c0c.
    EXPECT_EQ(out, "row 0 10,10,210,31 \"apple\" 0\n"
                   "row 1 10,32,210,53 \"fig\" 0\n"
                   "row 2 10,54,210,75 \"pear\" 0\n"
                   "5 0x4c0b 0\n"
                   "5 0x4c0b 0\n5 0x4c0c 0\n"
                   "5 0x4c0b 0\n"
                   "5 0x4c0b 1\n"
                   "= 1\n"
                   "= \"pear\"\n");
}

TEST_F(ListCommands, AnExpanderClickSelectsNothing)
{
    int status = -1;
    std::string out = Run("TREELIST2,5,PARENT,10,10,200,150,0\n",
        "'add 5 \"Root\" 1 0 0' 'add 5 \"Child\" 2 1 1' 'click 24 20' 'rows 5' 'click 100 42'", status);
    EXPECT_EQ(status, 0) << out;
    // The first click prints nothing ahead of the rows; both notifications come from the second,
    // whose y 42 lies in row 1 (32 to 54).
    EXPECT_EQ(out, "row 0 10,10,210,32 \"Root\" 0\n"
                   "row 1 10,32,210,54 \"Child\" 0\n"
                   "5 0x4608 1\n"
                   "5 0x460b 0\n");
}

TEST_F(ListCommands, AComboChoiceIsToldOnceAndThePopupGoes)
{
    int status = -1;
    std::string out = Run("COMBOBOX,820,PARENT,20,20,200,24,0,128\n",
        "'add 820 \"Red\" 1' 'add 820 \"Green\" 2' 'click 210 30' 'rows 820' 'click 70 80' 'dump' 'send 820 0x4802'",
        status);
    EXPECT_EQ(status, 0) << out;
    // The row rectangles do not use the window coordinates that the clicks use: the combo starts
    // at 20,20, yet row 0 starts at 6,3.
    EXPECT_EQ(out, "4 0x460c 0\n"
                   "row 0 6,3,194,25 \"Red\" 0\n"
                   "row 1 6,25,194,47 \"Green\" 0\n"
                   "820 0x4608 1\n"
                   "820 0x30013 20,20,220,44\n"
                   "1 0x3000a 20,20,220,44 Green\n"
                   "2 0x3002b 192,25,212,39\n"
                   "= \"Green\"\n");
}
