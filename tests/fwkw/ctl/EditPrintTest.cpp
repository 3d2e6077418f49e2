// Command+P in the editors, printed by the window layer's own print manager: every character of
// the editor's text reaches a page, each long line wrapped within the printable rectangle.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "tests/support/PrintedTextRuns.h"

namespace {

class EditPrintTest : public CtlTest {
protected:
    Ref<IStr> text;  // a multi-line edit shows this string without owning it: it outlives the window
};

TEST_F(EditPrintTest, CommandPPrintsEveryCharacterWithinThePrintableRectangle)
{
    const std::wstring lines = PrintTestLines(130, 248);
    text.reset(MakeStr(lines.c_str()));
    struct Editor {
        const char* name;
        const wchar_t* description;
        unsigned int id;
        unsigned int setText;
    } editors[] = {
        { "multi-line edit", L"WINDOW,7,100,100,320,240,0\n{\nMLEDIT,20,PARENT,10,10,-10,-10,0\n}\nEND\n", 20,
            MLTEXT_SET_CSTR },
        { "code editor", L"WINDOW,7,100,100,460,260,0\n{\nCONTAINER,1\n{\nCODEEDIT,650,PARENT,10,10,400,200,0\n}\n}\nEND\n",
            650, MLTEXT_LOAD_OBJ },
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        CWindowMac* w = Build(e.description);
        ASSERT_NE(w, nullptr);
        IMObject* editor = Find(w, e.id);
        ASSERT_NE(editor, nullptr);
        editor->Msg(e.setText, text.get());
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, editor);
        PrintedTextRuns printed(GPObj(GP_INT_FONT_MGR));
        SetSlot(GP_INT_FONT_MGR, &printed);
        Play("key 16\n");
        SetSlot(GP_INT_FONT_MGR, printed.Manager());
        const RECT printable = *reinterpret_cast<const RECT*>(GPSend(GP_PRINT_MGR, PR_GET_RECORD));
        EXPECT_TRUE(PrintsWholeWithin(printed.Runs(), lines, printable));
    }
}

} // namespace
