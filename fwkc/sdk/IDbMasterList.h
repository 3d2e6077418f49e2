#pragma once
// Interface 0x03: the root of the object database (gp slot 70) with its undo marks, and the
// notices it sends to undoable objects when it hides or shows them.

#include "fwkc/sdk/IDbObject.h"

constexpr unsigned int DBMASTERLIST_GET_MARK = 0x0301;
constexpr unsigned int DBMASTERLIST_MARK_UNDO = 0x0302;
constexpr unsigned int DBMASTERLIST_UNDO = 0x0303;
constexpr unsigned int DBMASTERLIST_UNDO_AND_MARK = 0x0304;
constexpr unsigned int DBMASTERLIST_REDO = 0x0305;
constexpr unsigned int DBMASTERLIST_REDO_ALL = 0x0306;
constexpr unsigned int DBMASTERLIST_FLIP = 0x0307;
constexpr unsigned int DBMASTERLIST_PURGE = 0x0308;
constexpr unsigned int DBMASTERLIST_MARK_LIMIT = 0x0309;
constexpr unsigned int DBMASTERLIST_NOTIFY_ERASED = 0x030b;
constexpr unsigned int DBMASTERLIST_NOTIFY_REVIVED = 0x030c;

// List types of the global lists.
constexpr unsigned int DBLIST_CONTROLS = 0x20001;
constexpr unsigned int DBLIST_XP_PLUGINS = 0x20004;
constexpr unsigned int DBLIST_COMMANDS = 0x20005;
constexpr unsigned int DBLIST_DOCUMENTS = 0x20006;
constexpr unsigned int DBLIST_IMAGES = 0x20007;
constexpr unsigned int DBLIST_INT_FONTS = 0x2000a;
constexpr unsigned int DBLIST_INT_FONT_FACES = 0x2000a;
constexpr unsigned int DBLIST_UI_STYLES = 0x2000c;

// The root in slot 70; makes it with its global lists (slots 71 to 80) when the slot is empty.
IDbObject* DbMakeMasterList();
