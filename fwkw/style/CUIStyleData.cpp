// The built-in style series. Each series is made from a handful of base colours, so that every
// entry of one set belongs to the same palette; the entries whose values were fixed by earlier
// releases (the window, menu, tree, push-button, edit and scroll-bar entries of the dark series
// and the window, selection and document colours of the light one) come out exactly as they were.
// Colours are values 0xAARRGGBB: the light series is built on pale and deep blues, the dark one
// on greys with pale blue for hovered text and selections.

#include "fwkw/style/CUIStyleData.h"

namespace {

// The colours a series is made of.
struct Base {
    uint32_t text;          // text on windows and bars
    uint32_t selText;       // text of hovered and selected items
    uint32_t line;          // separator lines
    uint32_t outline;       // outlines of items and windows
    uint32_t accent;        // outline of a selected row
    uint32_t win1, win2;    // window gradient
    uint32_t winDark;       // the window's line colour
    uint32_t doc1, doc2;    // a document window's extra colours
    uint32_t sel1, sel2;    // selection gradient
    uint32_t selRow1, selRow2; // fill of a selected tree row
    uint32_t selRowOutline;    // its outline kind (7 fills the row inside a rounded frame)
    uint32_t barSelLine, barSelOutline; // colours of a menu-bar selection
    uint32_t bar1, bar2;    // menu bar and toolbar gradient
    uint32_t btn1, btn2;    // push-button gradient
    uint32_t btnText, btnHotText;
    uint32_t field, fieldText, fieldOutline;
    uint32_t track1, track2, thumb1, thumb2;
    uint32_t winOutline;    // outline kind of framed windows
    uint32_t barSelKind;    // outline kind of a menu-bar selection
    uint32_t docFlags;
    uint32_t page;          // a plain container's page: the series' label texts and the black
                            // text of first-generation controls must all read on it
};

// Channel-wise mix of two colours: t = 0 gives a, 256 gives b.
constexpr uint32_t Mix(uint32_t a, uint32_t b, uint32_t t)
{
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        out |= ((ca * (256 - t) + cb * t) / 256) << s;
    }
    return out;
}

constexpr uint32_t STYLE_BLACK = 0xFF000000, STYLE_WHITE = 0xFFFFFFFF;

constexpr Base DARK = {
    STYLE_WHITE, 0xFFC5DCFF, 0xFFE0E0E0, 0xFFE0E0E0, 0xFFA8C0FF,
    0xF0404040, 0xF0010101, 0xFF404040, 0xFF404040, 0xFF202020,
    0xFF202020, 0xFF707070, STYLE_BLACK, STYLE_BLACK, 7,
    STYLE_BLACK, STYLE_BLACK,
    0xFF505050, 0xFF202020,
    0xFF606060, 0xFF202020, STYLE_WHITE, 0xFFC5DCFF,
    STYLE_WHITE, STYLE_BLACK, 0xFFA0A0A0,
    0xFFC0C0C0, 0xFF707070, 0xFFE2E9FF, 0xFF97B5CD,
    3, 0, 0,
    0xFF686868,
};

constexpr uint32_t LIGHT_WIN1 = 0xFFE0E8FF, LIGHT_WIN2 = 0xFFBBCDE6;
constexpr uint32_t LIGHT_SEL1 = 0xFF63B3FF, LIGHT_SEL2 = 0xFF3B68D4;

constexpr Base LIGHT = {
    Mix(LIGHT_WIN2, STYLE_BLACK, 208), STYLE_WHITE, Mix(LIGHT_WIN2, STYLE_BLACK, 64), Mix(LIGHT_WIN2, STYLE_BLACK, 96), LIGHT_SEL2,
    LIGHT_WIN1, LIGHT_WIN2, Mix(LIGHT_WIN2, STYLE_BLACK, 96), STYLE_WHITE, 0xFFE2EEFF,
    LIGHT_SEL1, LIGHT_SEL2, LIGHT_SEL1, LIGHT_SEL2, 0,
    Mix(LIGHT_WIN2, STYLE_BLACK, 64), LIGHT_SEL2,
    Mix(LIGHT_WIN1, STYLE_WHITE, 128), LIGHT_WIN2,
    STYLE_WHITE, Mix(LIGHT_WIN2, STYLE_WHITE, 64), Mix(LIGHT_WIN2, STYLE_BLACK, 208), LIGHT_SEL2,
    STYLE_WHITE, STYLE_BLACK, Mix(LIGHT_WIN2, STYLE_BLACK, 64),
    Mix(LIGHT_WIN1, STYLE_WHITE, 128), LIGHT_WIN2, Mix(LIGHT_SEL1, STYLE_WHITE, 128), LIGHT_SEL1,
    4, 6, UIS_FLAG_MENU_BKGND2,
    Mix(LIGHT_WIN2, STYLE_BLACK, 96),
};

struct E {
    uint32_t fill, outline, trim, text, line, outlineColor, gradient, c1, c2;
    int32_t m0, m1, m2, m3;
    uint32_t flags;
    constexpr operator UISDATA() const
    {
        return { fill, outline, trim, 0, 0, text, line, outlineColor, gradient, c1, c2, { m0, m1, m2, m3 }, flags };
    }
};

void SetGroup(UISBLOCK& b, uint32_t group, UISDATA normal, UISDATA hover, UISDATA selected, UISDATA disabled, UISDATA background)
{
    UISDATA* g = &b.groups[group * 5];
    g[0] = normal;
    g[1] = hover;
    g[2] = selected;
    g[3] = disabled;
    g[4] = background;
}

UISWINDATA Win(UISDATA d, uint32_t c3, uint32_t c4)
{
    return { d, c3, c4 };
}

void Build(const Base& c, UISBLOCK& b)
{
    // Windows.
    b.windows[0] = Win(E { 1, c.winOutline, 3, c.text, c.winDark, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 8 }, c.doc1, c.doc2);
    b.windows[1] = Win(E { 7, 0, 0, c.text, c.winDark, c.outline, 0, STYLE_WHITE, STYLE_WHITE, 0, 0, 0, 0, 0 }, 0, 0);
    b.windows[2] = Win(E { 1, 2, 0, c.text, c.winDark, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 }, c.winDark, c.win2);
    b.windows[3] = Win(E { 7, 2, 0, c.fieldText, c.line, c.fieldOutline, 0, c.field, c.field, 0, 0, 0, 0, 0 }, 0, 0);
    b.windows[4] = Win(E { 1, 9, 5, c.text, c.winDark, c.outline, 0, c.bar1, c.bar2, 0, 0, 0, 0, 0 }, c.winDark, c.win2);
    b.windows[5] = Win(E { 1, c.winOutline, 3, c.text, c.winDark, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, c.docFlags }, c.doc1, c.doc2);

    const E barItem { 0, 0, 0, c.text, c.line, c.outline, 0, c.bar1, c.bar2, 0, 0, 0, 1, 0 };
    const E barSel { 9, c.barSelKind, 4, c.selText, c.barSelLine, c.barSelOutline, 0, c.sel1, c.sel2, 0, 0, 0, 1, 0 };
    SetGroup(b, UIS_MENU_BAR, barItem, barSel, barSel, barItem, E { 1, 0, 0, c.text, c.line, c.outline, 0, c.bar1, c.bar2, 0, 0, 0, 0, 0 });

    const E menuItem { 0, 0, 0, c.text, c.line, c.line, 0, c.sel1, c.sel2, -4, 2, -4, 2, 0 };
    const E menuSel { 9, 0, 4, c.selText, c.line, c.line, 0, c.sel1, c.sel2, -4, 2, -4, 2, 0 };
    SetGroup(b, UIS_MENU, menuItem, menuSel, menuSel, menuItem, E { 1, 2, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E label { 0, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 };
    const E labelSel { 0, 0, 0, c.selText, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 };
    // The background's outline colour is the page colour of plain containers.
    SetGroup(b, UIS_LABEL, label, labelSel, labelSel, label, E { 8, 0, 0, c.text, c.line, c.page, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E tree { 0, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 4, 2, 4, -1, 0 };
    const E treeSel { 9, c.selRowOutline, 4, c.selText, c.line, c.accent, 0, c.selRow1, c.selRow2, 4, 2, 4, -1, 0 };
    SetGroup(b, UIS_TREE, tree, treeSel, treeSel, tree, E { 8, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E pbtn { 1, 3, 1, c.btnText, c.btnText, c.outline, 0, c.btn1, c.btn2, 4, 4, 4, 4, 0 };
    E pbtnOver = pbtn, pbtnSel = pbtn, pbtnOff = pbtn;
    pbtnOver.text = pbtnSel.text = c.btnHotText;
    pbtnSel.flags = UIS_FLAG_PRESSED;
    pbtnOff.text = Mix(c.btnText, c.btn2, 144);
    SetGroup(b, UIS_PUSH_BUTTON, pbtn, pbtnOver, pbtnSel, pbtnOff, E { 8, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E edit { 1, 0, 5, c.fieldText, STYLE_WHITE, c.fieldOutline, 0, c.field, c.field, 0, 0, 0, 0, 0 };
    E editSel = edit;
    editSel.outline = 9;
    editSel.outlineColor = c.accent;
    E editOff = edit;
    editOff.text = Mix(c.fieldText, c.field, 160);
    SetGroup(b, UIS_EDIT, edit, editSel, editSel, editOff, E { 8, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E icon { 0, 0, 0, c.text, c.line, c.outline, 0, c.sel1, c.sel2, 2, 2, 2, 2, 0 };
    const E iconOver { 9, 9, 4, c.selText, c.line, c.accent, 0, Mix(c.sel1, c.win1, 128), Mix(c.sel2, c.win2, 128), 2, 2, 2, 2, 0 };
    const E iconSel { 9, 9, 4, c.selText, c.line, c.accent, 0, c.sel1, c.sel2, 2, 2, 2, 2, 0 };
    SetGroup(b, UIS_ICON, icon, iconOver, iconSel, icon, E { 8, 0, 0, c.text, c.line, c.outline, 0, c.win1, c.win2, 0, 0, 0, 0, 0 });

    const E grid { 7, 2, 0, c.fieldText, c.line, c.fieldOutline, 0, c.field, c.field, 0, 0, 0, 0, 0 };
    SetGroup(b, UIS_DATA_GRID, grid, grid, grid, grid, grid);

    const E thumb { 1, 2, 0, STYLE_BLACK, c.line, c.line, 0, c.thumb1, c.thumb2, 0, 0, 0, 0, 0 };
    SetGroup(b, UIS_SCROLL_BAR, thumb, thumb, thumb, thumb, E { 1, 0, 1, STYLE_BLACK, STYLE_WHITE, STYLE_WHITE, 2, c.track1, c.track2, 2, 2, 2, 2, 2 });

    const E vbar { 1, 2, 0, c.text, c.line, c.outline, 1, c.bar1, c.bar2, 0, 0, 0, 0, 0 };
    SetGroup(b, UIS_V_TOOLBAR, vbar, vbar, vbar, vbar, vbar);
    const E hbar { 1, 2, 0, c.text, c.line, c.outline, 0, c.bar1, c.bar2, 0, 0, 0, 0, 0 };
    SetGroup(b, UIS_H_TOOLBAR, hbar, hbar, hbar, hbar, hbar);
}

} // namespace

void BuildStyleSeries(int series, UISBLOCK& block)
{
    block = {};
    Build(series == 2 ? LIGHT : DARK, block);
}
