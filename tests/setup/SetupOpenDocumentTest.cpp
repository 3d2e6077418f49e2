// The installer given a file on its command line: the file reaches the document manager as the
// desktop's open-documents event, which logs its absolute path (no type is registered, so
// nothing opens and nothing is counted).

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

TEST(SetupOpenDocument, AFileOnTheCommandLineIsLoggedWithItsAbsolutePath)
{
    TempDir dir;
    WriteFileBytes(dir.file("a.txt"), "text\n");
    WriteFileBytes(dir.file("close.txt"), "close\n");
    std::string cmd = "cd '" + dir.path() + "' && env -i HOME='" + dir.path() +
        "' FWK_BACKEND=headless FWK_EVENT_SCRIPT='" + dir.file("close.txt") + "' '" + FWK_SETUP + "' a.txt 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    for (int c; p && (c = std::fgetc(p)) != EOF;)
        out.push_back(char(c));
    if (p)
        pclose(p);
    EXPECT_NE(out.find("Loading doc file: " + dir.file("a.txt") + "\n"), std::string::npos) << out;
}
