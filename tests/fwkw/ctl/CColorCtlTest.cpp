// The colour picker: the entry a press picks (with the current palette id), presses in the strip
// beside the grid and on a picker too small for cells, the dialog ended through the parent (which
// may release the picker while it is told), and the cells painted from the palette set.

#include "tests/fwkw/ctl/CtlFixture.h"

#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkw/ctl/CColorCtl.h"
#include "fwkw/sdk/IColorCtl.h"
#include "fwkw/sdk/IDialog.h"

namespace {

// Records the colour references it is told.
class PickLog : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == CLR_PICKED)
            picks.push_back(uint32_t(ParamValue(param)));
        return 0;
    }
    std::vector<uint32_t> picks;
};

// Stands in for a dialog: records DLG_END and, as a closing dialog may, lets its child go.
class DialogStub : public CControl {
public:
    DialogStub() : CControl(nullptr, 1) {}
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != DLG_END)
            return CControl::Msg(msg, param);
        results.push_back(uint32_t(ParamValue(param)));
        if (releaseChild && child) {
            child->Msg(CTL_DETACH, nullptr);
            std::exchange(child, nullptr)->Release();
        }
        return 0;
    }
    std::vector<uint32_t> results;
    IMObject* child = nullptr;
    bool releaseChild = false;
};

class CColorCtlTest : public CtlTest {
protected:
    // A picker laid out at 20,40 with a client of size x size, outside any window.
    IMObject* Picker(DialogStub& parent, int32_t size, bool endDlg)
    {
        CTRLLOC loc { LOC_ALL, 0, 0, 0, 0, 0 };
        auto* picker = reinterpret_cast<IMObject*>(MakeColorCtl(parent.AsControl(), 701, &loc, nullptr, endDlg));
        RECT area { 20, 40, 20 + size, 40 + size };
        picker->Msg(CTL_RESIZE, &area);
        picker->Msg(CTL_SET_NOTIFY, &picks);
        parent.child = picker;
        return picker;
    }
    void Press(IMObject* picker, int32_t x, int32_t y, uint32_t event = MOUSE_LEFT_DOWN)
    {
        MOUSEPKT pkt { event, x, y, 0, nullptr, nullptr, 0, 0, 0 };
        picker->Msg(CTL_MOUSE_EVENT, &pkt);
    }
    static uint32_t PaletteId() { return uint32_t(GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_CUR_PAL_ID)); }

    PickLog picks;
};

TEST_F(CColorCtlTest, APressPicksTheEntryUnderItWithThePaletteId)
{
    DialogStub parent;
    IMObject* picker = Picker(parent, 290, false);
    EXPECT_EQ(picker->Msg(OBJ_TYPE_CODE, nullptr), CTLTYPE_COLORCTL);
    Press(picker, 20 + 40, 40 + 60);                       // 18-pixel cells: column 2, row 3
    Press(picker, 20 + 287, 40 + 287);                     // the last cell
    Press(picker, 20 + 40, 40 + 60, MOUSE_RIGHT_DOWN);     // only the left button picks
    EXPECT_EQ(picks.picks, (std::vector<uint32_t> { PaletteId() | 50, PaletteId() | 255 }));
    EXPECT_EQ(PaletteId(), 0x100u);
    EXPECT_TRUE(parent.results.empty());
}

TEST_F(CColorCtlTest, PressesOffTheGridAreIgnored)
{
    struct Case {
        int32_t size, x, y;
    };
    // The 2-pixel strip right of and below a 290-pixel grid of 18-pixel cells, and a picker of
    // 15 pixels (cells of 0).
    const Case cases[] = { { 290, 289, 10 }, { 290, 10, 289 }, { 290, 288, 288 }, { 15, 1, 1 }, { 15, 14, 14 } };
    for (const Case& c : cases) {
        DialogStub parent;
        IMObject* picker = Picker(parent, c.size, true);
        Press(picker, 20 + c.x, 40 + c.y);
        EXPECT_TRUE(picks.picks.empty()) << c.size << " " << c.x << "," << c.y;
        EXPECT_TRUE(parent.results.empty()) << c.size << " " << c.x << "," << c.y;
    }
}

TEST_F(CColorCtlTest, EndDlgSendsTheIdToTheParentWhichMayReleaseThePicker)
{
    DialogStub parent;
    parent.releaseChild = true;
    IMObject* picker = Picker(parent, 288, true);
    Press(picker, 25, 45);
    EXPECT_EQ(parent.results, (std::vector<uint32_t> { 701 }));
    EXPECT_EQ(parent.child, nullptr);
    EXPECT_EQ(picks.picks.size(), 1u);
}

TEST_F(CColorCtlTest, CellsShowThePaletteAndANewPaletteAtTheNextPaint)
{
    CWindowMac* w = Build(L"WINDOW,7,100,100,340,360,0\n{\nCONTAINER,1\n{\n"
                          L"COLORPICK,701,PARENT,20,40,290,290,0,NONE\n}\n}\nEND\n");
    ASSERT_NE(w, nullptr);
    IMObject* picker = Find(w, 701);
    auto pixel = [&](int32_t x, int32_t y) {
        std::vector<uint32_t> px;
        int32_t width = 0, height = 0;
        backend->Surface(w->PlatformId(), px, width, height);
        return px.at(size_t(y) * width + x) | 0xFF000000u;
    };
    const RECT r = Rect(picker);
    auto* current = reinterpret_cast<const uint32_t*>(GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_CUR_PAL_PTR));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(pixel(r.left + 63, r.top + 9), 0xFFFF0000u);
    EXPECT_EQ(pixel(r.left + 63, r.top + 9), current[3] | 0xFF000000u);
    EXPECT_EQ(pixel(r.left + 9 + 18 * 15, r.top + 9 + 18 * 15), current[255] | 0xFF000000u);
    std::vector<unsigned int> green(256, 0xFF00FF00u);
    EXPECT_EQ(picker->Msg(CLR_SET_PALETTE, green.data()), reinterpret_cast<MRESULT>(current));
    EXPECT_EQ(pixel(r.left + 63, r.top + 9), 0xFFFF0000u);  // no repaint yet
    picker->Msg(CTL_CHANGED, MsgParam(1));
    backend->PumpUntilIdle();
    EXPECT_EQ(pixel(r.left + 63, r.top + 9), 0xFF00FF00u);
    picker->Msg(CLR_SET_PALETTE, const_cast<uint32_t*>(current));
}

} // namespace
