// The in-place text edit tool over a rectangle of a headless window: keys, the clipboard, Escape,
// Tab and Return handed to the owner, the mouse, and a long text measured and painted whole.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/ITextEditTool.h"
#include "platform/Window.h"

#include <string>

namespace {

// The tool's owner: paints with the window's drawing context and records what it hears.
class ToolOwner : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case CTL_GET_DRAW: {
            // The owner paints its cells in the prompt font; the tool draws in the font it finds.
            CtlPaint::UsePromptText(window);
            return SendMsg(window, CTL_GET_DRAW);
        }
        case CTL_TEXT_EDITED: heard += L"e"; return 0;
        case CTL_CHANGED:
            // The owner repaints, and with it the tool, as a grid does.
            heard += L"c";
            SendMsg(tool, CTL_DRAW);
            return 0;
        case CTL_TOOL_END: heard += L"end" + std::to_wstring(static_cast<MSGS_ToolEnd*>(param)->key); return 0;
        default: return 0;
        }
    }
    IMObject* window = nullptr;
    IMObject* tool = nullptr;
    std::wstring heard;
};

std::wstring ToolText(IMObject* s)
{
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

} // namespace

class TextEditToolTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        w = Open(320, 80);
        owner.window = w;
    }
    void TearDown() override
    {
        if (tool)
            tool->Release();
        if (text)
            text->Release();
        CtlTest::TearDown();
    }
    void Make(const std::wstring& initial)
    {
        if (tool)
            tool->Release();
        if (text)
            text->Release();
        text = MakeStr(initial.c_str());
        tool = MakeTextEditTool(reinterpret_cast<IControl*>(static_cast<IMObject*>(&owner)), text);
        owner.tool = tool;
        RECT r { 10, 20, 300, 44 };
        tool->Msg(CTL_TOOL_RECT, &r);
        tool->Msg(CTL_GAIN_FOCUS, nullptr);
        tool->Msg(CTL_DRAW, nullptr);
        owner.heard.clear();
    }
    void Keys(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t k : keys)
            EXPECT_EQ(tool->Msg(CTL_KEY, MsgParam(k)), 1);
    }
    void Mouse(uint32_t kind, int32_t x)
    {
        MOUSEPKT pkt {};
        pkt.event = kind;
        pkt.x = x;
        pkt.y = 30;
        tool->Msg(CTL_MOUSE_EVENT, &pkt);
    }
    void SetClip(const wchar_t* s)
    {
        Ref<IStr> clip(MakeStr(s));
        GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, clip.get());
    }
    std::wstring Clip()
    {
        Ref<IMObject> s(reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)));
        return s ? ToolText(s.get()) : L"(none)";
    }
    uint32_t Pixel(int32_t x, int32_t y)
    {
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        backend->PumpUntilIdle();
        backend->Surface(w->PlatformId(), pixels, width, height);
        return pixels.at(static_cast<size_t>(y * width + x));
    }

    CWindowMac* w = nullptr;
    ToolOwner owner;
    IStr* text = nullptr;
    IMObject* tool = nullptr;
};

constexpr uint32_t HOME = platform::KEY_HOME, END = platform::KEY_END, LEFT = platform::KEY_LEFT,
                   BS = platform::KEY_BACKSPACE, DEL = platform::KEY_DELETE;

TEST_F(TextEditToolTest, KeysEditTheOwnersStringInPlace)
{
    struct Case {
        const wchar_t* initial;
        std::vector<uint32_t> keys;
        const wchar_t* result;
    } cases[] = {
        { L"abc", { HOME, 'x' }, L"xabc" },
        { L"abc", { END, 'x', 'y' }, L"abcxy" },
        { L"abc", { END, BS, BS }, L"a" },
        { L"abc", { HOME, DEL, DEL, DEL, DEL }, L"" },
        { L"abc", { HOME, BS }, L"abc" },
        { L"abc", { 1, 'z' }, L"z" },                           // select all, typed over
        { L"abc", { END, LEFT, 10, 0xF007, 0xF008, 2, 31, 0x85 }, L"abc" }, // nothing typable
        { L"abc", { END, 0xF010, 0x1F600 }, L"abc\U0001F600" },   // a key code, then an emoji
    };
    for (const Case& c : cases) {
        Make(c.initial);
        for (uint32_t k : c.keys)
            tool->Msg(CTL_KEY, MsgParam(k));
        EXPECT_EQ(ToolText(text), c.result) << c.initial << " " << c.keys.size();
    }
}

TEST_F(TextEditToolTest, NotifiesEditsThenRepaintsAndHandsTabAndReturnToTheOwner)
{
    Make(L"abc");
    Keys({ 'x' });
    EXPECT_EQ(owner.heard, L"ec");
    owner.heard.clear();
    Keys({ LEFT, HOME, 3 });
    EXPECT_EQ(owner.heard, L"ccc");
    owner.heard.clear();
    Keys({ platform::KEY_TAB, platform::KEY_RETURN });
    EXPECT_EQ(owner.heard, L"end9end13");
    EXPECT_EQ(ToolText(text), L"xabc");
}

TEST_F(TextEditToolTest, EscapeRestoresTheInitialTextAndTheCaretIsLimitedToIt)
{
    Make(L"ab");
    Keys({ END, 'c', 'd', 'e', platform::KEY_ESCAPE });
    EXPECT_EQ(ToolText(text), L"ab");
    // The caret was at 5; the next key uses it limited to the restored text.
    Keys({ 'z' });
    EXPECT_EQ(ToolText(text), L"abz");
    // The owner shortens the string under the tool: no index passes its end.
    text->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"q"));
    Keys({ DEL, BS, platform::KEY_RIGHT, 'r' });
    EXPECT_EQ(ToolText(text), L"r");
    tool->Msg(CTL_DRAW, nullptr);
}

TEST_F(TextEditToolTest, ClipboardCutCopyAndPaste)
{
    Make(L"hello world");
    SetClip(L"keep");
    Keys({ 3 }); // copy with nothing selected
    EXPECT_EQ(Clip(), L"keep");
    Keys({ 24 }); // cut with nothing selected
    EXPECT_EQ(ToolText(text), L"hello world");
    EXPECT_EQ(owner.heard, L"cc");

    tool->Msg(CTL_TOOL_SEL_ALL, nullptr);
    Keys({ 24 });
    EXPECT_EQ(Clip(), L"hello world");
    EXPECT_EQ(ToolText(text), L"");
    Keys({ 22, 22 });
    EXPECT_EQ(ToolText(text), L"hello worldhello world");

    // Line ends come in as they are.
    SetClip(L"a\r\nb");
    Keys({ HOME, 22 });
    EXPECT_EQ(ToolText(text).substr(0, 5), L"a\r\nbh");
}

TEST_F(TextEditToolTest, PasteWithoutClipboardTextChangesNothing)
{
    SetClip(L"");
    Make(L"abc");
    tool->Msg(CTL_TOOL_SEL_ALL, nullptr);
    Keys({ 22, 'x' });
    EXPECT_EQ(ToolText(text), L"x"); // the selection survived the paste
}

TEST_F(TextEditToolTest, MouseClickDragAndDoubleClick)
{
    Make(L"abcdef");
    Mouse(MOUSE_LEFT_DOWN, 299); // right of the text: the end
    Keys({ 'x' });
    EXPECT_EQ(ToolText(text), L"abcdefx");
    Mouse(MOUSE_LEFT_DOWN, 0); // left of the text: the start
    Mouse(MOUSE_LEFT_DRAG, 299);
    Keys({ 'y' });
    EXPECT_EQ(ToolText(text), L"y");
    Make(L"pq");
    Mouse(MOUSE_LEFT_DOUBLE, 12);
    Keys({ BS });
    EXPECT_EQ(ToolText(text), L"");
    owner.heard.clear();
    Mouse(MOUSE_RIGHT_DOWN, 12);
    EXPECT_EQ(owner.heard, L"");
}

TEST_F(TextEditToolTest, LongTextIsMeasuredPaintedAndEditedWhole)
{
    std::wstring longText(3000, L'm');
    longText[2999] = L'z';
    Make(longText);
    Keys({ END, BS, 'k' });
    tool->Msg(CTL_DRAW, nullptr);
    std::wstring expect = longText.substr(0, 2999) + L"k";
    EXPECT_EQ(ToolText(text), expect);
    // Select the whole text and paint it: the run past 1,024 characters is drawn and clipped.
    tool->Msg(CTL_TOOL_SEL_ALL, nullptr);
    tool->Msg(CTL_DRAW, nullptr);
    const uint32_t selFill = Pixel(200, 24);
    tool->Msg(CTL_KEY, MsgParam(END));
    tool->Msg(CTL_DRAW, nullptr);
    EXPECT_NE(Pixel(200, 24), selFill);
    const char* dir = std::getenv("FWK_SNAP_DIR");
    if (dir)
        backend->SavePng(w->PlatformId(), std::string(dir) + "/tool-long.png");
    // A click far right of the visible part puts the caret at the very end.
    Mouse(MOUSE_LEFT_DOWN, 100000);
    Keys({ '!' });
    EXPECT_EQ(ToolText(text).size(), 3001u);
    EXPECT_EQ(ToolText(text).back(), L'!');
}

TEST_F(TextEditToolTest, CaretShowsOnlyWithFocus)
{
    Make(L"");
    const uint32_t caret = Pixel(13, 35);
    tool->Msg(CTL_LOSE_FOCUS, nullptr);
    tool->Msg(CTL_DRAW, nullptr);
    EXPECT_NE(Pixel(13, 35), caret);
}
