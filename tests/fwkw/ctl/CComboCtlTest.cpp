// The combo box in a real headless window: the field follows the first item and the list's
// real selection, the drop button opens the list in a pop-up window below the field, a choice
// is told once and closes it, and the list keeps its items however its window goes.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/ITreeCtl.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class ComboLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == TREE_SELECTED) {
            auto* n = static_cast<MSGS_CtlNotify*>(param);
            lines.push_back(L"selected " + std::to_wstring(n->id) + L" " + std::to_wstring(n->value));
        } else if (msg == ED_DELIM) {
            lines.push_back(L"delim " + std::wstring(static_cast<MSGS_EdNotify*>(param)->text));
        } else if (msg == TREE_460C) {
            lines.push_back(L"list");
        }
        return 0;
    }
    std::vector<std::wstring> lines;
};

} // namespace

class ComboTest : public CtlTest {
protected:
    IMObject* Make(int popupHeight = 128)
    {
        w = Build(L"WINDOW,7,100,100,300,200,0\n{\nCONTAINER,1\n{\nCOMBOBOX,820,PARENT,20,20,200,24,0,"
            + std::to_wstring(popupHeight) + L"\n}\n}\nEND\n");
        combo = w ? Find(w, 820) : nullptr;
        if (combo)
            combo->Msg(CTL_SET_NOTIFY, &events);
        return combo;
    }
    void Add(const wchar_t* text)
    {
        MSGS_TreeAddItem item { text, 0, nullptr, 0, 1 };
        combo->Msg(TREE_ADD_ITEM, &item);
    }
    std::wstring Field() { return reinterpret_cast<const wchar_t*>(combo->Msg(ED_GET_TEXT, nullptr)); }
    // The drop button is at the field's right edge.
    void Arrow() { Play("click 210 32\n"); }
    platform::WindowId Front() { return backend->FrontWindow(); }
    CWindowMac* Popup()
    {
        platform::WindowId front = Front();
        return front != w->PlatformId() ? CWindowMac::FromPlatform(front) : nullptr;
    }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (MSGS_DrawnRow row { 0, 0, {}, nullptr, 0 }; combo->Msg(TREE_DRAWN_ROW, &row); ++row.n)
            rows.push_back(row.text);
        return rows;
    }
    void Snap(const std::string& name)
    {
        backend->PumpUntilIdle();
        const char* dir = std::getenv("FWK_SNAP_DIR");
        backend->SavePng(Front(), dir ? std::string(dir) + "/" + name : tmp.file(name));
    }

    CWindowMac* w = nullptr;
    IMObject* combo = nullptr;
    ComboLog events;
};

TEST_F(ComboTest, FieldShowsTheFirstItemAndTheListsRealSelection)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Add(L"Green");
    EXPECT_EQ(Field(), L"Red");
    combo->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(1));
    EXPECT_EQ(Field(), L"Green");
    combo->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(9)); // the list takes the first item
    EXPECT_EQ(Field(), L"Red");
    combo->Msg(TREE_CLEAR, nullptr);
    EXPECT_EQ(Field(), L"");
    combo->Msg(TREE_SET_SEL_ITEM_NR, MsgParam(0)); // nothing to select
    EXPECT_EQ(Field(), L"");
    Add(L"Blue");
    EXPECT_EQ(Field(), L"Blue");
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(ComboTest, ChoosingAnItemIsToldOnceAndClosesThePopup)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Add(L"Green");
    Add(L"Blue");
    Arrow();
    CWindowMac* popup = Popup();
    ASSERT_TRUE(popup);
    const platform::Rect bounds = backend->Bounds(popup->PlatformId());
    const platform::Rect main = backend->Bounds(w->PlatformId());
    EXPECT_EQ(bounds.x, main.x + 20);
    EXPECT_EQ(bounds.y, main.y + 44);
    EXPECT_EQ(bounds.h, 128);
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), combo);
    EXPECT_EQ(Rows(), (std::vector<std::wstring> { L"Red", L"Green", L"Blue" }));
    Snap("combo-open.png");
    // The pointer is given in the main window: the pop-up lies 20, 44 from its corner.
    Play("move 60 79\nmove 61 80\nclick 61 80\n");
    EXPECT_EQ(events.lines, (std::vector<std::wstring> { L"list", L"selected 820 1" }));
    EXPECT_EQ(Field(), L"Green");
    EXPECT_EQ(Front(), w->PlatformId());
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), nullptr);
    Snap("combo-chosen.png");
    // Open again: the items are all there.
    Arrow();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Rows().size(), 3u);
    Arrow(); // the front window is the pop-up: this click lands in it, below the items
    combo->Msg(WINMGR_CLOSE_DROPDOWNS, nullptr);
    EXPECT_EQ(Front(), w->PlatformId());
}

TEST_F(ComboTest, ReturnInTheFieldClosesAndForwardsTheText)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Arrow();
    ASSERT_TRUE(Popup());
    IMObject* field = Find(combo, 1);
    ASSERT_TRUE(field);
    field->Msg(CTL_KEY, MsgParam(13));
    EXPECT_EQ(events.lines, (std::vector<std::wstring> { L"list", L"delim Red" }));
    EXPECT_EQ(Front(), w->PlatformId());
}

TEST_F(ComboTest, HidingClosesTheListAndShowingKeepsItClosed)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Arrow();
    ASSERT_TRUE(Popup());
    combo->Msg(CTL_SHOW, MsgParam(0));
    EXPECT_FALSE(Popup());
    combo->Msg(CTL_SHOW, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_FALSE(Popup());
}

TEST_F(ComboTest, APopupWindowClosedByOthersLeavesTheItemsAndTheSlot)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Add(L"Green");
    Arrow();
    CWindowMac* popup = Popup();
    ASSERT_TRUE(popup);
    popup->Msg(WIN_CLOSE, nullptr); // as quitting or a close-all would
    backend->PumpUntilIdle();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), nullptr);
    Arrow();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Rows(), (std::vector<std::wstring> { L"Red", L"Green" }));
    // Another pop-up opening ends this one; the slot then names the other.
    IMObject other;
    GPSend(GP_WINMGR, WINMGR_POPUP_OPEN, &other);
    backend->PumpUntilIdle();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), &other);
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE, nullptr);
}

TEST_F(ComboTest, PopupHeightIsLimitedToAMonitor)
{
    for (int height : { 0, 1000000 }) {
        ASSERT_TRUE(Make(height));
        Add(L"Red");
        Arrow();
        CWindowMac* popup = Popup();
        ASSERT_TRUE(popup) << height;
        RECT* monitors = nullptr;
        ASSERT_GT(GPSend(GP_WINMGR, WINMGR_GET_MONITORS, &monitors), 0);
        const int32_t h = backend->Bounds(popup->PlatformId()).h;
        EXPECT_GE(h, 1);
        EXPECT_LE(h, monitors[0].bottom - monitors[0].top + 1);
        combo->Msg(WINMGR_CLOSE_DROPDOWNS, nullptr);
        w->Msg(WIN_CLOSE, nullptr);
        backend->PumpUntilIdle();
    }
}

TEST_F(ComboTest, ClosingTheWindowWithTheListOpenLeavesNothingBehind)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    Arrow();
    ASSERT_TRUE(Popup());
    w->Msg(WIN_CLOSE, nullptr);
    backend->PumpUntilIdle();
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), nullptr);
    EXPECT_EQ(Front(), 0u);
}

namespace {

// Takes the combo out of its window and lets go of it when told that its list opens: the combo
// is then destroyed with the list open, by the last reference it holds on itself.
class DroppingOwner : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void*) override
    {
        if (msg == TREE_460C && combo) {
            IMObject* gone = std::exchange(combo, nullptr);
            gone->Msg(DBOBJECT_UNLINK, nullptr);
            gone->Release();
        }
        return 0;
    }
    IMObject* combo = nullptr;
};

} // namespace

TEST_F(ComboTest, AnOwnerThatDropsTheComboAsItsListOpensFreesItOnce)
{
    ASSERT_TRUE(Make());
    Add(L"Red");
    DroppingOwner owner;
    owner.combo = combo;
    combo->Msg(CTL_SET_NOTIFY, &owner);
    Arrow();
    backend->PumpUntilIdle();
    EXPECT_EQ(owner.combo, nullptr);
    EXPECT_EQ(GPObj(GP_OPEN_COMBO), nullptr);
    EXPECT_EQ(Front(), w->PlatformId());
}
