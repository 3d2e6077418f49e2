// docprobe's --types file must hold at least one document type: a file where no line is a type
// (the wrong file named, or an empty list) ends the run before it starts, with one line.

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

TEST(DocProbeTypes, AListWithoutATypeIsRefusedWithOneLine)
{
    TempDir dir;
    WriteFileBytes(dir.file("cmds.txt"), "cur\n");
    const struct {
        std::string text, said;
    } cases[] = {
        { "END-USER LICENSE AGREEMENT\n\nBy installing ...\n",
            "types.txt: no document type in it (line 1: five fields separated by | are needed)" },
        { "", "types.txt: no document type in it" },
        { "# only a comment\n\n", "types.txt: no document type in it" },
        { "kv7|a||b|0\n.x|a|b|c|1x\n", "types.txt: no document type in it (line 1: the file type must be a dot and a name)" },
    };
    // With commands to play, and alone: the wrong file is what the line names, not the usage.
    const std::string withCommands[] = { " --commands=" + dir.file("cmds.txt"), "" };
    for (const auto& c : cases) {
        WriteFileBytes(dir.file("types.txt"), c.text);
        for (const std::string& more : withCommands) {
            std::string command = "HOME=" + dir.path() + " XDG_CONFIG_HOME= XDG_DATA_HOME= FWK_BACKEND=headless timeout 60 "
                + FWK_DOCPROBE + " --types=" + dir.file("types.txt") + more + " 2>&1";
            std::string out;
            FILE* p = popen(command.c_str(), "r");
            for (int ch; p && (ch = std::fgetc(p)) != EOF;)
                out.push_back(char(ch));
            int status = p ? pclose(p) : -1;
            EXPECT_EQ(WEXITSTATUS(status), 1) << c.text << more << out;
            EXPECT_EQ(out, "docprobe: " + dir.file(c.said) + "\n") << more;
        }
    }
}
