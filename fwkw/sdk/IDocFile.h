#pragma once
// Interface 0x67: documents, and 0x68: their views. Documents are the application's objects,
// children of the global "Documents" list (slot 74); the document manager only sends them these.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int DOC_6701 = 0x6701;          // to a view maker: may views be made
constexpr unsigned int DOC_6703 = 0x6703;          // -> wide text added to a new name without a file type (".txt"), or 0
constexpr unsigned int DOC_GET_PATH = 0x6704;      // -> the wide path
constexpr unsigned int DOC_6706 = 0x6706;          // -> wide start name of the create dialog
constexpr unsigned int DOC_SET_PATH = 0x670a;      // wide path -> 0
constexpr unsigned int DOC_SAVE = 0x670b;
constexpr unsigned int DOC_SAVE_AS = 0x670c;       // wide path
constexpr unsigned int DOC_FTM_NEW_NAMED = 0x670f; // to a type manager: MSGS_FtmNewNamed*
constexpr unsigned int DOC_AUTOSAVE = 0x6712;
constexpr unsigned int DOC_GET_VIEW = 0x6718;      // -> the view container or 0
constexpr unsigned int DOC_MAKE_WINDOW = 0x6719;   // window area (DOCWINLOC*) out
constexpr unsigned int DOC_ASK_CLOSING = 0x673c;   // -> non-zero refuses the close
constexpr unsigned int DOC_673F = 0x673f;          // 0: may become current
constexpr unsigned int DOC_PRINT = 0x6746;
constexpr unsigned int DOC_PRINT_ENT = 0x6747;     // {entry, entry}
constexpr unsigned int DOC_REDRAW = 0x6751;
// A document's right-button menus: the window manager asks for the set and menu a pop-up shows
// when the caller gave none, and a pop-up tells its owner which link or sub-menu was chosen.
constexpr unsigned int DOC_GET_POPUP_SET = 0x675b;  // -> menu set number, or 0
constexpr unsigned int DOC_GET_POPUP = 0x675c;      // -> menu number, or 0
constexpr unsigned int DOC_GET_OBJ_POPUP = 0x675d;  // -> menu number of the object menu, or 0
constexpr unsigned int DOC_POPUP_ITEM = 0x675e;     // link or sub-menu number -> 0
constexpr unsigned int DOC_ADD_VIEW = 0x67a0;      // MSGS_DocAddView*
constexpr unsigned int DOC_IS_OPEN = 0x67a4;
constexpr unsigned int DOC_CLEAR_CURSOR = 0x67a6;  // flag
constexpr unsigned int DOC_67A7 = 0x67a7;          // after a LOADDOC load, IStr*: 0 stops loading
constexpr unsigned int DOC_67A8 = 0x67a8;          // at exit, IStr*
constexpr unsigned int DOC_67FD = 0x67fd;          // posted after the document closed

constexpr unsigned int VIEW_6804 = 0x6804;         // -> the view's control
constexpr unsigned int VIEW_680E = 0x680e;         // -> the document's view maker
constexpr unsigned int VIEW_6815 = 0x6815;
