// Menus as a user meets them, through ctlprobe: a menu file read back record by record, the menu
// bar with its drop-downs under the event-script driver, and the circular and list pop-ups of the
// right button. "windows" lists the visible windows front first ("type x,y,w,h"; 5 a pop-up) and
// "key N" is every key the keystroke script player plays.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The content of the probe's window is at (100, 100) on the screen.
constexpr const char* BAR_WINDOW = "WINDOW,1,100,100,400,300,0\n{\nMENUBAR,5,5\n}\nEND\n";

class CtlProbeMenu : public ::testing::Test {
protected:
    // ctlprobe with a session file of its own; its output without the log's "Loading" lines.
    std::string Run(const std::string& description, const std::string& session, const std::string& args)
    {
        std::string config = dir.file("config");
        mkdir(config.c_str(), 0700);
        mkdir((config + "/ctlprobe").c_str(), 0700);
        std::ofstream(config + "/ctlprobe/session.ini") << session;
        std::string command = "HOME=" + dir.path() + " XDG_CONFIG_HOME=" + config + " XDG_DATA_HOME= " + FWK_CTLPROBE + " ";
        if (!description.empty()) {
            std::ofstream(dir.file("desc.txt")) << description;
            command += dir.file("desc.txt") + " ";
        }
        command += args + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            if (line.rfind("Loading ", 0) != 0)
                out += line;
            line.clear();
        }
        status = p ? pclose(p) : -1;
        return out;
    }
    // The lines of out that start with prefix ("5 " leaves out the tree's "5 0x..." line).
    static std::vector<std::string> Lines(const std::string& out, const std::string& prefix)
    {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            if (l.rfind(prefix, 0) == 0 && (prefix != "5 " || l.rfind("5 0x", 0) != 0))
                found.push_back(l);
        }
        return found;
    }
    // The keys played, joined: "27 78 69 87 13".
    static std::string Keys(const std::string& out)
    {
        std::string keys;
        for (const std::string& l : Lines(out, "key "))
            keys += (keys.empty() ? "" : " ") + l.substr(4);
        return keys;
    }
    TempDir dir;
    int status = -1;
};

TEST_F(CtlProbeMenu, AMenuFileIsReadBackRecordByRecord)
{
    std::ofstream(dir.file("t.mnu"), std::ios::binary)
        << "3 Examples\r\n// a comment\r\n2\r\n2,-1,1,Main...,main,\r\n2,0,0,Save\t^S,,|SAVE;\r\n"
           "2,0,0,< Unnest Layer,nestm,|UNNEST;\r\n2,0,0,Short,icon\r\n"
           "2,0,0,A\tF1,,A;\r\n2,0,0,B\tF10,,B;\r\n2,0,0,C\tF12,,C;\r\n2,0,0,D\tF5,,D;\r\n2,0,0,E\tf,,E;\r\n"
           "2,0,0,G\tCTRL+SHIFT+C,,G;\r\n";
    std::string out = Run("", "", "--mnu=" + dir.file("t.mnu"));
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "menu 2 0 0 0 0x0 - - - -\n"
                   "menu 2 -1 1 0 0x0 \"Main...\" - \"main\" \"\"\n"
                   "menu 2 0 0 4 0x13 \"Save\" \"^S\" - \"|SAVE;\"\n"
                   "menu 2 0 0 0 0x0 \"\u2190 Unnest Layer\" - \"nestm\" \"|UNNEST;\"\n"
                   "menu 2 0 0 0 0x0 \"Short\" - \"icon\" -\n"
                   "menu 2 0 0 0 0xF101 \"A\" \"F1\" - \"A;\"\n"
                   "menu 2 0 0 0 0xF10A \"B\" \"F10\" - \"B;\"\n"
                   "menu 2 0 0 0 0xF10C \"C\" \"F12\" - \"C;\"\n"
                   "menu 2 0 0 0 0xF105 \"D\" \"F5\" - \"D;\"\n"
                   "menu 2 0 0 0 0x46 \"E\" \"f\" - \"E;\"\n"
                   "menu 2 0 0 6 0x43 \"G\" \"CTRL+SHIFT+C\" - \"G;\"\n"
                   "result 0\n");
    // A name of any letters names the file.
    std::rename(dir.file("t.mnu").c_str(), dir.file("men\u00fc.mnu").c_str());
    EXPECT_EQ(Run("", "", "--mnu=" + dir.file("men\u00fc.mnu")), out);
    EXPECT_EQ(status, 0) << out;
    // A first line of 64 loads nothing: no menu file, said in one line.
    std::ofstream(dir.file("bad.mnu")) << "64 Too far\n2,0,0,X,,X;\n";
    EXPECT_EQ(Run("", "", "--mnu=" + dir.file("bad.mnu")),
        "ctlprobe: " + dir.file("bad.mnu") + ": not a menu file: its first line does not start with a set number from 1 to 63\n");
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(CtlProbeMenu, ThePressOpensADropDownThatFollowsTheBarAndAChoicePlaysOnce)
{
    std::string out = Run(BAR_WINDOW, "", "--style \"Light Blue\" \"click 20 10\" windows \"move 60 10\" windows "
                                          "\"move 20 10\" \"click 40 100\" windows \"click 60 110\" windows");
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> w = Lines(out, "5 ");
    // File's drop-down under File, then Edit's under Edit, then File's again with Recent's
    // sub-menu in front of it; the choice in the sub-menu leaves no pop-up.
    ASSERT_EQ(w.size(), 4u) << out;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(w[0].c_str(), "5 %d,%d", &x0, &y0), 2) << out;
    ASSERT_EQ(std::sscanf(w[1].c_str(), "5 %d,%d", &x1, &y1), 2) << out;
    EXPECT_EQ(w[3], w[0]);
    EXPECT_EQ(y0, 128);  // right under the 28-pixel bar
    EXPECT_EQ(y1, 128);
    EXPECT_LT(x0, 120);
    EXPECT_GT(x1, x0 + 20);
    EXPECT_EQ(Lines(out, "1 ").size(), 4u);
    EXPECT_EQ(Keys(out), "27 82 69 67 69 78 84 13 49 13");  // "|RECENT;1;" once
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "1 100,100,400,300\n");
}

TEST_F(CtlProbeMenu, EscapeClosesOneLevelAtATime)
{
    std::string out = Run(BAR_WINDOW, "", "\"click 20 10\" \"click 40 100\" windows \"key 27\" windows \"key 27\" windows");
    EXPECT_EQ(status, 0) << out;
    // Pop-ups in front of each listing's main window.
    std::istringstream in(out);
    std::vector<size_t> popups { 0 };
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("5 ", 0) == 0 && l.rfind("5 0x", 0) != 0)
            ++popups.back();
        else if (l.rfind("1 ", 0) == 0)
            popups.push_back(0);
    }
    EXPECT_EQ(popups, (std::vector<size_t> { 2, 1, 0, 0 })) << out;
    EXPECT_EQ(Keys(out), "");
}

TEST_F(CtlProbeMenu, ABarItemWithoutAMenuPlaysOnThePressAndMainMenuOffHidesTheBar)
{
    std::ofstream(dir.file("go.mnu")) << "7 Go\n1,0,0,Go,,|GO;\n1,-2,0,File,,\n2,0,0,Open,,|OPEN;\n";
    const std::string desc = "WINDOW,1,100,100,400,300,0\n{\nMENUBAR,5,7\n}\nEND\n";
    std::string out = Run(desc, "", "--mnu=" + dir.file("go.mnu") + " \"down 12 10\" windows \"up 12 10\"");
    EXPECT_EQ(Keys(out), "27 71 79 13") << out;
    EXPECT_TRUE(Lines(out, "5 ").empty()) << out;
    // With File's drop-down open, the pointer over Go (a plain item whose link is 3) shows no menu.
    std::ofstream(dir.file("plain.mnu")) << "8 Plain\n1,-2,0,File,,\n1,3,0,Go,,|GO;\n2,0,0,Open,,|OPEN;\n3,0,0,Hidden,,|H;\n";
    const std::string plain = "WINDOW,1,100,100,400,300,0\n{\nMENUBAR,5,8\n}\nEND\n";
    out = Run(plain, "", "--mnu=" + dir.file("plain.mnu") + " \"click 12 10\" windows \"move 50 10\" windows");
    EXPECT_EQ(Lines(out, "5 ").size(), 1u) << out;
    EXPECT_EQ(out.substr(out.size() - 36), "1 100,100,400,300\n1 100,100,400,300\n") << out;
    out = Run(BAR_WINDOW, "MAINMENU=0\r\n", "\"click 20 10\" windows");
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Lines(out, "5 ").empty()) << out;
    EXPECT_EQ(Lines(out, "5 0x30015"), std::vector<std::string> { "5 0x30015 0,0,0,0" }) << out;  // no room taken
}

TEST_F(CtlProbeMenu, TheCircleOpensAroundThePointAndChoosesBySector)
{
    // The circle's centre is at (201, 151) of the window: 0 degrees, 90 degrees and 359.1
    // degrees (just below the right) choose entries 1 (New), 5 (Undo) and 1; the centre is Enter.
    std::string out = Run(BAR_WINDOW, "RBTYPE=1\r\n",
        "--popup 5,201 \"rclick 200 150\" windows \"click 241 151\" windows \"rclick 200 150\" \"click 201 111\" "
        "\"rclick 200 150\" \"click 261 152\" \"rclick 200 150\" \"click 201 151\" windows");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(Lines(out, "5 ")[0], "5 230,180,141,141") << out;
    EXPECT_EQ(Keys(out), "27 78 69 87 13 27 85 78 68 79 13 27 78 69 87 13 13");
    EXPECT_EQ(Lines(out, "5 ").size(), 1u) << out;
}

TEST_F(CtlProbeMenu, ACircularSubMenuOpensOnThePointerAndClosesWithItsCircle)
{
    // Entry 10 (Layers, at 202.5 degrees) opens menu 301 centred on the pointer (264, 266 on the
    // screen); its centre reopens 201 on top; Escape ends one level at a time.
    std::string out = Run(BAR_WINDOW, "RBTYPE=1\r\n",
        "--popup 5,201 \"rclick 200 150\" \"click 164 166\" windows \"click 164 166\" windows "
        "\"key 27\" \"key 27\" windows \"key 27\" windows");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(Lines(out, "5 "), (std::vector<std::string> { "5 194,196,141,141", "5 230,180,141,141",
                                   "5 194,196,141,141", "5 194,196,141,141", "5 230,180,141,141",
                                   "5 230,180,141,141" }))
        << out;
    EXPECT_EQ(Keys(out), "");
}

TEST_F(CtlProbeMenu, TheListCentresItsReturnRowOnThePoint)
{
    std::string out = Run(BAR_WINDOW, "RBTYPE=2\r\n",
        "--popup 2,1 \"rclick 200 150\" windows \"click 200 150\" \"rclick 200 150\" \"move 200 120\" \"click 200 120\" windows");
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> w = Lines(out, "5 ");
    ASSERT_EQ(w.size(), 1u) << out;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(w[0].c_str(), "5 %d,%d,%d,%d", &x, &y, &width, &height), 4);
    // Three items and the Return row: four rows of (height - 8) / 4, the middle line on the point.
    EXPECT_EQ((height - 8) % 4, 0);
    EXPECT_EQ(x + width / 2, 300);
    EXPECT_LE(y, 250);
    EXPECT_GT(y + height, 250);
    EXPECT_EQ(Keys(out), "13 27 67 85 84 13");  // Return, then Cut above it
}

} // namespace
