#pragma once
// Interface 0x69: the menu manager (gp slot 9). It holds the application's menus as numbered
// menu sets 1 to 63, each one menu file (*.mnu) parsed into a flat array of menu item records
// that ends with a terminator record (menu 0). The menu bar, the drop-downs, the pop-up menus and
// the platform window's menu model read the records; none of them owns or changes the text (the
// menu model only writes the commandId it gives an item).
//
// A menu file: the first line is the set number and a title; every further line is empty, a
// comment ("/..."), a separator (a menu number alone) or an item of six comma-separated fields:
// menu, link, item id, label (a TAB starts the accelerator text), icon, command (the rest of the
// line). A negative link opens sub-menu -link.

#include "fwkc/sdk/IMObject.h"

#include <cstddef>
#include <cstdint>

class IImage;

constexpr unsigned int MENU_LOAD_FILE = 0x6901;   // MSGS_MenuLoadFile* -> 1 complete, else 0
constexpr unsigned int MENU_LOAD_TEXT = 0x6902;   // wide text -> 1 complete, 0 bad set or a short line
constexpr unsigned int MENU_LOAD_MEM = 0x6903;    // encoded text bytes (NUL-ended) -> 0
constexpr unsigned int MENU_GET_ITEMS = 0x6904;   // set -> the set's first MENUITEM, or 0
constexpr unsigned int MENU_SET_FLAG = 0x6905;    // MSGS_MenuSetFlag* -> 0
constexpr unsigned int MENU_SET_GROUP = 0x6906;   // MSGS_MenuSetGroup* -> 0
constexpr unsigned int MENU_GET_GROUP = 0x6907;   // set -> the set's selected group
constexpr unsigned int MENU_CHK_HOT_KEY = 0x6908; // MSGS_MenuHotKey* -> 1 when a command was played
constexpr unsigned int MENU_TREE = 0x6909;        // MSGS_MenuTree* -> non-zero when a plain item was reported
constexpr unsigned int MENU_TREE_CB = 0x690a;     // to the tree's target: MSGS_MenuTreeCB*
constexpr unsigned int MENU_INS_ITEM = 0x690b;    // MSGS_MenuItemIns* -> the new sub-menu's number
constexpr unsigned int MENU_APND_ITEM = 0x690c;   // MSGS_MenuItemIns* -> 1, 0 when the set is not loaded or the link is below MENU_LOWEST_LINK
// set -> a number that changes whenever the set's records move or go (a load, an insert, an
// append), 0 for a set out of range. A reader that keeps record positions across messages
// compares it before it reads them again (MenuRecords).
constexpr unsigned int MENU_GET_GENERATION = 0x690d;

// Sets 0 to 63 exist; files fill 1 to 63.
constexpr uint32_t MENU_SETS = 64;
// The top-level menu of a set (a menu bar's items) and the menu of the frame icons.
constexpr int32_t MENU_TOP = 1;
constexpr int32_t MENU_FRAME_ICONS = 99;
// A link names sub-menu -link, so the lowest link there is is minus the largest menu number; the
// parser refuses a line with a lower one.
constexpr int32_t MENU_LOWEST_LINK = -0x7fffffff;
// Sub-menus nest at most this deep in every walk and every chain of open menus, so menus that
// link in a cycle end.
constexpr uint32_t MENU_MAX_DEPTH = 16;
// A tree walk reports at most this many items.
constexpr size_t MENU_MAX_TREE_REPORTS = 4096;
// MENU_LOAD_FILE loads only with this flag.
constexpr uint32_t MENU_LOAD_FLAG = 8;

// Item ids with a meaning.
constexpr int32_t MENU_ID_HEADER = 1;      // opens the parent menu again; left out of lists
constexpr int32_t MENU_ID_CLOSE = 2;       // frame icon: close window
constexpr int32_t MENU_ID_CHECK_ASK = 3;   // check state asked of the pop-up's command target
constexpr int32_t MENU_ID_MAXIMIZE = 4;    // frame icon: maximise or restore

// Flags of an item.
constexpr uint16_t MENU_F_CHECKED = 1;
constexpr uint16_t MENU_F_SHIFT = 2;
constexpr uint16_t MENU_F_CONTROL = 4;
constexpr uint16_t MENU_F_OPTION = 8;

// Accelerator key codes of the function keys: F1 to F12 are 0xF101 to 0xF10C.
constexpr uint32_t MENU_KEY_F0 = 0xF100;

// One menu item. The text pointers point into the set's text (or the inserter's texts).
struct MENUITEM {
    int32_t menu;           // 0 only in the terminator
    int32_t link;           // negative: opens sub-menu -link
    int32_t itemId;         // MENU_ID_*
    uint16_t flags;         // MENU_F_*; ownership of the image is the set's business, never a flag
    uint32_t key;           // accelerator key code
    IImage* image;          // or null
    wchar_t* imageName;     // icon text without its type when it named no image or file
    wchar_t* accel;         // accelerator text or null
    wchar_t* label;         // null for a separator
    wchar_t* command;       // keystroke script or null
    uint32_t commandId;     // the platform menu command given to the item
};

struct MSGS_MenuLoadFile {
    const wchar_t* name;
    uint32_t flags;  // MENU_LOAD_FLAG
};
struct MSGS_MenuSetFlag {
    uint32_t set;
    int32_t itemId;
    uint32_t bits;
    uint8_t on;
};
struct MSGS_MenuSetGroup {
    uint32_t set;
    uint32_t value;
};
struct MSGS_MenuHotKey {
    uint32_t set;
    uint32_t key;
};
struct MSGS_MenuTree {
    IMObject* target;
    uint32_t set;
    int32_t menu;
    uint32_t depth;
};
struct MSGS_MenuTreeCB {
    MENUITEM* item;  // the receiver may give it a commandId
    uint32_t depth;
};
struct MSGS_MenuItemIns {
    uint32_t set;
    const MENUITEM* item;  // copied; its texts and image stay the caller's
};

// Makes the menu manager, stores it in gp slot 9 and loads the menu files of the packs loaded now.
IMObject* MakeMenuMgr();
