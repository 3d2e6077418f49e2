// The sliders, the colour picker and the divider bar driven through ctlprobe as a program: the
// positions read with send during a drag, the dump of a window whose divider was dragged, and a
// picker that ends its dialog.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class SliderProbe : public ::testing::Test {
protected:
    // Runs ctlprobe on the description; its standard output without the framework's log lines.
    std::string Run(const std::string& description, const std::string& args, int& status)
    {
        std::ofstream(dir.file("desc.txt")) << description;
        std::string command = "HOME=" + dir.file("") + " XDG_CONFIG_HOME= " + FWK_CTLPROBE + " " +
            dir.file("desc.txt") + " " + args + " 2>&1";
        std::string out, line;
        FILE* p = popen(command.c_str(), "r");
        for (int c; p && (c = std::fgetc(p)) != EOF;) {
            line.push_back(char(c));
            if (c != '\n')
                continue;
            if (line.rfind("Loading", 0) != 0)
                out += line;
            line.clear();
        }
        status = p ? pclose(p) : -1;
        return out;
    }
    TempDir dir;
};

} // namespace

TEST_F(SliderProbe, DraggedThumbsReadTheirPositions)
{
    int status = -1;
    // The vertical slider's top-left is 359,115 and the horizontal one's 10,10.
    std::string out = Run("WINDOW,7,100,100,420,320,0\n{\nCONTAINER,1\n{\n"
                          "SLIDER2,709,PARENT,359,115,26,174,0,255,128\nSLIDER,710,PARENT,10,10,200,26,0,100,0\n"
                          "}\n}\nEND\n",
        "'down 372 202' 'send 709 0x4b04' 'move 372 124' 'send 709 0x4b04' 'move 372 280' 'send 709 0x4b04' "
        "'up 372 280' 'down 201 23' 'move 110 23' 'send 710 0x4b04' 'move 19 23' 'send 710 0x4b04' 'up 19 23'",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "1 0x30003 0,0,419,319\n  709 0x30010 359,115,385,289\n  710 0x30010 10,10,210,36\n"
                   "709 0x4b05 0\n= 128\n709 0x4b05 0\n= 255\n709 0x4b05 0\n= 0\n709 0x4b06 0\n"
                   "710 0x4b05 0\n710 0x4b05 0\n= 51\n710 0x4b05 0\n= 100\n710 0x4b06 0\n");
}

TEST_F(SliderProbe, ADraggedDividerResizesTheLabelAboveIt)
{
    int status = -1;
    std::string out = Run("WINDOW,7,100,100,300,300,0\n{\nCONTAINER,1\n{\n"
                          "LABEL,10,TOP,0,0,0,0,100,\"docked\",NONE\nDIVIDERBAR,802,TOP,0,0,0,0,6,0,0\n}\n}\nEND\n",
        "'down 100 103' 'move 100 113' 'move 100 133' 'up 100 133' dump", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("802 0x415a 0,10\n802 0x415a 0,20\n1 0x30003 0,0,299,299\n10 0x30009 0,0,299,130 docked\n"
                       "802 0x30024 0,131,299,137\n"),
        std::string::npos)
        << out;
}

TEST_F(SliderProbe, ADividerLineWithoutItsTwoIntegersFailsTheBuild)
{
    int status = -1;
    std::string out = Run("WINDOW,7,100,100,300,300,0\n{\nCONTAINER,1\n{\n"
                          "LABEL,10,TOP,0,0,0,0,100,\"docked\",NONE\nDIVIDERBAR,802,TOP,0,0,0,0,6\n}\n}\nEND\n",
        "", status);
    EXPECT_NE(status, 0) << out;
    EXPECT_EQ(out.find("802 0x30024"), std::string::npos) << out;
}

TEST_F(SliderProbe, APickerWithEndDlgEndsItsDialogWithItsId)
{
    int status = -1;
    std::string out = Run("DIALOG2,900,340,360,\"Pick\",MODAL\n{\nCOLORPICK,701,PARENT,20,40,290,290,0,ENDDLG\n}\nEND\n",
        "'click 309 50' 'click 60 100'", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("  701 0x3000b 20,40,310,330\n- 0x4e01 0x132\nDLG_END 701\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("DLG_END 0"), std::string::npos) << out;
}
