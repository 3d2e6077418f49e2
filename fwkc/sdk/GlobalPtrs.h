#pragma once
// The global pointer table: 4096 pointer-sized slots, each with one fixed meaning across the
// framework, the application and extension libraries. All code reaches it through pgp, so an
// extension library that is handed the table's address works on the same slots.

#include "fwkc/sdk/IMObject.h"

constexpr unsigned int GP_SLOT_COUNT = 4096;

extern void* gp[GP_SLOT_COUNT];
extern void** pgp;

// Stores the address of gp into pgp and returns it.
void** GetGPAdr();
// Clears all slots through pgp (GetGPAdr must have run).
void InitGPPtrs();

// The slots and what they hold. A slot not named here is unused and stays 0.
enum GPSlot : unsigned int {
    GP_APP = 0,                 // application object
    GP_SYSTEM = 1,              // system object
    GP_SERVICES = 2,            // services toolbox
    GP_WINMGR = 3,              // window manager
    GP_PALETTE_MGR = 4,         // palette manager
    GP_RSC_MGR = 5,             // resource manager
    GP_SCRIPT_PLAYER = 6,       // keystroke script player
    GP_XP_MGR = 7,              // extension manager
    GP_DOC_MGR = 8,             // document manager
    GP_MENU_MGR = 9,            // menu manager
    GP_OPTIONAL_10 = 10,        // optional, never installed here
    GP_MAIN_QUEUE = 11,         // main message queue
    GP_CURVE_GEN = 12,          // curve generator
    GP_CTL_FACTORY = 13,        // control factory
    GP_TOOLTIP_SHOWN = 14,      // run-time state: tooltip being shown
    GP_PRINT_MGR = 15,          // print manager
    GP_SESSION_MGR = 18,        // session manager
    GP_INST_MGR = 19,           // installation-instance data
    GP_OPTIONAL_21 = 21,        // optional, never installed here
    GP_PACK_MGR = 23,           // pack manager
    GP_KEY_TARGET = 24,         // optional keystroke target of the script player
    GP_INT_FONT_MGR = 25,       // integer font manager
    GP_IMAGE_MGR = 26,          // image manager
    GP_LOG_MGR = 28,            // log manager
    GP_TIME_MGR = 30,           // timer manager
    GP_WINMGR_SUBSCRIBE = 31,   // the window manager's subscription list
    GP_METADATA_MGR = 32,       // metadata manager
    GP_ATR_MGR = 34,            // attribute registry
    GP_OPTIONAL_35 = 35,        // optional, never installed here
    GP_FONT_MGR = 36,           // font manager of the second font system
    GP_DATA_FOLDER_NAME = 37,   // wide text: the product's data-folder name, begins with "/"
    GP_OPTIONAL_38 = 38,        // optional, never installed here
    GP_OPTIONAL_41 = 41,        // optional, never installed here
    GP_EMAIL_SVC = 43,          // optional e-mail account service
    GP_EMAIL_ACCT = 44,         // e-mail account stub
    GP_CRYPT_SVC = 46,          // encryption service
    GP_ENUM_MGR = 48,           // enumeration registry
    GP_UISTYLE_MGR = 49,        // user-interface style manager
    GP_WIN_APP_NAME = 53,       // wide text: application name for the window layer
    GP_SOURCE_SCANNER = 57,     // source-text scanner
    GP_SETTINGS_MGR = 59,       // settings manager
    GP_DB_ROOT = 70,            // object database root
    GP_LIST_CONTROLS = 71,      // global list "Controls"
    GP_LIST_XP_PLUGINS = 72,    // global list "XP Plug-Ins"
    GP_LIST_COMMANDS = 73,      // global list "Commands"
    GP_LIST_DOCUMENTS = 74,     // global list "Documents"
    GP_LIST_IMAGES = 75,        // global list "Images"
    GP_LIST_INT_FONTS = 78,     // global list "Integer Fonts"
    GP_LIST_INT_FACES = 79,     // global list "Integer Font Faces"
    GP_LIST_UI_STYLES = 80,     // global list "UI Styles"
    GP_SCRIPT_PROMPT = 89,      // prompt of a paused keystroke script
    GP_HANDLE_TABLE = 90,       // handle table
    GP_OPTIONAL_91 = 91,        // optional, never installed here
    GP_ALERT_SHOWN = 92,        // alert box being shown
    GP_DOC_RELEASE_AT_EXIT = 93, // a document object the document manager releases at exit
    GP_METADATA_FLAGS = 98,     // the metadata manager's stored flag-data block
    GP_FOCUS_CTL = 100,         // control that has the keyboard focus
    GP_DOC_CLOSED_LISTENER = 101, // optional: told of closed documents and resized windows
    GP_DOC_CLOSED_SLOT = 104,   // cleared when it holds a closed document
    GP_ROLLOVER_CTL = 110,      // control under the mouse
    GP_OPEN_COMBO = 111,        // combo box whose list is open
    GP_CUR_WINDOW = 112,        // current window (parent of pop-up windows)
    GP_MENUBAR_WINDOW = 113,    // menu-bar window (parent of dialogs)
    GP_CUR_CANVAS = 150,        // current canvas
    GP_CUR_DOC = 153,           // current document
    GP_DRAG_DOC = 200,          // document being dragged
    GP_TARGET_DOC = 213,        // target-document override
};

// Slots of run-time state that name an object without owning it: the current canvas and
// documents. An object put there with GPHold leaves the slot when it is destroyed, whatever its
// class, so the slot never names freed memory.
constexpr unsigned int GP_HELD_SLOTS[] = { GP_CUR_CANVAS, GP_CUR_DOC, GP_DRAG_DOC, GP_TARGET_DOC };

// Stores obj (or null) into a held slot (main thread). Declared in IMObject.h as well.
void GPHold(unsigned int slot, IMObject* obj);
// Clears every held slot that names obj; the object base calls it as a held object goes.
void GPForget(const IMObject* obj);

// The object in a slot, or null.
inline IMObject* GPObj(unsigned int slot)
{
    return pgp ? static_cast<IMObject*>(pgp[slot]) : nullptr;
}

// Puts a service into its slot and releases the one it replaces: the table owns the service in
// a slot. Without a table (pgp not set) nothing is stored. Returns obj.
template <class T>
T* GPInstall(unsigned int slot, T* obj)
{
    if (!obj || !pgp)
        return obj;
    IMObject* old = GPObj(slot);
    pgp[slot] = obj;
    if (old && old != obj)
        old->Release();
    return obj;
}

// Sends msg to the object in a slot; an empty slot answers 0.
inline MRESULT GPSend(unsigned int slot, unsigned int msg, void* param = nullptr)
{
    return SendMsg(GPObj(slot), msg, param);
}
