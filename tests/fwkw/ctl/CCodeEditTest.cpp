// The code editor and the RT edit in a real headless window, driven with the event script as a
// user types and clicks: the text a caller reads back, the notifications, the wrapped rows, the
// rows kept in view, the string reference and the hot-scroll timer of a destroyed editor.

#include "tests/fwkw/ctl/CtlFixture.h"
#include "tests/fwkw/ctl/PrintRequests.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "tests/support/RecordingObject.h"

#include <string>

namespace {

// The ids of the timers the timer manager holds.
class TimerIds : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == TIMEMGR_ENUM_ITEM && param)
            ids.push_back(static_cast<const MSGS_TimeMgrEnumItem*>(param)->id);
        return 0;
    }
    std::vector<uint32_t> ids;
};

class CodeEditTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        w = Build(L"WINDOW,7,100,100,460,260,0\n{\nCONTAINER,1\n{\n"
                  L"CODEEDIT,650,PARENT,10,10,400,200,0\n"
                  L"}\n}\nEND\n");
        ASSERT_NE(w, nullptr);
        ed = Find(w, 650);
        ASSERT_NE(ed, nullptr);
    }
    std::wstring Text()
    {
        Ref<IStr> out(MakeStr());
        EXPECT_EQ(ed->Msg(MLTEXT_GET_OBJ, out.get()), 1);
        return reinterpret_cast<const wchar_t*>(out->Msg(STR_GET_TEXT_W, nullptr));
    }
    void Load(const std::wstring& text)
    {
        Ref<IStr> in(MakeStr(text.c_str()));
        ASSERT_EQ(ed->Msg(MLTEXT_LOAD_OBJ, in.get()), 1);
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, ed);
        ed->Msg(CTL_DRAW, nullptr);
    }
    size_t Edited() const
    {
        size_t n = 0;
        for (const auto& e : log.entries)
            n += e.msg == CTL_TEXT_EDITED ? 1 : 0;
        return n;
    }
    int TopRow()
    {
        auto* bar = reinterpret_cast<IMObject*>(ed->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(2)));
        double pos = -1;
        bar->Msg(SB_GET_POS, &pos);
        return int(pos);
    }

    CWindowMac* w = nullptr;
    IMObject* ed = nullptr;
};

TEST_F(CodeEditTest, TypedKeysEditTheTextAndNotify)
{
    // Ctrl+S (19) is no text: it keeps the text and the selection, and tells nobody.
    Play("click 200 50\ntext ab\nkey 13\ntext cd\nkey 19\n");
    EXPECT_EQ(Text(), L"ab\ncd");
    EXPECT_EQ(Edited(), 5u);
    // Delete before the last character removes it; Delete at the end changes nothing.
    Play("key 0xF003\nkey 127\n");
    EXPECT_EQ(Text(), L"ab\nc");
    Play("key 127\nkey 8\n");
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_EQ(Edited(), 8u);
}

TEST_F(CodeEditTest, CommandKeysAreNotText)
{
    Load(L"abc");
    // Select all, then control codes that no command takes: the selection survives them.
    Play("key 1\nkey 19\nkey 2\nkey 0xF108\n");
    EXPECT_EQ(Text(), L"abc");
    Play("text z\n");
    EXPECT_EQ(Text(), L"z");
}

TEST_F(CodeEditTest, FortyCharactersWrapAsTwentyEightAndTwelve)
{
    Play("click 200 50\ntext " + std::string(40, 'x') + "\n");
    // Row 1 starts at the 29th character: a click at its start and a typed character show it.
    Play("click 76 50\ntext y\n");
    std::wstring text = Text();
    ASSERT_EQ(text.size(), 41u);
    EXPECT_EQ(text.find(L'y'), 28u);
}

TEST_F(CodeEditTest, KeysKeepTheCaretInViewAndWorkOnAnyRow)
{
    std::wstring text;
    for (int i = 0; i < 100; ++i)
        text += L"line " + std::to_wstring(i) + L"\n";
    Load(text);
    // The caret is at the end after the load; a key brings its row into view.
    Play("key 0xF001\n");
    EXPECT_GT(TopRow(), 90);
    // Home on the row, then up to the row above, where a typed character lands.
    Play("key 0xF005\nkey 0xF001\ntext #\n");
    std::wstring after = Text();
    EXPECT_EQ(after.substr(after.find(L'#') - 1, 10), L"\n#line 98\n");
    // Page Up goes to the start and shows it.
    Play("key 0xF007\n");
    EXPECT_EQ(TopRow(), 0);
}

TEST_F(CodeEditTest, CommandPPrintsTheTextWhenThereIsAPrintManager)
{
    Load(L"page");
    void* printMgr = GPObj(GP_PRINT_MGR);
    ClearSlot(GP_PRINT_MGR);
    Play("key 16\n");  // no print manager: nothing happens, the text stays
    EXPECT_EQ(Text(), L"page");
    RecordingObject printer;
    SetSlot(GP_PRINT_MGR, &printer);
    Play("key 16\n");
    SetSlot(GP_PRINT_MGR, printMgr);
    ASSERT_EQ(printer.CountOf(PR_STR_PRINT), 1u);
    EXPECT_EQ(Text(), L"page");
}

TEST_F(CodeEditTest, TheTextStaysInStepWithEditsAtSeveralPlaces)
{
    std::wstring model;
    for (int i = 0; i < 8; ++i)
        model += L"row " + std::to_wstring(i) + L"\n";
    Load(model);
    // An edit at a place (-1: the end) through the keys, and what it does to the text.
    struct Edit {
        int at;
        std::string keys;
        std::wstring insert;
        int removeBefore, removeAfter;
    };
    const Edit edits[] = {
        { 0, "text X", L"X", 0, 0 },
        { -1, "key 8", L"", 1, 0 },
        { 20, "key 13", L"\n", 0, 0 },
        { 7, "key 127", L"", 0, 1 },
        { 30, "text ab", L"ab", 0, 0 },
        { 12, "key 8", L"", 1, 0 },
        { 3, "key 9", L"\t", 0, 0 },
    };
    auto apply = [&](const Edit& e) {
        const int at = e.at < 0 ? int(model.size()) : e.at;
        std::string keys = "key 0xF007\n";  // the start, then right to the place
        for (int i = 0; i < at; ++i)
            keys += "key 0xF004\n";
        Play(keys + e.keys + "\n");
        model.erase(size_t(at - e.removeBefore), size_t(e.removeBefore + e.removeAfter));
        model.insert(size_t(at - e.removeBefore), e.insert);
    };
    // Read after each edit, then after a run of edits with no read between them.
    for (const Edit& e : edits) {
        apply(e);
        ASSERT_EQ(Text(), model) << e.keys << " at " << e.at;
    }
    for (const Edit& e : edits)
        apply(e);
    EXPECT_EQ(Text(), model);
    // A copy of everything and a print give the same text.
    Play("key 1\nkey 3\n");
    Ref<IStr> clip(reinterpret_cast<IStr*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(clip->Msg(STR_GET_TEXT_W, nullptr))), model);
    Play("key 0xF008\ntext !\n");
    model += L"!";
    PrintRequests printer;
    void* printMgr = GPObj(GP_PRINT_MGR);
    SetSlot(GP_PRINT_MGR, &printer);
    Play("key 16\n");
    SetSlot(GP_PRINT_MGR, printMgr);
    ASSERT_EQ(printer.requests.size(), 1u);
    EXPECT_EQ(printer.requests[0].text, model);
}

TEST_F(CodeEditTest, TopLinesAreClamped)
{
    Load(L"a\nb\nc\n");
    ed->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(1000));
    EXPECT_EQ(TopRow(), 3);
    ed->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(-5));
    EXPECT_EQ(TopRow(), 0);
}

TEST_F(CodeEditTest, ADestroyedEditorStopsItsHotScrollTimer)
{
    std::wstring text;
    for (int i = 0; i < 100; ++i)
        text += L"row\n";
    Load(text);
    // A drag near the bottom edge starts the automatic scroll.
    Play("down 200 30\nmove 200 205\n");
    auto* container = Find(w, 1);
    ed->Msg(CTL_DETACH, nullptr);
    ed->Release();
    ed = nullptr;
    TimerIds timers;
    GPSend(GP_TIME_MGR, TIMEMGR_ENUM_TIMERS, &timers);
    EXPECT_EQ(std::count(timers.ids.begin(), timers.ids.end(), 10u), 0);
    EXPECT_EQ(GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr), 0);
    (void)container;
}

TEST_F(CtlTest, RTEditHoldsItsString)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,460,200,0\n{\nCONTAINER,1\n{\n"
                          L"RTEDIT,600,PARENT,10,10,400,150,0\n}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* ed = Find(w, 600);
    IStr* s = MakeStr(L"one two");
    ed->Msg(MLTEXT_SET_CSTR, s);
    EXPECT_EQ(s->RefCount(), 2);
    s->Release();
    ed->Msg(CTL_DRAW, nullptr);
    Play("click 300 30\ntext !\n");
    auto* now = reinterpret_cast<IStr*>(ed->Msg(MLTEXT_GET_CSTR, nullptr));
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(now->Msg(STR_GET_TEXT_W, nullptr)), L"one two!");
    EXPECT_EQ(log.entries.size(), 1u);
}

} // namespace
