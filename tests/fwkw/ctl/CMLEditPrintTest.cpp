// Command+P in a multi-line edit: the print manager is asked to print the edit's text in the
// edit's own face and page length, not its defaults.

#include "tests/fwkw/ctl/CtlFixture.h"
#include "tests/fwkw/ctl/PrintRequests.h"

namespace {

class MLEditPrintTest : public CtlTest {};

TEST_F(MLEditPrintTest, CommandPAsksForArialAtSixtyLinesAPage)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,320,240,0\n{\nMLEDIT,20,PARENT,10,10,-10,-10,0\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    PrintRequests printer;
    void* printMgr = GPObj(GP_PRINT_MGR);
    SetSlot(GP_PRINT_MGR, &printer);
    Play("click 30 20\ntext to the printer\nkey 16\n");
    SetSlot(GP_PRINT_MGR, printMgr);
    ASSERT_EQ(printer.requests.size(), 1u);
    EXPECT_EQ(printer.requests[0].text, L"to the printer");
    EXPECT_EQ(printer.requests[0].face, L"Arial");
    EXPECT_EQ(printer.requests[0].linesPerPage, 60u);
}

} // namespace
