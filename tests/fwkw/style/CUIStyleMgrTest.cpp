// The style manager: its sets and their stated values, colour and icon queries, the safe inset,
// and the geometry of styled scroll bars, tree rows and items through a recording draw context.

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/style/CUIStyleMgr.h"
#include "fwkw/style/TextContrast.h"
#include "tests/fwkw/style/StyleRecorder.h"
#include "tests/support/GPFixture.h"
#include "tests/support/RecordingObject.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Answers every resource image with a 16 x 16 image of its own.
class RscImages : public IMObject {
public:
    ~RscImages() override
    {
        // The map holds the reference MakeImage gave. Callers of RSCMGR_RSC_OBJ get a plain
        // pointer that stays valid until this object goes, so a test must not release what it is
        // handed.
        for (auto& [id, img] : images)
            img->Release();
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != RSCMGR_RSC_OBJ)
            return 0;
        // A reference to the map's slot: operator[] inserts a null entry for a new id, and the
        // image made below is stored through it. Asking twice for one id therefore gives the same
        // pointer, which lets a test compare icons by address.
        IImage*& img = images[ParamValue(param)];
        if (!img)
            img = MakeImage(16, 16);
        return reinterpret_cast<MRESULT>(img);
    }
    // The keys double as a record of the resource ids asked for, since an entry appears at the
    // first request. images.count(78) thus tells whether resource 78 was fetched.
    std::map<uintptr_t, IImage*> images;
};

class StyleTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The style manager gets its icons through this slot, so it is filled before the manager
        // is made. rsc is a member of the fixture and is destroyed after TearDown, hence after the
        // manager's reference is given back.
        SetSlot(GP_RSC_MGR, &rsc);
        style = MakeUIStyleMgr();
    }
    void TearDown() override
    {
        // Released while the global slots still stand; the base class takes its set-up down
        // afterwards.
        style->Release();
        GPFixture::TearDown();
    }
    MRESULT Style(unsigned int msg, const void* param = nullptr) { return style->Msg(msg, const_cast<void*>(param)); }
    // One colour of the entry for a group and state. In these tests which is 0 for the text colour
    // and 2 for the outline colour; 3 and 4 pick further colours, and 5 is past the end and gives
    // 0.
    uint32_t Color(uint32_t group, uint32_t state, uint32_t which)
    {
        MSGS_UIColor c { group, state, which };
        return uint32_t(Style(UI_COLOR, &c));
    }
    // Reaches the methods that have no message, such as GetUISData and CalcScrollBarParts. The
    // cast is unchecked and relies on MakeUIStyleMgr returning a CUIStyleMgr.
    CUIStyleMgr& Mgr() { return *static_cast<CUIStyleMgr*>(style); }

    RscImages rsc;
    IMObject* style = nullptr;
};

TEST_F(StyleTest, StartsWithDarkGradientsAndSelectsTheLightSeries)
{
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(Style(UI_GET_NAME))), L"Dark Gradients");
    EXPECT_EQ(Color(UIS_PUSH_BUTTON, CTRL_HOVER, 0), 0xFFC5DCFFu);
    // A colour number out of range answers 0, which differs from real entries here by its zero
    // alpha byte.
    EXPECT_EQ(Color(UIS_PUSH_BUTTON, CTRL_HOVER, 5), 0u);
    EXPECT_EQ(Color(UIS_MENU_BAR, CTRL_SELECTED, 3), 0xFF202020u);
    Style(UI_SELECT, L"Light Blue");
    EXPECT_EQ(Color(UIS_MENU_BAR, CTRL_SELECTED, 3), 0xFF63B3FFu);
    EXPECT_EQ(Color(UIS_MENU_BAR, CTRL_SELECTED, 4), 0xFF3B68D4u);
    EXPECT_EQ(Color(UIS_DLG_WINDOW, 0, 3), 0xFFE0E8FFu);
    EXPECT_EQ(Color(UIS_TREE, CTRL_SELECTED, 3), 0xFF63B3FFu);
    // A name nobody registered changes the name, not the entries.
    Style(UI_SELECT, L"Nonesuch");
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(Style(UI_GET_NAME))), L"Nonesuch");
    // Still the Light Blue value: an unknown name leaves the entries of the set selected before
    // it. In the dark series the same query gave 0xFF202020.
    EXPECT_EQ(Color(UIS_MENU_BAR, CTRL_SELECTED, 3), 0xFF63B3FFu);
}

TEST_F(StyleTest, TheStatedEntriesOfTheDarkSeriesStandAsTheyWere)
{
    // Flattens an entry into fourteen numbers, so one comparison covers it and a failure prints
    // the whole row. Margins are signed and are cast, so a margin of -4 is written uint32_t(-4) in
    // the expected lists. The order here must match those lists: three style numbers, three
    // colours, the gradient, two colours, four margins, the flags.
    auto words = [](const UISDATA* e) {
        return std::vector<uint32_t> { e->fill, e->outline, e->trim, e->text, e->line, e->outlineColor, e->gradient,
            e->color1, e->color2, uint32_t(e->margin[0]), uint32_t(e->margin[1]), uint32_t(e->margin[2]),
            uint32_t(e->margin[3]), e->flags };
    };
    CUIStyleMgr& m = Mgr();
    EXPECT_EQ(words(m.GetUISData(UIS_DLG_WINDOW, 0)), (std::vector<uint32_t> { 1, 3, 3, 0xFFFFFFFF, 0xFF404040,
        0xFFE0E0E0, 0, 0xF0404040, 0xF0010101, 0, 0, 0, 0, 8 }));
    EXPECT_EQ(m.GetUISWinData(UIS_DLG_WINDOW)->color3, 0xFF404040u);
    EXPECT_EQ(m.GetUISWinData(UIS_DLG_WINDOW)->color4, 0xFF202020u);
    EXPECT_EQ(words(m.GetUISData(UIS_MENU, 0)), (std::vector<uint32_t> { 0, 0, 0, 0xFFFFFFFF, 0xFFE0E0E0, 0xFFE0E0E0,
        0, 0xFF202020, 0xFF707070, uint32_t(-4), 2, uint32_t(-4), 2, 0 }));
    EXPECT_EQ(words(m.GetUISData(UIS_TREE, CTRL_SELECTED)), (std::vector<uint32_t> { 9, 7, 4, 0xFFC5DCFF, 0xFFE0E0E0,
        0xFFA8C0FF, 0, 0xFF000000, 0xFF000000, 4, 2, 4, uint32_t(-1), 0 }));
    EXPECT_EQ(words(m.GetUISData(UIS_PUSH_BUTTON, CTRL_SELECTED)), (std::vector<uint32_t> { 1, 3, 1, 0xFFC5DCFF,
        0xFFFFFFFF, 0xFFE0E0E0, 0, 0xFF606060, 0xFF202020, 4, 4, 4, 4, 1 }));
    EXPECT_EQ(words(m.GetUISData(UIS_EDIT, 0)), (std::vector<uint32_t> { 1, 0, 5, 0xFF000000, 0xFFFFFFFF, 0xFFA0A0A0,
        0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(words(m.GetUISData(UIS_SCROLL_BAR, CTRL_BACKGROUND)), (std::vector<uint32_t> { 1, 0, 1, 0xFF000000,
        0xFFFFFFFF, 0xFFFFFFFF, 2, 0xFFC0C0C0, 0xFF707070, 2, 2, 2, 2, 2 }));
    EXPECT_EQ(words(m.GetUISData(UIS_SCROLL_BAR, 0)), (std::vector<uint32_t> { 1, 2, 0, 0xFF000000, 0xFFE0E0E0,
        0xFFE0E0E0, 0, 0xFFE2E9FF, 0xFF97B5CD, 0, 0, 0, 0, 0 }));
    Style(UI_SELECT, L"Light Blue");
    EXPECT_EQ(m.GetUISWinData(UIS_DOC_WINDOW)->d.flags, 16u);
    EXPECT_EQ(m.GetUISWinData(UIS_DOC_WINDOW)->color3, 0xFFFFFFFFu);
    EXPECT_EQ(m.GetUISWinData(UIS_DOC_WINDOW)->color4, 0xFFE2EEFFu);
}

TEST_F(StyleTest, TextOnAPlainContainersPageIsLegibleInEverySet)
{
    // A plain container fills its page with the label background's outline colour; styled labels
    // and check boxes write on it in the label entries' text colours, first-generation controls
    // in black. 3:1 is the least contrast at which such text still reads.
    for (const std::string set : { "Default", "Dark Gradients", "Light Blue" }) {
        SCOPED_TRACE(set);
        // The names are plain ASCII, so widening them character by character is enough. The
        // temporary string lives until the end of this statement, which covers the call.
        Style(UI_SELECT, std::wstring(set.begin(), set.end()).c_str());
        const uint32_t page = Color(UIS_LABEL, CTRL_BACKGROUND, 2);
        // CTRL_BACKGROUND serves as the last state of the loop and is included, so the background
        // entry's own text colour is tested against the page too.
        for (uint32_t state = 0; state <= CTRL_BACKGROUND; ++state) {
            const uint32_t text = Color(UIS_LABEL, state, 0);
            EXPECT_GE(TextContrast::Ratio(page, text), TextContrast::MIN_TEXT_CONTRAST)
                << std::hex << page << " " << text << " in state " << state;
        }
        // Controls that take no colour from the style draw in black, so the page must also be
        // light enough for that.
        EXPECT_GE(TextContrast::Ratio(page, 0xFF000000), TextContrast::MIN_TEXT_CONTRAST) << std::hex << page;
    }
}

TEST_F(StyleTest, TheSafeInsetKeepsTheRectanglesSize)
{
    RECT area { 0, 0, 400, 300 };
    // The expected results keep 6 pixels free at the left and right and 3 at the top and bottom.
    // In a 400 x 300 area that leaves x from 6 to 394 and y from 3 to 297. The second case ends at
    // 450, so it moves left by 56 to 294..394 and stays 100 wide. The last is 510 wide with room
    // for 388, so its width is cut while its height of 30 is kept.
    struct { RECT in, out; } cases[] = {
        { { 0, 50, 100, 80 }, { 6, 50, 106, 80 } },         // pushed in from the left
        { { 350, 50, 450, 80 }, { 294, 50, 394, 80 } },     // pushed in from the right
        { { 50, 290, 150, 320 }, { 50, 267, 150, 297 } },   // and from the bottom
        { { -10, -10, 500, 20 }, { 6, 3, 394, 33 } },       // wider than the area: cut
    };
    for (auto& c : cases) {
        // The message moves the rectangle in place through the pointer, so it works on a copy.
        RECT r = c.in;
        MSGS_UIRectLoc loc { nullptr, &r, &area };
        Style(UI_SAFE_INSET_LOC, &loc);
        EXPECT_EQ((std::vector<int32_t> { r.left, r.top, r.right, r.bottom }),
            (std::vector<int32_t> { c.out.left, c.out.top, c.out.right, c.out.bottom }));
    }
}

TEST_F(StyleTest, IconsComeFromTheResourcesAndAnUnknownNumberGivesNone)
{
    EXPECT_EQ(Style(UI_GET_ICON, MsgParam(7)), 0);
    const MRESULT up = Style(UI_GET_ICON, MsgParam(1));
    // Icon number 1 maps to resource 78. This is asserted first because at() in the next check
    // throws when the entry is missing.
    ASSERT_TRUE(rsc.images.count(78));
    EXPECT_EQ(up, reinterpret_cast<MRESULT>(rsc.images.at(78)));
    Style(UI_SELECT, L"Light Blue");
    Style(UI_GET_ICON, MsgParam(6));
    EXPECT_TRUE(rsc.images.count(67));  // the second menu background
    EXPECT_EQ(Style(UI_TITLE_BAR_HEIGHT), 28);
}

TEST_F(StyleTest, AHorizontalScrollBarLaysOutItsButtonsTrackAndThumb)
{
    // Edges are inclusive here: 0..99 is 100 pixels long and 0..15 is 16 high. The position passed
    // to CalcScrollBarParts is a fraction from 0.0 to 1.0, not a scroll value.
    RECT bar { 0, 0, 99, 15 };
    UISBPARTS p;
    Mgr().CalcScrollBarParts(&bar, 0.0, p);
    EXPECT_FALSE(p.vertical);
    auto v = [](const RECT& r) { return std::vector<int32_t> { r.left, r.top, r.right, r.bottom }; };
    // A margin of 2 leaves a button 12 pixels square, 2..13. The thumb starts after a gap of 2 at
    // 16 and is inset by 2 more across the bar, 4..11.
    EXPECT_EQ(v(p.first), (std::vector<int32_t> { 2, 2, 13, 13 }));
    EXPECT_EQ(v(p.second), (std::vector<int32_t> { 86, 2, 97, 13 }));
    EXPECT_EQ(v(p.thumb), (std::vector<int32_t> { 16, 4, 23, 11 }));  // 8 pixels long
    // The paging part fills what lies between the thumb's end at 23 and the second button at 86,
    // at the buttons' full height.
    EXPECT_EQ(v(p.pageAfter), (std::vector<int32_t> { 24, 2, 85, 13 }));
    Mgr().CalcScrollBarParts(&bar, 1.0, p);
    // The thumb's left edge travels 60 pixels, from 16 to 76. Its right edge then stands at 83,
    // leaving pixels 84 and 85 free before the button.
    EXPECT_EQ(v(p.thumb), (std::vector<int32_t> { 76, 4, 83, 11 }));  // against the second button's gap
    // Vertical: the same with the axes swapped.
    RECT tall { 0, 0, 15, 99 };
    Mgr().CalcScrollBarParts(&tall, 0.0, p);
    EXPECT_TRUE(p.vertical);
    EXPECT_EQ(v(p.thumb), (std::vector<int32_t> { 4, 16, 11, 23 }));
}

TEST_F(StyleTest, TheScrollBarHitTestNamesThePartUnderThePointAndDragsTheValue)
{
    StyledControl sb({ 0, 0, 100, 16 });  // a control's rectangle leaves out right and bottom
    double value = 0;
    // Points against the layout of the test above, with the value at 0. The thumb covers 16..23,
    // so 18 hits it and 50 lies after it. x 100 and y 16 are just past the exclusive edges; x 0 is
    // within the control but in the 2 pixel margin, which belongs to no part.
    struct { int32_t x, y; MRESULT part; } cases[] = {
        { 5, 8, SB_FIRST_BUTTON }, { 90, 8, SB_SECOND_BUTTON }, { 18, 8, SB_THUMB },
        { 50, 8, SB_PAGE_AFTER }, { 100, 8, SB_OUTSIDE }, { 50, 16, SB_OUTSIDE }, { 0, 8, SB_OUTSIDE },
    };
    for (auto& c : cases) {
        MOUSEPKT pkt { MOUSE_LEFT_DOWN, c.x, c.y, 0, nullptr, nullptr, 0, 0, 0 };
        MSGS_UIScrollBarHitTest hit { &sb, &pkt, &value, 100.0, 0 };
        EXPECT_EQ(Style(UI_SCROLL_BAR_HIT_TEST, &hit), c.part) << c.x << "," << c.y;
    }
    // Half of the range of 100 puts the thumb at 46..53, so a press at 20, which is past the first
    // button, falls in the paging part before it.
    value = 50;
    MOUSEPKT before { MOUSE_LEFT_DOWN, 20, 8, 0, nullptr, nullptr, 0, 0, 0 };
    MSGS_UIScrollBarHitTest hit { &sb, &before, &value, 100.0, 0 };
    EXPECT_EQ(Style(UI_SCROLL_BAR_HIT_TEST, &hit), SB_PAGE_BEFORE);
    // Dragging: the thumb's centre runs from 20 to 79; the value follows, clamped.
    for (auto [x, expect] : { std::pair { 20, 0.0 }, std::pair { 79, 100.0 }, std::pair { 500, 100.0 }, std::pair { -9, 0.0 } }) {
        MOUSEPKT drag { MOUSE_LEFT_DRAG, x, 8, 0, nullptr, nullptr, 0, 0, 0 };
        // The final 1 says that a drag is under way: the answer is then the thumb wherever the
        // pointer is, and the value is written back through the pointer. x 500 and x -9 lie
        // outside the bar and give the two ends of the range.
        MSGS_UIScrollBarHitTest d { &sb, &drag, &value, 100.0, 1 };
        EXPECT_EQ(Style(UI_SCROLL_BAR_HIT_TEST, &d), SB_THUMB);
        EXPECT_DOUBLE_EQ(value, expect) << x;
    }
}

TEST_F(StyleTest, AScrollBarPaintsItsThumbAndArrowsWhereTheLayoutPutsThem)
{
    StyledControl sb({ 0, 0, 100, 16 });  // a control's rectangle leaves out right and bottom
    MSGS_UIScrollBar paint { &sb, CTRL_SELECTED, SB_THUMB, 0.0 };
    Style(UI_SCROLL_BAR, &paint);
    auto fills = sb.draw.Of(DRAW_GRADIENT_RECT);
    // The order counts as well as the number: the track is filled first and the thumb second, or
    // the track would cover it.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].rect.right, 99);  // the track over the whole bar
    EXPECT_EQ(fills[0].color, 0xFFC0C0C0u);
    EXPECT_EQ((std::vector<int32_t> { fills[1].rect.left, fills[1].rect.top, fills[1].rect.right, fills[1].rect.bottom }),
        (std::vector<int32_t> { 16, 4, 23, 11 }));
    EXPECT_EQ(fills[1].color, 0xFFE2E9FFu);
    // Each arrow is centred in its button's rectangle: the first ends at 13 and the second starts
    // at 86, as in the layout.
    auto arrows = sb.draw.Of(DRAW_CENTER_IN);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].rect.right, 13);
    EXPECT_EQ(arrows[1].rect.left, 86);
    auto lines = sb.draw.Of(DRAW_D_LINE_P);
    ASSERT_EQ(lines.size(), 2u);
    // The separating lines run along the buttons' inner edges, those that face the track, at x 13
    // and x 86.
    EXPECT_EQ((std::vector<int32_t> { lines[0].x, lines[0].y, lines[0].y1 }), (std::vector<int32_t> { 13, 4, 12 }));
    EXPECT_EQ(lines[1].x, 86);
}

TEST_F(StyleTest, TreeRowsIndentByLevelAndTheExpanderZoneFollows)
{
    StyledControl tree({ 0, 0, 299, 19 });
    MSGS_UISetup setup { &tree, UIS_TREE };
    // The set-up makes this control the current painting target and returns the x where content
    // starts. The offsets below are counted from that 8.
    EXPECT_EQ(Style(UI_SETUP_STYLE, &setup), 8);
    MSGS_UITreeItem leaf { nullptr, CTRL_NORMAL, 2, 0, 0, L"leaf" };
    Style(UI_TREE_ITEM, &leaf);
    auto texts = tree.draw.Of(DRAW_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 8 + 70);
    EXPECT_EQ(tree.draw.Of(DRAW_COPY).size(), 0u);

    // A second control gives the node an empty recording, so the leaf's text is not counted with
    // it.
    StyledControl tree2({ 0, 0, 299, 19 });
    MSGS_UISetup setup2 { &tree2, UIS_TREE };
    Style(UI_SETUP_STYLE, &setup2);
    MSGS_UITreeItem node { nullptr, CTRL_NORMAL, 2, 1, 0, L"node" };
    Style(UI_TREE_ITEM, &node);
    auto copies = tree2.draw.Of(DRAW_COPY);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].x, 8 + 48);
    EXPECT_EQ(tree2.draw.Of(DRAW_TEXT)[0].x, 8 + 48 + 16 + 8);  // after the expander

    RECT row { 0, 0, 299, 19 };
    // The expander zone of a level 2 row is 16 pixels wide, from 50 to 65 with both ends included.
    // The answer is 6 there and 1 on the rest of the row.
    for (auto [x, part] : { std::pair { 49, 1 }, std::pair { 50, 6 }, std::pair { 65, 6 }, std::pair { 66, 1 } }) {
        MSGS_UITreeHitTest hit { &row, 2, 1, x };
        EXPECT_EQ(Style(UI_TREE_ITEM_HIT_TEST, &hit), part) << x;
    }
    // x 55 is inside the zone tested above, but a row without children has nothing to expand and
    // answers as plain row.
    MSGS_UITreeHitTest noChildren { &row, 2, 0, 55 };
    EXPECT_EQ(Style(UI_TREE_ITEM_HIT_TEST, &noChildren), 1);
}

TEST_F(StyleTest, AnItemWithoutARectangleHighlightsOnlyItsOwnElements)
{
    StyledControl bar({ 0, 0, 299, 19 });
    MSGS_UISetup setup { &bar, UIS_MENU_BAR };
    Style(UI_SETUP_STYLE, &setup);
    MSGS_UIItemStart start { UIS_MENU_BAR, 0, nullptr };
    EXPECT_EQ(Style(UI_ITEM_START, &start), 8);
    MSGS_UIText text { CTRL_SELECTED, L"File", UI_ALIGN_LEFT };
    // The recorder measures 7 pixels a character, so "File" takes 28, and 10 follow as spacing.
    // The returned x of 46 is where the next element would start.
    EXPECT_EQ(Style(UI_TEXT, &text), 8 + 28 + 10);
    EXPECT_TRUE(bar.draw.Of(DRAW_TEXT).empty());  // waits for the background
    Style(UI_ITEM_END, MsgParam(CTRL_SELECTED));
    auto fills = bar.draw.Of(DRAW_GRADIENT_RECT);
    ASSERT_EQ(fills.size(), 1u);
    // The highlight takes half of the spacing on each side: the text spans 8 to 36 and the fill 3
    // to 41.
    EXPECT_EQ(fills[0].rect.left, 8 - 5);
    EXPECT_EQ(fills[0].rect.right, 8 + 28 + 10 - 5);
    auto texts = bar.draw.Of(DRAW_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 8);
    EXPECT_EQ(bar.draw.ops.back().msg, unsigned(DRAW_TEXT));  // drawn after the fill
}

TEST_F(StyleTest, AnItemKeepsAtMostTenDeferredElements)
{
    // The row is far wider than fourteen short texts need, so what limits the count is
    // MAX_DEFERRED and not the room.
    StyledControl list({ 0, 0, 2999, 19 });
    MSGS_UISetup setup { &list, UIS_MENU };
    Style(UI_SETUP_STYLE, &setup);
    RECT row { 0, 0, 2999, 19 };
    MSGS_UIItemStart start { UIS_MENU, 0, &row };
    Style(UI_ITEM_START, &start);
    for (int i = 0; i < 14; ++i) {
        MSGS_UIText text { CTRL_NORMAL, L"x", UI_ALIGN_LEFT };
        Style(UI_TEXT, &text);
    }
    Style(UI_ITEM_END, MsgParam(CTRL_NORMAL));
    EXPECT_EQ(list.draw.Of(DRAW_TEXT).size(), CUIStyleMgr::MAX_DEFERRED);
}

TEST_F(StyleTest, TheTitleBarHitTestFindsItsBandAndTheFirstIcon)
{
    RECT frame { 0, 0, 199, 99 };
    // The flags say which icons the title bar has, and the first one present takes the rightmost
    // place. At x 185 flag 1 gives code 3; flags 6, which is 2 and 4 together, give 4 for the
    // lower bit; flag 4 alone gives 5. With no icon the same point is plain title bar, code 2, and
    // y 50 is below the bar, code 1.
    struct { int32_t x, y; uint32_t flags; MRESULT code; } cases[] = {
        { 50, 50, 7, 1 }, { 50, 10, 7, 2 }, { 185, 10, 1, 3 }, { 185, 10, 6, 4 }, { 185, 10, 4, 5 }, { 50, 10, 1, 2 }, { 185, 10, 0, 2 },
    };
    for (auto& c : cases) {
        MOUSEPKT pkt { MOUSE_LEFT_DOWN, c.x, c.y, 0, nullptr, nullptr, 0, 0, 0 };
        MSGS_UIWinHitTest hit { nullptr, nullptr, &frame, &pkt, c.flags };
        EXPECT_EQ(Style(UI_WIN_HIT_TEST, &hit), c.code);
    }
}

// A container whose children paint through the style manager while it repaints them.
class Container : public StyledControl {
public:
    Container(RECT rect, IMObject* style) : StyledControl(rect), child({ 5, 5, 20, 20 }), style(style) {}
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // Sent by the style manager during UI_DRAW_CHILDREN. The child's set-up replaces the
        // manager's current target and group in the middle of the caller's painting, which is the
        // situation under test.
        if (msg == DBOBJECT_SEND_IMMEDIATE) {
            MSGS_UISetup setup { &child, UIS_PUSH_BUTTON };
            style->Msg(UI_SETUP_STYLE, &setup);
            style->Msg(UI_FILL, MsgParam(CTRL_NORMAL));
            return 0;
        }
        return StyledControl::Msg(msg, param);
    }
    StyledControl child;
    // Not owned: no reference is taken, so the style manager must outlive the container.
    IMObject* style;
};

TEST_F(StyleTest, RepaintingChildrenGivesThePaintingContextBackToItsCaller)
{
    Container box({ 0, 0, 199, 99 }, style);
    MSGS_UISetup setup { &box, UIS_SCROLL_BAR };
    Style(UI_SETUP_STYLE, &setup);
    RECT area = box.rect;
    MSGS_UICtlRect children { &box, &area };
    Style(UI_DRAW_CHILDREN, &children);
    // Read before the caller fills again, so the one fill found here is the child's own.
    EXPECT_EQ(box.child.draw.Of(DRAW_GRADIENT_RECT).size(), 1u);  // the child painted
    // No new set-up comes before this fill. Without the saved context it would land in the child's
    // recording, in the push button group.
    Style(UI_FILL, MsgParam(CTRL_BACKGROUND));
    auto fills = box.draw.Of(DRAW_GRADIENT_RECT);
    ASSERT_EQ(fills.size(), 1u);  // the caller's fill reached the caller's context
    EXPECT_EQ(fills[0].rect.right, 199);
    EXPECT_EQ(fills[0].color, 0xFFC0C0C0u);  // with the caller's group
}

} // namespace

namespace {

TEST_F(StyleTest, AListRowPlacesItsIconOrSelectionMarkThenItsText)
{
    IImage* icon = MakeImage(12, 10);
    // Text positions add up from the left: 8 from the set-up, 8 of row margin, then what stands
    // before the text. An icon 12 wide with a gap of 8 puts the text at 36, the mark at 40, and a
    // bare row at 16.
    struct { IMObject* image; uint8_t selected; int32_t textX; size_t copies; } cases[] = {
        { icon, 0, 8 + 8 + 12 + 8, 1 },   // the icon, then the text
        { nullptr, 1, 8 + 8 + 24, 1 },    // the selection mark takes 24
        { nullptr, 0, 8 + 8, 0 },         // nothing before the text
    };
    for (auto& c : cases) {
        StyledControl list({ 0, 0, 199, 19 });
        MSGS_UISetup setup { &list, UIS_TREE };
        Style(UI_SETUP_STYLE, &setup);
        MSGS_UIListItem row { nullptr, CTRL_NORMAL, 1, c.image, c.selected, L"row" };
        Style(UI_LIST_ITEM, &row);
        auto texts = list.draw.Of(DRAW_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, c.textX);
        EXPECT_EQ(list.draw.Of(DRAW_COPY).size(), c.copies);
    }
    icon->Release();
}

} // namespace

namespace {

TEST_F(StyleTest, AGroupBoxCutsItsFrameBehindTheCaption)
{
    StyledControl box({ 10, 20, 209, 119 });
    MSGS_UIGroupBox group { &box, L"Files" };  // 35 x 12 with the recorder's measure
    Style(UI_GROUP_BOX, &group);
    auto saves = box.draw.Of(DRAW_SAVE_RECT);
    // The background behind the caption is saved before the frame is drawn and put back over it.
    // That cuts the line without needing to know the colour of the page.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ((std::vector<int32_t> { saves[0].rect.left, saves[0].rect.top, saves[0].rect.right, saves[0].rect.bottom }),
        (std::vector<int32_t> { 16, 20, 59, 37 }));
    // The caption box comes back after the frame; the caption is drawn last.
    std::vector<unsigned int> order;
    for (const auto& op : box.draw.ops)
        if (op.msg == DRAW_DR_RECT || op.msg == DRAW_RESTORE_RECT || op.msg == DRAW_TEXT)
            order.push_back(op.msg);
    // Guards the iterator arithmetic below, which would start before the beginning of a shorter
    // list.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ((std::vector<unsigned int>(order.end() - 3, order.end())),
        (std::vector<unsigned int> { DRAW_DR_RECT, DRAW_RESTORE_RECT, DRAW_TEXT }));
    auto frame = box.draw.Of(DRAW_DR_RECT);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ((std::vector<int32_t> { frame[0].rect.left, frame[0].rect.top, frame[0].rect.right, frame[0].rect.bottom, frame[0].x }),
        (std::vector<int32_t> { 10, 28, 209, 119, 8 }));  // its top through the caption's middle
    auto texts = box.draw.Of(DRAW_TEXT);
    EXPECT_EQ(texts[0].x, 19);
    EXPECT_EQ(texts[0].y, 33);
    // In every set the frame shows on the page colour of a plain container.
    for (const wchar_t* set : { L"Dark Gradients", L"Light Blue" }) {
        Style(UI_SELECT, set);
        // The recording grows with each paint, so it is emptied to leave one set's operations to
        // count.
        box.draw.ops.clear();
        Style(UI_GROUP_BOX, &group);
        auto lines = box.draw.Of(DRAW_L_COLOR);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].color, Color(UIS_LABEL, CTRL_BACKGROUND, 2)) << set;
    }
}

} // namespace
