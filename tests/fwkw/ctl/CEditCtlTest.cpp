// The single-line and multi-line edits in a real headless window: typing, Shift+arrow
// selection, cut, copy and paste through the clipboard, Backspace and Delete, the notifications
// on Return, Tab and lost focus, long texts, and a look at the painted fields.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IMLText.h"

#include <string>

namespace {

// Records the edit notifications with the text or id they carry.
class EditLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == ED_DELIM || msg == ED_TAB) {
            auto* rec = static_cast<MSGS_EdNotify*>(param);
            lines.push_back((msg == ED_DELIM ? L"delim " : L"tab ") + std::wstring(rec->text));
            return tabTaken && msg == ED_TAB;
        }
        if (msg == ED_LOST_FOCUS)
            lines.push_back(L"lost " + std::to_wstring(static_cast<MSGS_EdLostFocus*>(param)->id));
        if (msg == CTL_TEXT_EDITED)
            lines.push_back(L"edited");
        return 0;
    }
    std::vector<std::wstring> lines;
    bool tabTaken = false;
};

std::wstring Str(IMObject* s)
{
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

} // namespace

class EditTest : public CtlTest {
protected:
    CWindowMac* Make(const std::wstring& controls)
    {
        CWindowMac* w
            = Build(L"WINDOW,7,100,100,320,240,0\n{\nCONTAINER,1\n{\n" + controls + L"}\n}\nEND\n");
        return w;
    }
    void Key(uint32_t code) { GPSend(GP_WINMGR, CTL_KEY, MsgParam(code)); }
    // Shift+Left as the desktop sends it, through the headless driver.
    void ShiftLeft(CWindowMac* w, int times)
    {
        for (int i = 0; i < times; ++i) {
            platform::Event e = platform::MakeEvent(platform::EventKind::Key, 0);
            e.key = platform::KEY_LEFT;
            e.modifiers = platform::MOD_SHIFT;
            Inject(w, e);
        }
    }
    std::wstring EditText(IMObject* edit)
    {
        return reinterpret_cast<const wchar_t*>(edit->Msg(ED_GET_TEXT, nullptr));
    }
    std::wstring Clip()
    {
        IMObject* s = reinterpret_cast<IMObject*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT));
        std::wstring text = s ? Str(s) : L"(none)";
        if (s)
            s->Release();
        return text;
    }
    // Saves the window's image for a look by eye when FWK_SNAP_DIR names a folder.
    void Snap(CWindowMac* w, const std::string& name)
    {
        backend->PumpUntilIdle();
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(w->PlatformId(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }
    EditLog edits;
};

TEST_F(EditTest, SingleLineTypesSelectsCutsCopiesPastesAndTells)
{
    CWindowMac* w
        = Make(L"EDIT,10,PARENT,10,10,-10,34,0,\"\"\nEDIT,11,PARENT,10,50,-10,74,0,\"x\"\n");
    ASSERT_TRUE(w);
    IMObject* edit = Find(w, 10);
    ASSERT_TRUE(edit);
    edit->Msg(CTL_SET_NOTIFY, &edits);
    Play("click 30 20\ntext Grüße 😀\n");
    EXPECT_EQ(EditText(edit), L"Grüße 😀");
    ShiftLeft(w, 2);
    Snap(w, "edit-selected.png");
    {
        // A readable field: white behind the text, the selection filled, dark glyphs.
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
        RECT r = Rect(edit);
        EXPECT_EQ(px[(r.top + 12) * width + r.right - 30], 0xFFFFFFFFu);
        int dark = 0;
        for (int32_t y = r.top + 4; y < r.top + 20; ++y)
            for (int32_t x = r.left + 6; x < r.left + 30; ++x)
                dark += (px[y * width + x] & 0xFF) < 0x60;
        EXPECT_GT(dark, 10);
    }
    Key(3); // Command+C
    EXPECT_EQ(Clip(), L" 😀");
    Play("key 24\n"); // Command+X
    EXPECT_EQ(EditText(edit), L"Grüße");
    Play("key 0xF005\n");
    Play("key 22\n"); // Command+V
    EXPECT_EQ(EditText(edit), L" 😀Grüße");
    Play("key 8\nkey 8\n");
    EXPECT_EQ(EditText(edit), L"Grüße");
    Play("key 127\n");
    EXPECT_EQ(EditText(edit), L"rüße");
    Play("key 13\n");
    edits.tabTaken = false;
    Play("key 9\n");
    Play("click 30 60\n");
    EXPECT_EQ(edits.lines,
        (std::vector<std::wstring> { L"delim rüße", L"tab rüße", L"delim rüße", L"lost 10" }));
    Snap(w, "edit.png");
}

TEST_F(EditTest, ControlCharactersAreNeverTyped)
{
    CWindowMac* w = Make(L"EDIT,10,PARENT,10,10,-10,34,0,\"\"\n"
                         L"MLEDIT,20,PARENT,10,50,-10,120,0\n"
                         L"MLTEXT,21,PARENT,10,130,-10,-10,0\n");
    ASSERT_TRUE(w);
    IMObject* edit = Find(w, 10);
    auto* ml = reinterpret_cast<IMObject*>(Find(w, 20)->Msg(MLTEXT_GET_CSTR, nullptr));
    auto* shown = reinterpret_cast<IMObject*>(Find(w, 21)->Msg(MLTEXT_GET_CSTR, nullptr));
    for (unsigned int id : { 10, 20, 21 })
        Find(w, id)->Msg(CTL_SET_NOTIFY, &edits);
    // C0 codes no command takes, DEL's neighbours in C1, and a page key's own code.
    const uint32_t stray[] = { 2, 7, 0x1f, 0x80, 0x85, 0x9f, 0xF007 };
    Play("click 30 20\ntext ab\n");
    for (uint32_t k : stray)
        Key(k);
    // Escape leaves the text; the target hears it as ESC alone, then the focus moves on.
    Key(platform::KEY_ESCAPE);
    EXPECT_EQ(EditText(edit), L"ab");
    EXPECT_EQ(edits.lines, (std::vector<std::wstring> { L"tab \x1b", L"delim \x1b" }));
    // The multi-line edit: Return and a typed line feed make new lines; Tab and Escape add nothing.
    Play("click 30 60\ntext a\nkey 13\ntext b\nkey 9\nkey 27\n");
    for (uint32_t k : stray)
        Key(k);
    Play("key 10\ntext c\n");
    EXPECT_EQ(Str(ml), L"a\nb\nc");
    // The shown text does not take Command+P's code as a character either.
    Play("click 30 140\ntext x\nkey 16\n");
    for (uint32_t k : stray)
        Key(k);
    EXPECT_EQ(Str(shown), L"x");
}

TEST_F(EditTest, PasswordStyleShowsBulletsAndKeepsTheTextTyped)
{
    // Field 10 in the password style and field 11 holding bullets must paint alike.
    CWindowMac* w = Make(L"EDIT,10,PARENT,10,10,-10,24,0,\"\"\nEDIT,11,PARENT,10,50,-10,24,0,\"\"\n");
    ASSERT_TRUE(w);
    IMObject* edit = Find(w, 10);
    edit->Msg(CTL_SET_NOTIFY, &edits);
    edit->Msg(ED_SET_PASSWORD, MsgParam(1));
    Play("click 30 20\ntext s3cret W\n");
    EXPECT_EQ(EditText(edit), L"s3cret W");
    Find(w, 11)->Msg(ED_SET_TEXT, const_cast<wchar_t*>(L"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"));
    // Selected and caret placed by the bullets: the mouse and the keys agree with what is shown.
    IMObject* clip = reinterpret_cast<IMObject*>(MakeStr(L"clip"));
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, clip);
    clip->Release();
    Play("key 1\nkey 3\nkey 24\n");
    EXPECT_EQ(Clip(), L"clip");
    EXPECT_EQ(EditText(edit), L"s3cret W");
    Play("key 13\n");
    EXPECT_EQ(edits.lines, (std::vector<std::wstring> { L"delim s3cret W" }));
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    Snap(w, "edit-password.png");
    std::vector<uint32_t> px;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
    const RECT a = Rect(edit), b = Rect(Find(w, 11));
    ASSERT_EQ(a.right - a.left, b.right - b.left);
    ASSERT_EQ(a.bottom - a.top, b.bottom - b.top);
    int differ = 0, dark = 0;
    for (int32_t y = 0; y < a.bottom - a.top; ++y)
        for (int32_t x = 0; x < a.right - a.left; ++x) {
            const uint32_t p = px[size_t((a.top + y) * width + a.left + x)];
            differ += p != px[size_t((b.top + y) * width + b.left + x)];
            dark += (p & 0xFF) < 0x60;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(dark, 8);
    // Back to plain text, the field shows the letters again.
    edit->Msg(ED_SET_PASSWORD, nullptr);
    backend->PumpUntilIdle();
    ASSERT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
    differ = 0;
    for (int32_t y = 0; y < a.bottom - a.top; ++y)
        for (int32_t x = 0; x < a.right - a.left; ++x)
            differ += px[size_t((a.top + y) * width + a.left + x)] != px[size_t((b.top + y) * width + b.left + x)];
    EXPECT_GT(differ, 20);
}

TEST_F(EditTest, SingleLineStopsAtItsTableSize)
{
    CWindowMac* w = Make(L"EDIT,10,PARENT,10,10,-10,34,0,\"\"\n");
    IMObject* edit = Find(w, 10);
    ASSERT_TRUE(edit);
    std::wstring big(3000, L'w');
    edit->Msg(ED_SET_TEXT, big.data());
    EXPECT_EQ(EditText(edit), big); // kept whole, shown in part
    edit->Msg(ED_EMPTY, nullptr);
    Play("click 30 20\n");
    for (int i = 0; i < 1100; ++i)
        Key('a');
    EXPECT_EQ(EditText(edit).size(), 1023u);
    Key(platform::KEY_HOME);
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, nullptr);
    std::wstring paste(2000, L'p');
    IMObject* s = reinterpret_cast<IMObject*>(MakeStr(paste.c_str()));
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, s);
    s->Release();
    Key(1);
    Key(22);
    EXPECT_EQ(EditText(edit), std::wstring(1023, L'p'));
    Play("dclick 100 20\nkey 8\n");
    EXPECT_EQ(EditText(edit), L"");
}

TEST_F(EditTest, TypedSettersAndGetters)
{
    CWindowMac* w = Make(L"EDIT,10,PARENT,10,10,-10,34,0,\"\"\n");
    IMObject* edit = Find(w, 10);
    ASSERT_TRUE(edit);
    edit->Msg(ED_SET_HEX, MsgParam(31));
    EXPECT_EQ(EditText(edit), L"0x0000001f");
    edit->Msg(ED_SET_HEX_BYTE, MsgParam(0x1234));
    EXPECT_EQ(EditText(edit), L"0x1234");
    edit->Msg(ED_SET_INT, MsgParam(-45));
    EXPECT_EQ(EditText(edit), L"-45");
    edit->Msg(ED_SET_TEXT, const_cast<wchar_t*>(L"  42"));
    int32_t v = -1;
    EXPECT_EQ(edit->Msg(ED_GET_INT, &v), 1);
    EXPECT_EQ(v, 42);
    edit->Msg(ED_SET_TEXT, nullptr);
    EXPECT_EQ(edit->Msg(ED_GET_INT, &v), 0);
    EXPECT_EQ(v, 0);
    double rad = 3.14159265358979323846 / 2, deg = 0;
    edit->Msg(ED_SET_BRNG, &rad);
    EXPECT_EQ(edit->Msg(ED_GET_BRNG, &deg), 1);
    EXPECT_NEAR(deg, rad, 1e-6);
    double p3[3] = { 1.5, -2, 300 };
    edit->Msg(ED_SET_P3, p3);
    EXPECT_EQ(EditText(edit), L"1.5,-2,300");
    double back[3] = {};
    EXPECT_EQ(edit->Msg(ED_GET_P3, back), 1);
    EXPECT_EQ(back[2], 300);
    edit->Msg(ED_SET_TEXT, const_cast<wchar_t*>(L"4,5"));
    EXPECT_EQ(edit->Msg(ED_GET_P2, back), 1);
    EXPECT_EQ(edit->Msg(ED_GET_P3, back), 0);
}

TEST_F(EditTest, MultiLineEditTypesSelectsDeletesAndTells)
{
    CWindowMac* w = Make(L"MLEDIT,20,PARENT,10,10,-10,-10,0\n");
    IMObject* ml = Find(w, 20);
    ASSERT_TRUE(ml);
    ml->Msg(CTL_SET_NOTIFY, &edits);
    auto* text = reinterpret_cast<IMObject*>(ml->Msg(MLTEXT_GET_CSTR, nullptr));
    Play("click 30 20\ntext ab\nkey 13\ntext cd😀\n");
    EXPECT_EQ(Str(text), L"ab\ncd😀");
    ShiftLeft(w, 2);
    // The multi-line edit neither copies, cuts nor pastes: the text, the selection and the
    // clipboard stay as they were.
    IMObject* clip = reinterpret_cast<IMObject*>(MakeStr(L"clip"));
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, clip);
    clip->Release();
    Play("key 3\nkey 24\nkey 22\n");
    EXPECT_EQ(Str(text), L"ab\ncd😀");
    EXPECT_EQ(Clip(), L"clip");
    Play("key 8\n");
    EXPECT_EQ(Str(text), L"ab\nc");
    Play("key 0xF005\nkey 127\n");
    EXPECT_EQ(Str(text), L"b\nc");
    EXPECT_EQ(edits.lines.front(), L"edited");
    EXPECT_NE(std::find(edits.lines.begin(), edits.lines.end(), L"delim ab\n"), edits.lines.end());
    Snap(w, "mledit.png");
}

TEST_F(EditTest, ReadOnlyAgreementOfManyLongLinesScrollsToTheEndAndBack)
{
    CWindowMac* w = Make(L"MLTEXT,30,PARENT,10,10,-10,-10,0\n");
    IMObject* ml = Find(w, 30);
    ASSERT_TRUE(ml);
    std::wstring agreement;
    for (int i = 0; i < 5000; ++i)
        agreement += L"Line " + std::to_wstring(i) + L" "
            + std::wstring(i % 7 == 0 ? 2000 : 40, L'x') + L"\r\n";
    IMObject* s = reinterpret_cast<IMObject*>(MakeStr(agreement.c_str()));
    ml->Msg(MLTEXT_SET_CSTR, s);
    ml->Msg(MLTEXT_4903, MsgParam(1));
    ml->Msg(CTL_DRAW, nullptr);
    ml->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(4990));
    backend->PumpUntilIdle();
    Snap(w, "agreement-end.png");
    ml->Msg(MLTEXT_SCROLL_TO_TOP_LINE, MsgParam(0));
    Play("key 0xF006\nkey 0xF005\ntext typed\n");
    EXPECT_EQ(Str(s), agreement); // read-only: typing changes nothing
    // The owner shortens the text behind the control's back; a click before the next paint
    // measures only what is left.
    s->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"x"));
    ml->Msg(MLTEXT_4903, MsgParam(0));
    MOUSEPKT click { MOUSE_LEFT_DOWN, 200, 200, 0, nullptr, w, 0, 0, 0 };
    ml->Msg(CTL_MOUSE_EVENT, &click);
    ml->Msg(MLTEXT_SET_CSTR, nullptr);
    // Tall: more rows than any fixed table would hold.
    CTRLLOC tall { LOC_PARENT, 0, 0, 300, 3000, 0 };
    ml->Msg(CTL_SET_LOC, &tall);
    w->Msg(WIN_CTRLS_CHANGED, nullptr);
    backend->PumpUntilIdle();
    s->Release();
}

namespace {

// Keeps the drop button's notifications as the field forwards them.
class DropLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == BTN_SELECT_CHANGE) {
            packets.push_back(*static_cast<const MSGS_BtnNotify*>(param));
            focusWhenTold = GPObj(GP_FOCUS_CTL);
        }
        return 0;
    }
    std::vector<MSGS_BtnNotify> packets;
    IMObject* focusWhenTold = nullptr;
};

} // namespace

TEST_F(EditTest, TheDropButtonPressesTellsTheFieldsTargetAndFollowsTheState)
{
    CWindowMac* w = Make(L"EDIT,10,PARENT,20,20,200,24,0,\"abc\"\nEDIT,11,PARENT,20,60,200,24,0,\"\"\n");
    ASSERT_TRUE(w);
    IMObject* edit = Find(w, 10);
    DropLog drops;
    edit->Msg(CTL_SET_NOTIFY, &drops);
    EXPECT_EQ(edit->Msg(BTN_SET_STATE, MsgParam(1)), 0); // no button yet: nothing to pass it to
    edit->Msg(ED_ADD_DROP_BUTTON, MsgParam(7));
    edit->Msg(ED_ADD_DROP_BUTTON, MsgParam(8)); // one button only
    EXPECT_EQ(Find(w, 8), nullptr);
    IMObject* button = Find(w, 7);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Msg(OBJ_TYPE_CODE, nullptr), MRESULT(0x3002b));
    EXPECT_EQ(reinterpret_cast<IMObject*>(button->Msg(DBOBJECT_PARENT, nullptr)), edit);
    const RECT b = Rect(button), e = Rect(edit);
    EXPECT_EQ(b.right - b.left, 20);
    EXPECT_TRUE(b.left > e.left && b.right <= e.right && b.top >= e.top && b.bottom <= e.bottom) << b << " in " << e;
    Snap(w, "edit-drop-button.png");

    // The button's face, read from the window.
    auto face = [&] {
        backend->PumpUntilIdle();
        std::vector<uint32_t> px, out;
        int32_t width = 0, height = 0;
        EXPECT_TRUE(backend->Surface(w->PlatformId(), px, width, height));
        for (int32_t y = b.top; y < b.bottom; ++y)
            out.insert(out.end(), px.begin() + y * width + b.left, px.begin() + y * width + b.right);
        return out;
    };
    const auto normal = face();
    // The state the field is given goes on to the button and tells nobody.
    edit->Msg(BTN_SET_STATE, MsgParam(1));
    const auto pressed = face();
    EXPECT_NE(pressed, normal);
    edit->Msg(BTN_SET_STATE, MsgParam(0));
    EXPECT_EQ(face(), normal);
    EXPECT_TRUE(drops.packets.empty());

    // A press looks as the state does; the release tells the field's target and focuses the field.
    Find(w, 11)->Msg(CTL_SET_NOTIFY, nullptr);
    GPSend(GP_WINMGR, WINMGR_SET_FOCUS, Find(w, 11));
    const std::string at = std::to_string((b.left + b.right) / 2) + " " + std::to_string((b.top + b.bottom) / 2) + "\n";
    Play("down " + at);
    EXPECT_EQ(face(), pressed);
    EXPECT_TRUE(drops.packets.empty());
    Play("up " + at);
    ASSERT_EQ(drops.packets.size(), 1u);
    EXPECT_EQ(drops.packets[0].id, 7u);
    EXPECT_EQ(reinterpret_cast<IMObject*>(drops.packets[0].button), button);
    EXPECT_EQ(drops.packets[0].state, 1);
    // The field has the focus by then: a pop-up the target opens stays in front of its window.
    EXPECT_EQ(drops.focusWhenTold, edit);
    EXPECT_EQ(GPObj(GP_FOCUS_CTL), edit);
    // The field's text stays as it was.
    EXPECT_EQ(EditText(edit), L"abc");
}
