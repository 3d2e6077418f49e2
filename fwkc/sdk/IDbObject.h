#pragma once
// Interface 0x01: the node of the object database. The database is one doubly linked chain in
// pre-order: an object is followed by its children (each followed by its own children), and the
// run of children is closed by an end marker that belongs to the parent. Records passed with a
// message belong to the sender and live only for the call.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IDbObject : public IMObject {};

// Navigation.
constexpr unsigned int DBOBJECT_PREV = 0x0101;
constexpr unsigned int DBOBJECT_NEXT = 0x0102;
constexpr unsigned int DBOBJECT_FIRST_SL = 0x0103;
constexpr unsigned int DBOBJECT_NEXT_MAIN = 0x0104;
constexpr unsigned int DBOBJECT_PRIOR_MAIN = 0x0105;
constexpr unsigned int DBOBJECT_GET_SL = 0x0106;
constexpr unsigned int DBOBJECT_PARENT = 0x0107;
constexpr unsigned int DBOBJECT_GET_ID = 0x0109;
constexpr unsigned int DBOBJECT_SET_ID = 0x0115;            // new id
constexpr unsigned int DBOBJECT_GET_ATR_KIND = 0x0133;
constexpr unsigned int DBOBJECT_GET_ATR_KIND_ALT = 0x013d;
constexpr unsigned int DBOBJECT_OTIME = 0x0119;             // MSGS_DbOTime*
constexpr unsigned int DBOBJECT_GET_SL_ENT = 0x0130;        // index from 0
constexpr unsigned int DBOBJECT_LAST_SL = 0x013b;
constexpr unsigned int DBOBJECT_LAST_MAIN_SL = 0x013c;
constexpr unsigned int DBOBJECT_SL_EMPTY = 0x011f;
constexpr unsigned int DBOBJECT_HAS_SL = 0x012c;
constexpr unsigned int DBOBJECT_IS_CHILD_OF = 0x012f;       // obj

// Structure changes. A move always takes the whole block: the object and its sub-list.
constexpr unsigned int DBOBJECT_INS_NEXT = 0x010c;          // obj
constexpr unsigned int DBOBJECT_INS_AFTER = 0x010d;         // obj
constexpr unsigned int DBOBJECT_INS_BEFORE = 0x010e;        // obj
constexpr unsigned int DBOBJECT_NEED_SL = 0x0110;
constexpr unsigned int DBOBJECT_APPEND = 0x0111;            // obj or 0
constexpr unsigned int DBOBJECT_UNLINK = 0x0112;
constexpr unsigned int DBOBJECT_DEL_SL = 0x0113;
constexpr unsigned int DBOBJECT_APPEND_SL = 0x014a;         // obj whose children move here
constexpr unsigned int DBOBJECT_MOVE_TO_FIRST = 0x0142;
constexpr unsigned int DBOBJECT_MOVE_TO_LAST = 0x0143;
constexpr unsigned int DBOBJECT_DROP_SEND = 0x011a;         // target obj
constexpr unsigned int DBOBJECT_DROP_RCV_OK = 0x011b;       // obj

// Undo state.
constexpr unsigned int DBOBJECT_ERASE = 0x0116;             // flag

// Search and sending over children.
constexpr unsigned int DBOBJECT_FIND_CHILD_ID = 0x011c;     // id
constexpr unsigned int DBOBJECT_FIND_CHILD = 0x011d;        // MSGS_DbFindType*
constexpr unsigned int DBOBJECT_FIND_PARENT = 0x011e;       // MSGS_DbFindType*
constexpr unsigned int DBOBJECT_SEND_ALL = 0x0120;          // MSGS_DbSendMsg*
constexpr unsigned int DBOBJECT_SEND_IMMEDIATE = 0x0129;    // MSGS_DbSendMsg*
constexpr unsigned int DBOBJECT_SELECT_SL = 0x0114;         // flag
constexpr unsigned int DBOBJECT_GET_ENUM = 0x010f;
constexpr unsigned int DBOBJECT_ASK_HAS_CONTENTS = 0x013a;
constexpr unsigned int DBOBJECT_DEBUG_SCAN = 0x012b;

// Attributes: direct children with a nonzero attribute kind.
constexpr unsigned int DBOBJECT_FIND_ATTRIBUTE = 0x0134;    // MSGS_DbFindAtr*
constexpr unsigned int DBOBJECT_DEL_ATTRIBUTE = 0x0135;     // kind
constexpr unsigned int DBOBJECT_SEND_ATR_MSG = 0x0136;      // MSGS_DbSendAtrMsg*
constexpr unsigned int DBOBJECT_FIND_EVENT = 0x0137;        // MSGS_DbFindEvent*
constexpr unsigned int DBOBJECT_FIND_EVENT_ID = 0x0139;     // MSGS_DbFindEventId*
constexpr unsigned int DBOBJECT_FIND_TAG = 0x0138;          // MSGS_DbFindTag*
constexpr unsigned int DBOBJECT_FIND_TOOLBAR = 0x0144;      // name text

// Named lists (0 from any other object).
constexpr unsigned int DBOBJECT_GET_LIST_TYPE = 0x0145;
constexpr unsigned int DBOBJECT_GET_LIST_NAME = 0x0146;

// Questions an enumerator asks of the objects it walks; a plain object answers 0.
constexpr unsigned int DBOBJECT_ENUM_CHECK = 0x016b;
constexpr unsigned int DBOBJECT_ENUM_DESCEND = 0x016c;
constexpr unsigned int DBOBJECT_ENUM_ALLOW_DESCENT = 0x016d;

// Flag word. Get ids answer 0 or 1; set ids take a flag (nonzero sets, 0 clears) unless noted.
constexpr unsigned int DBOBJECT_IS_ERASED = 0x010a;            // bit 0
constexpr unsigned int DBOBJECT_SET_ERASED = 0x0117;
constexpr unsigned int DBOBJECT_IS_SELECTED = 0x010b;          // bit 1
constexpr unsigned int DBOBJECT_SET_SELECTED = 0x0118;
constexpr unsigned int DBOBJECT_GET_BIT2 = 0x0121;             // bit 2
constexpr unsigned int DBOBJECT_SET_BIT2 = 0x0122;
constexpr unsigned int DBOBJECT_IS_UNDOABLE = 0x0125;          // bit 3
constexpr unsigned int DBOBJECT_SET_UNDOABLE = 0x0126;
constexpr unsigned int DBOBJECT_IS_NO_UNDO_NOTIFY = 0x012e;    // bit 4
constexpr unsigned int DBOBJECT_SET_NO_UNDO_NOTIFY = 0x012a;
constexpr unsigned int DBOBJECT_GET_BIT5 = 0x0123;             // bit 5
constexpr unsigned int DBOBJECT_SET_BIT5 = 0x0124;
constexpr unsigned int DBOBJECT_GET_BIT6 = 0x0166;             // bit 6
constexpr unsigned int DBOBJECT_SET_BIT6 = 0x0164;             // no parameter
constexpr unsigned int DBOBJECT_CLEAR_BIT6 = 0x0165;           // no parameter
constexpr unsigned int DBOBJECT_GET_BIT7 = 0x0169;             // bit 7
constexpr unsigned int DBOBJECT_SET_BIT7 = 0x0167;             // no parameter
constexpr unsigned int DBOBJECT_CLEAR_BIT7 = 0x0168;           // no parameter
constexpr unsigned int DBOBJECT_GET_BIT8 = 0x0127;             // bit 8
constexpr unsigned int DBOBJECT_SET_BIT8 = 0x0128;             // also always sets bit 10
constexpr unsigned int DBOBJECT_GET_BIT9 = 0x0140;             // bit 9
constexpr unsigned int DBOBJECT_SET_BIT9 = 0x0141;
constexpr unsigned int DBOBJECT_GET_BIT10 = 0x0131;            // bit 10
constexpr unsigned int DBOBJECT_SET_BIT10 = 0x0132;
constexpr unsigned int DBOBJECT_GET_BIT11 = 0x013e;            // bit 11
constexpr unsigned int DBOBJECT_SET_BIT11 = 0x013f;
constexpr unsigned int DBOBJECT_GET_BIT12 = 0x0148;            // bit 12
constexpr unsigned int DBOBJECT_SET_BIT12 = 0x0149;
constexpr unsigned int DBOBJECT_FLAGS_PTR = 0x012d;            // address of the flag word

// Bits of the flag word.
constexpr uint16_t DBFLAG_ERASED = 1u << 0;
constexpr uint16_t DBFLAG_SELECTED = 1u << 1;
constexpr uint16_t DBFLAG_UNDOABLE = 1u << 3;
constexpr uint16_t DBFLAG_NO_UNDO_NOTIFY = 1u << 4;

// Answers of OBJ_TYPE_CODE inside the database. Enumerators return only objects whose type
// code is DBTYPE_ENUMERABLE or more (controls and windows).
constexpr MRESULT DBTYPE_PLAIN = 0;         // plain object and named list
constexpr MRESULT DBTYPE_ROOT = 1;
constexpr MRESULT DBTYPE_SL_MARKER = 2;
constexpr MRESULT DBTYPE_SCAN_MARKER = 3;
constexpr MRESULT DBTYPE_ENUMERABLE = 0x10000;

// Attribute kinds: 0 is an ordinary child.
constexpr uint32_t DBATR_EVENT = 4;
constexpr uint32_t DBATR_TAG = 5;
constexpr uint32_t DBATR_TAG_ALT = 6;

// Undo marks: an object is visible at mark m when birth <= m < death.
constexpr uint16_t DBMARK_ALIVE = 0xFFFF;   // death mark of a living object

struct MSGS_DbOTime {
    uint32_t birthMark;
    uint32_t zero;
};

// A type code agrees when (code & mask) == (value & mask).
struct MSGS_DbFindType {
    uint32_t value;
    uint32_t mask;
};

struct MSGS_DbSendMsg {
    uint32_t msg;
    void* param;
};

// after: the direct child to search after, or null to start at the first child.
struct MSGS_DbFindAtr {
    uint32_t kind;
    IMObject* after;
};

struct MSGS_DbSendAtrMsg {
    uint32_t kind;   // 0: every direct child
    uint32_t msg;
    void* param;
};

struct MSGS_DbFindEvent {
    uint32_t eventType;
    IMObject* after;
};

struct MSGS_DbFindEventId {
    uint32_t eventType;
    IMObject* after;
    uint32_t id;
};

struct MSGS_DbFindTag {
    const wchar_t* tag;
    const wchar_t* name;
    IMObject* after;
};

// Markers: no parent, id 0, reference count 1.
IDbObject* DbMakeSLMarker();
IDbObject* DbMakeScanMarker();
// A named list under parent (the root in gp slot 70 when parent is null), with its empty
// sub-list. Its id is the list type; the name is kept, not copied.
IDbObject* DbMakeList(IMObject* parent, unsigned int type, const wchar_t* name);
