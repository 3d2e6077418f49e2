// Printing text in pages through the print manager of a real window layer: every character
// reaches a page, lines too long for the page are wrapped within the printable rectangle, and
// wrapped rows fill pages as rows of their own.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "tests/fwkw/win/WinAppFixture.h"
#include "tests/support/PrintedTextRuns.h"

#include <string>

namespace {

class PrintTextTest : public WinAppTest {
protected:
    void SetUp() override
    {
        WinAppTest::SetUp();
        LoadDefaultResources();
    }
};

TEST_F(PrintTextTest, EveryCharacterIsPrintedWithinThePrintableRectangle)
{
    struct Case {
        const char* name;
        std::wstring text;
        const wchar_t* face;
        uint32_t linesPerPage;
    } cases[] = {
        { "130 lines of 248 characters", PrintTestLines(130, 248), L"Arial", 60 },
        { "a paragraph without a line end", PrintTestLines(1, 4000, L""), L"Arial", 56 },
        { "hyphens, empty lines and CR LF", L"one-two-three-four-five-six-seven-eight-nine-ten-eleven-twelve-"
                                           L"thirteen-fourteen-fifteen-sixteen-1-2-3-4-5-6-7-8-9-10-11-12\r\n\r\n"
                                           + PrintTestLines(3, 300, L"\r\n") + L"\r\rend", nullptr, 0 },
        { "short lines, large type", PrintTestLines(40, 30), L"Arial", 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintedTextRuns printed(GPObj(GP_INT_FONT_MGR));
        SetSlot(GP_INT_FONT_MGR, &printed);
        Ref<IStr> text(MakeStr(c.text.c_str()));
        MSGS_PrStrPrint print { text.get(), c.face, c.linesPerPage };
        GPSend(GP_PRINT_MGR, PR_STR_PRINT, &print);
        SetSlot(GP_INT_FONT_MGR, printed.Manager());
        const RECT printable = *reinterpret_cast<const RECT*>(GPSend(GP_PRINT_MGR, PR_GET_RECORD));
        EXPECT_TRUE(PrintsWholeWithin(printed.Runs(), c.text, printable));
        // Wrapped rows count as rows: every page but the last is full, and holds as many rows.
        std::vector<size_t> pages = RowsPerPage(printed.Runs());
        ASSERT_FALSE(pages.empty());
        for (size_t p = 1; p + 1 < pages.size(); ++p)
            EXPECT_EQ(pages[p], pages[0]) << "page " << p + 1;
        EXPECT_LE(pages.back(), pages[0]);
    }
}

} // namespace
