#pragma once
// Interface 0x3e: the user-interface style manager (gp slot 49). It keeps named style sets (a
// block of style entries for eleven control groups in four states plus a background, and for
// six kinds of window frame), paints window frames and title bars with the selected set, and
// paints styled controls through a short sequence of painting messages into the control's
// drawing context.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"  // RECT

#include <cstdint>

struct MOUSEPKT;

// Control groups (index of the entry tables) and window groups.
enum UIS_GROUP : uint32_t {
    UIS_MENU_BAR = 0,
    UIS_MENU = 1,
    UIS_LABEL = 2,
    UIS_TREE = 3,
    UIS_PUSH_BUTTON = 4,
    UIS_EDIT = 5,
    UIS_ICON = 6,
    UIS_DATA_GRID = 7,
    UIS_SCROLL_BAR = 8,
    UIS_V_TOOLBAR = 9,
    UIS_H_TOOLBAR = 10,
    UIS_DLG_WINDOW = 11,
    UIS_DLG_WINDOW_NF = 12,
    UIS_SELECTOR_WINDOW = 13,
    UIS_CBLIST_WINDOW = 14,
    UIS_MINI_WINDOW = 15,
    UIS_DOC_WINDOW = 16,
};
constexpr uint32_t UIS_CONTROL_GROUPS = 11;
constexpr uint32_t UIS_WINDOW_GROUPS = 6;

// Drawing states; index 4 of a group's entries is its background.
enum CTRLSTATE : uint32_t { CTRL_NORMAL = 0, CTRL_HOVER = 1, CTRL_SELECTED = 2, CTRL_DISABLED = 3, CTRL_BACKGROUND = 4 };

// One style entry (16 words). Its colours are stored as they show on screen, 0xAARRGGBB, the
// form every drawing colour of this framework takes, not in the drawing engine's pixel byte
// order, which has red and blue the other way round: the scroll bar's pale-blue thumb is
// 0xFFE2E9FF here and would read 0xFFFFE9E2 in that order. So a set reads as what the user
// sees, and its colours go to the drawing context unchanged.
struct UISDATA {
    uint32_t fill;       // 0 none, 1/2 gradient c1->c2 / c2->c1, 7 solid c1, 8 saved background, 9/10 as 1/2 inside the margins, 11 clear alpha
    uint32_t outline;    // 0-9
    uint32_t trim;       // 0, 1, 3, 4, 5
    uint32_t frame;      // frame kind for outline 5
    uint32_t reserved;
    uint32_t text;       // 0xAARRGGBB
    uint32_t line;
    uint32_t outlineColor;
    uint32_t gradient;   // GFTYPE
    uint32_t color1;
    uint32_t color2;
    int32_t margin[4];   // left, top, right, bottom
    uint32_t flags;      // UIS_FLAG_*
};

// A window-frame entry: a style entry and two more colours.
struct UISWINDATA {
    UISDATA d;
    uint32_t color3;
    uint32_t color4;
};

constexpr uint32_t UIS_FLAG_PRESSED = 1;      // the inner rectangle gets the reversed gradient and the trim
constexpr uint32_t UIS_FLAG_SQUARE_BOX = 4;   // group boxes are square
constexpr uint32_t UIS_FLAG_MENU_BKGND2 = 16; // window entry: the second pop-up menu background

// A style block: the six window entries (groups 11-16), then for groups 0-10 the entries of
// states 0-3 and the background. 3,952 bytes in its stored form.
constexpr uint32_t UIS_GROUP_ENTRIES = UIS_CONTROL_GROUPS * 5;
struct UISBLOCK {
    UISWINDATA windows[UIS_WINDOW_GROUPS];
    UISDATA groups[UIS_GROUP_ENTRIES];
};

constexpr unsigned int UI_GET_NAME = 0x3e01;            // -> the current set's name (wide text)
constexpr unsigned int UI_LOAD = 0x3e02;                // no effect
constexpr unsigned int UI_REGISTER = 0x3e03;            // MSGS_UIRegister* -> 1 or 0
constexpr unsigned int UI_SAVE = 0x3e04;                // no effect
constexpr unsigned int UI_UPDATE = 0x3e05;              // repaints the top-level windows
constexpr unsigned int UI_ENUM = 0x3e06;                // tree list control: lists the set names
constexpr unsigned int UI_SELECT = 0x3e07;              // wide name
constexpr unsigned int UI_WIN_START = 0x3e0a;           // MSGS_UIWin* -> 8
constexpr unsigned int UI_WIN_END = 0x3e0b;             // MSGS_UIWin*
constexpr unsigned int UI_WIN_TITLE = 0x3e0c;           // MSGS_UIWinTitle*
constexpr unsigned int UI_WIN_HIT_TEST = 0x3e0d;        // MSGS_UIWinHitTest* -> 1 outside the title, 2 title, 3-5 icons
constexpr unsigned int UI_SAFE_INSET = 0x3e0e;          // MSGS_UIRect*
constexpr unsigned int UI_SAFE_INSET_LOC = 0x3e0f;      // MSGS_UIRectLoc*
constexpr unsigned int UI_DRAW_CHILDREN = 0x3e10;       // MSGS_UICtlRect*
constexpr unsigned int UI_MINI_WIN_ICON_BAR_START = 0x3e17;  // MSGS_UICtlRect*
constexpr unsigned int UI_MINI_WIN_ICON_BAR_END = 0x3e18;    // MSGS_UICtlRect*
constexpr unsigned int UI_TITLE_BAR_HEIGHT = 0x3e1e;    // -> 28
constexpr unsigned int UI_COLOR = 0x3e1f;               // MSGS_UIColor* -> colour
constexpr unsigned int UI_GET_ICON = 0x3e20;            // number -> resource image or 0
constexpr unsigned int UI_GET_SESSION_ITEM = 0x3e21;    // -> the session's text height
constexpr unsigned int UI_SET_PAINT_PARAM = 0x3e22;     // text colour or 0
// Painting of styled controls.
constexpr unsigned int UI_SETUP_STYLE = 0x3e28;         // MSGS_UISetup* -> 8
constexpr unsigned int UI_ITEM_START = 0x3e29;          // MSGS_UIItemStart* -> the item's left edge
constexpr unsigned int UI_ITEM_END = 0x3e2a;            // state
constexpr unsigned int UI_SET_ITEM_PARAM = 0x3e2b;      // value
constexpr unsigned int UI_FILL = 0x3e3c;                // state 0-4
constexpr unsigned int UI_TRIM = 0x3e3d;                // state
constexpr unsigned int UI_OUTLINE = 0x3e3e;             // state
constexpr unsigned int UI_TEXT = 0x3e3f;                // MSGS_UIText* -> the text end
constexpr unsigned int UI_ICON = 0x3e40;                // MSGS_UIIcon* -> its right end
constexpr unsigned int UI_MARK_SELECTED = 0x3e41;       // state -> its right end
constexpr unsigned int UI_LINE = 0x3e42;                // MSGS_UILine*
constexpr unsigned int UI_GROUP_BOX = 0x3e50;           // MSGS_UIGroupBox*
constexpr unsigned int UI_TREE_ITEM = 0x3e51;           // MSGS_UITreeItem*
constexpr unsigned int UI_TREE_ITEM_HIT_TEST = 0x3e52;  // MSGS_UITreeHitTest* -> 6 expander, else 1
constexpr unsigned int UI_LIST_ITEM = 0x3e53;           // MSGS_UIListItem*
constexpr unsigned int UI_SCROLL_BAR = 0x3e54;          // MSGS_UIScrollBar*
constexpr unsigned int UI_SCROLL_BAR_HIT_TEST = 0x3e55; // MSGS_UIScrollBarHitTest* -> part or 99

// Text and icon alignment of UI_TEXT and UI_ICON.
enum UIALIGN : uint32_t { UI_ALIGN_LEFT = 0, UI_ALIGN_CENTER = 1, UI_ALIGN_RIGHT = 2, UI_ALIGN_WRAP = 3, UI_ALIGN_TIGHT = 4 };

// Parts of a scroll bar.
enum UISBPART : uint32_t { SB_NONE = 0, SB_FIRST_BUTTON = 1, SB_SECOND_BUTTON = 2, SB_THUMB = 3, SB_PAGE_BEFORE = 4, SB_PAGE_AFTER = 5, SB_OUTSIDE = 99 };

struct MSGS_UIRegister {
    const wchar_t* name;
    const UISBLOCK* block;  // copied
};
struct MSGS_UIWin {
    IMObject* control;
    const RECT* rect;
    uint32_t group;
};
struct MSGS_UIWinTitle {
    IMObject* control;
    const wchar_t* caption;
    uint32_t iconFlags;  // bit 0 close, bit 1 maximise, bit 2 minimise
};
struct MSGS_UIWinHitTest {
    IMObject* unused1;
    IMObject* unused2;
    const RECT* frame;
    const MOUSEPKT* pkt;
    uint32_t iconFlags;
};
struct MSGS_UIRect {
    IMObject* unused;
    RECT* rect;
};
struct MSGS_UIRectLoc {
    IMObject* unused;
    RECT* rect;
    const RECT* area;
};
struct MSGS_UICtlRect {
    IMObject* control;
    const RECT* rect;
};
struct MSGS_UIColor {
    uint32_t group;
    uint32_t state;
    uint32_t which;  // 0 text, 1 line, 2 outline, 3 colour 1, 4 colour 2
};
struct MSGS_UISetup {
    IMObject* control;
    uint32_t group;
};
struct MSGS_UIItemStart {
    uint32_t group;
    uint32_t unused;
    const RECT* rect;  // or null: the item spans the current rectangle
};
struct MSGS_UIText {
    uint32_t state;
    const wchar_t* text;
    uint32_t align;
};
struct MSGS_UIIcon {
    uint32_t state;
    IMObject* image;  // IImage or null
    uint32_t align;
};
struct MSGS_UILine {
    uint32_t state;
    uint32_t mode;  // 0 horizontal, 1 vertical, 2 bottom, 3 the side facing the parent's centre
};
struct MSGS_UIGroupBox {
    IMObject* control;
    const wchar_t* caption;
};
struct MSGS_UITreeItem {
    IMObject* unused;
    uint32_t state;
    uint32_t level;
    uint8_t hasChildren;
    uint8_t expanded;
    const wchar_t* text;
};
struct MSGS_UITreeHitTest {
    const RECT* rect;
    uint32_t level;
    uint8_t hasChildren;
    int32_t x;
};
struct MSGS_UIListItem {
    IMObject* unused;
    uint32_t state;
    uint8_t iconColumn;
    IMObject* image;
    uint8_t selected;
    const wchar_t* text;
};
struct MSGS_UIScrollBar {
    IMObject* control;
    uint32_t state;
    uint32_t pressedPart;
    double position;  // 0 to 1
};
struct MSGS_UIScrollBarHitTest {
    IMObject* control;
    const MOUSEPKT* pkt;
    double* value;
    double range;
    uint8_t dragging;
};

// The parts of a scroll bar laid out in a rectangle (CalcScrollBarParts). The rectangle given
// holds its right and bottom edges (the pixels drawn); UI_SCROLL_BAR and UI_SCROLL_BAR_HIT_TEST
// take the control's own rectangle, which leaves them out, and lay the parts out on
// {left, top, right - 1, bottom - 1}. That rectangle is shrunk by the scroll-bar background's
// margins to (l, t, r, b); for a horizontal bar (a vertical one swaps the axes) the buttons are
// squares at each end whose side s is the shorter side of (l, t, r, b), the thumb is b - t - 3
// pixels long and starts at l + s + 2 at position 0: a 100 x 16 control with margins 2 gets 12 x 12 buttons and its
// thumb at x = 16. All parts hold their right and bottom edges.
struct UISBPARTS {
    bool vertical;
    RECT bar;          // the control's rectangle shrunk by the background's margins
    RECT first, second, track, thumb, pageBefore, pageAfter;
    RECT firstSep, secondSep;  // separator lines (a one-pixel-wide or -high rectangle)
    int32_t lowest, highest;   // the thumb centre's drag limits
};

// Makes the style manager, stores it in gp slot 49 and returns it.
IMObject* MakeUIStyleMgr();
