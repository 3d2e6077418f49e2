#pragma once
// Interface 0x52: the property sheet (CPropSheetCtl, keyword PSHEET) and its pages. The sheet
// shows one page control at a time beside a tree of page titles, with a divider bar between
// them. Pages register a page record; the sheet owns every registered page from then on and
// releases each once, when the page is deleted or the sheet goes.

#include "fwkw/sdk/IControl.h"

#include <cstdint>

// Asked of the sheet.
constexpr unsigned int PS_PAGE_CTL_REGISTER = 0x5201;  // PSPAGEINFO*: appends the page's tree item
constexpr unsigned int PS_READY = 0x5202;              // -: first page shown (run by the first paint)
constexpr unsigned int PS_SWITCH_PAGE = 0x5203;        // PSPAGEINFO* or 0 -> 1, 0 for none
constexpr unsigned int PS_GET_MENU_WIDTH = 0x5207;     // -> the page tree's width
constexpr unsigned int PS_SET_MENU_WIDTH = 0x5208;     // width, limited as a divider drag
constexpr unsigned int PS_PAGE_DELETE = 0x5209;        // PSPAGEINFO*; also asked of the page
constexpr unsigned int PS_PAGE_ENUM_PAGES = 0x520b;    // uint32_t* index (advanced) -> PSPAGEINFO* or 0
constexpr unsigned int PS_SET_TOOLTIP = 0x5220;        // MSGS_PSSetTooltip*
// Asked of the page keeper (the dialog holding the sheet, or the application).
constexpr unsigned int PS_ASK_START_PAGE = 0x5204;       // sheet id -> title or 0
constexpr unsigned int PS_ASK_START_PAGE_DATA = 0x5205;  // sheet id -> PSPAGEINFO* or 0
constexpr unsigned int PS_PAGE_SHOWN = 0x5206;           // the shown page's title
// Notifications to the sheet's notification target.
constexpr unsigned int PS_PAGE_SWITCHED = 0x520a;      // PSPAGEINFO* of the page shown
constexpr unsigned int PS_PAGE_CLICKED = 0x521a;       // MSGS_PSPageClicked*
// Asked of a page.
constexpr unsigned int PS_PAGE_GET_INFO = 0x5214;      // -> its PSPAGEINFO*
constexpr unsigned int PS_PAGE_ACTIVATE = 0x5215;      // the sheet's drawing context
constexpr unsigned int PS_PAGE_DEACTIVATE = 0x5216;

constexpr MRESULT CTLTYPE_PROPSHEET = 0x30023;

// Option flags of the PSHEET line.
constexpr uint32_t PS_LEFT = 1;
constexpr uint32_t PS_TOP = 2;

// The page tree is never narrower than this, nor wider than half the sheet.
constexpr int32_t PS_MIN_MENU_WIDTH = 20;

// A page's record, owned by the page; further fields may follow in the page's own record.
struct PSPAGEINFO {
    IControl* page;
    uintptr_t subPage;       // non-zero: the tree item is indented one level
    const wchar_t* title;    // the tree item's text, and the key a page is found by
};

struct MSGS_PSSetTooltip {
    PSPAGEINFO* info;
    IStr* text;
};

struct MSGS_PSPageClicked {
    PSPAGEINFO* info;
    uint32_t event;
};

IControl* MakePropSheetCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int menuWidth, unsigned int flags);
// PSHEET,id,location,menu width,flags (keywords LEFT and TOP).
IControl* MakePropSheetCtl(wchar_t** cursor, IControl** parent);
