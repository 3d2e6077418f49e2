#pragma once
// Interface 0x1a: the metadata manager (gp slot 32) and the providers that describe their own
// properties. A provider answers MDM_ENUM_DATA by sending the target it is given one
// MDM_ENUM_METADATA_CB per property: the property's name, a pointer to its value inside the
// provider and a type code. On that one question the manager builds lists of properties (with
// composite values expanded into their fields), reading and writing all properties as text
// lines "name=value", getting and setting one property by name, enumerated values by name, and
// importing and exporting properties as text. Records passed with a message belong to the
// sender and live only for the call.
//
// Type codes (those of the typed datum of STR_DATA2TEXT and STR_TEXT2DATA) and what the value
// pointer points to:
//   1, 4, 5, 6 no value; 199 group heading, no value
//   2 u32; 3 wide text (the pointer is the text); 10 bool (1 byte); 11 i8; 12 u8; 13 i16; 14 u16;
//   15 i32; 16 u32; 17 i64; 18 u64; 19 enumerated u32 (names: the value names, extra: the
//   values, ended by -1, or 0 when the value is the name's index); 20 IPv4 address (u32);
//   21 flags (u32); 22 time value (i64); 23 a bit of a u32 (extra: the mask); 30 f32;
//   31 f64; 32, 33 f64 angles in radians; 34 f64; 40, 42 two f64; 41, 43 three f64;
//   50, 51 IStr* (the pointer points to the IStr* field); 52 4 x 4 f64 matrix by rows;
//   53 four f64 (x, y, z, w); 54 object pointer; 55 a wide text buffer inside the object (extra:
//   its capacity in characters, terminator included; 0 means FWK_MAX_PATH); 60 colour (u32);
//   61 layer, 62 line style, 63 fill style, 64 line weight, 66, 67 material (u32);
//   200 line properties, 201 fill properties, 202 text style, 203 dimension style,
//   204 arrow style, 207 view, 208 rectangle: composites of fields;
//   205, 206 IArray* of 2-D or 3-D points; 209 object pointer.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class IStr;

// The records of the composite types 204 (arrow style) and 203 (dimension style), as a value
// pointer of those types points to them. MdmDimStyle ends with a string pointer, so it is 64
// bytes on this machine (60 where pointers have 32 bits): size a buffer for it from the header,
// sizeof(MdmDimStyle), never from a number.
struct MdmArrowStyle {
    float length;
    float height;
    uint8_t astyle;
    uint8_t thick;
    uint8_t unused[2];
};

struct MdmDimStyle {
    uint16_t styleid;
    uint16_t dflags;
    float ldrext;
    float ldrofst;
    float tolplus;
    float tolminus;
    float spacing;
    float valscale;
    MdmArrowStyle arrowstyle;
    uint8_t dtdecp;
    uint8_t lnthick;
    uint8_t unused1[2];
    float txheight;
    uint16_t fontid;
    uint8_t txlnthick;
    uint8_t vpos;
    uint8_t hpos;
    uint8_t unused2;
    uint8_t tolfmt;
    uint8_t unused3;
    IStr* fmttext;
};
static_assert(sizeof(MdmArrowStyle) == 12);
static_assert(sizeof(MdmDimStyle) == 56 + sizeof(void*));

class IMetadata : public IMObject {};

constexpr unsigned int MDM_META_DATA = 0x1a01;          // MSGS_MdmMetaData* -> new IArray of MdmGathered
constexpr unsigned int MDM_HAS_DATA = 0x1a02;           // providers: 1 when they report their properties
constexpr unsigned int MDM_LOAD_STR = 0x1a03;           // MSGS_MdmStr* -> 1 when every property was read
constexpr unsigned int MDM_SAVE_STR = 0x1a04;           // MSGS_MdmStr* -> 1; the lines are appended
constexpr unsigned int MDM_ENUM_DATA = 0x1a05;          // providers: MSGS_MdmEnumData* -> 0
constexpr unsigned int MDM_META_DATA_QUERY = 0x1a06;    // providers: MSGS_MdmEnumData* -> 0 not answered
constexpr unsigned int MDM_ENUM_METADATA_CB = 0x1a07;   // MSGS_MdmRecord*: one property
constexpr unsigned int MDM_OBJ_IMPORT = 0x1a0a;         // MSGS_MdmImport* -> 0
constexpr unsigned int MDM_OBJ_EXPORT = 0x1a0b;         // MSGS_MdmExport* -> 0
constexpr unsigned int MDM_OBJ_GET_DATA = 0x1a0c;       // MSGS_MdmData* -> 1 found, 0 none
constexpr unsigned int MDM_OBJ_SET_DATA = 0x1a0d;       // MSGS_MdmData* -> 1 set, 0 none
constexpr unsigned int MDM_OBJ_GET_ENUM_NAME = 0x1a0e;  // MSGS_MdmEnumName* -> wide name or 0
constexpr unsigned int MDM_OBJ_SET_ENUM_NAME = 0x1a0f;  // MSGS_MdmEnumName* -> 1 set, 0 not
constexpr unsigned int MDM_OBJ_EXPORT_ITEM = 0x1a10;    // sent to an export's receiver: MSGS_MdmExportItem*
constexpr unsigned int MDM_META_DATA_CB = 0x1a14;       // MSGS_MdmRecord*: gathers it
constexpr unsigned int MDM_META_DATA_EXPAND = 0x1a15;   // MSGS_MdmExpand* -> 0
constexpr unsigned int MDM_OBJ_FIND_CB = 0x1a16;        // MSGS_MdmRecord* -> 1 when its name matched
constexpr unsigned int MDM_OBJ_EXPORT_CB = 0x1a17;      // MSGS_MdmRecord*: exports it

// Flags of a property.
constexpr uint32_t MDM_FLAG_HIDDEN = 0x02;  // left out of lists unless asked for, never saved
constexpr uint32_t MDM_FLAG_ADDED = 0x10;   // gathered from a child of the object asked

// The enumeration context that the manager hands a provider with MDM_ENUM_DATA; providers pass
// it back unchanged in every record, except depth and readOnly, which they may raise and lower
// around groups of properties.
struct MSGS_MdmContext {
    void* records;     // the manager's: IArray* (gathering) or MdmFindOut* (finding)
    uint32_t expand;   // 1: composite values are expanded into their fields
    uint32_t depth;    // raised by one while a composite is expanded
    uintptr_t parent;  // not 0: every record gathered gets MDM_FLAG_ADDED
    IMObject* object;  // the object asked; for an export, the receiver of the items
    uint32_t purpose;  // MDM_META_DATA, MDM_OBJ_FIND_CB or MDM_OBJ_EXPORT_CB
    uint32_t readOnly; // providers set it around properties that the user may not edit
};

// One property, as a provider reports it.
struct MSGS_MdmRecord {
    MSGS_MdmContext* context;
    const wchar_t* name;
    void* data;            // the value inside the provider
    uint32_t type;
    const wchar_t* names;  // extra 1: type 19's packed list of value names
    uintptr_t extra;       // extra 2: type 19's values table, type 23's mask, type 55's capacity
    const wchar_t* label;  // shown to users, or null
    uint32_t flags;        // MDM_FLAG_*
};

// One record of the array that MDM_META_DATA returns.
struct MdmGathered {
    const wchar_t* name;
    void* data;
    uint32_t type;
    const wchar_t* names;
    uintptr_t extra;
    uint32_t depth;
    const wchar_t* label;
    uint32_t flags;
};

// MDM_ENUM_DATA and MDM_META_DATA_QUERY.
struct MSGS_MdmEnumData {
    MSGS_MdmContext* context;
    IMObject* target;  // receives MDM_ENUM_METADATA_CB once per property
};

struct MSGS_MdmMetaData {
    IMObject* object;
    uint8_t expand;         // expand composites into their fields
    uint8_t queryFirst;     // ask MDM_META_DATA_QUERY before MDM_ENUM_DATA
    uint8_t skipOwn;        // leave out the object's own properties
    uint8_t includeHidden;  // list hidden properties too
};

// MDM_LOAD_STR and MDM_SAVE_STR.
struct MSGS_MdmStr {
    IMObject* object;
    IStr* text;
};

struct MSGS_MdmImport {
    IMObject* object;
    const wchar_t* name;
    const wchar_t* text;
};

struct MSGS_MdmExport {
    IMObject* object;
    IMObject* receiver;
};

// What an export's receiver gets per property. text is null for the types without a value.
struct MSGS_MdmExportItem {
    const wchar_t* name;
    const wchar_t* text;
    uint32_t type;
};

// MDM_OBJ_GET_DATA and MDM_OBJ_SET_DATA. data is the caller's value of the property's type;
// for the pointer types (50, 51, 54, 205, 206, 209) it points to the pointer, for type 55 it is
// the wide text (get: a buffer of the property's capacity).
struct MSGS_MdmData {
    IMObject* object;
    const wchar_t* name;
    void* data;
    uint32_t type;  // the type the caller expects; another type counts as not found
};

// MDM_OBJ_GET_ENUM_NAME (valueName unused) and MDM_OBJ_SET_ENUM_NAME.
struct MSGS_MdmEnumName {
    IMObject* object;
    const wchar_t* name;
    const wchar_t* valueName;
};

struct MSGS_MdmExpand {
    void* data;
    uint32_t type;
    MSGS_MdmContext* context;
    uint32_t flags;
    IMObject* target;  // receives MDM_ENUM_METADATA_CB once per field
};

// The out record of a find: the name searched and, once found, the last property of that name.
struct MdmFindOut {
    const wchar_t* name;
    void* data;
    uint32_t type;
    const wchar_t* names;
    uintptr_t extra;
    uint32_t found;
};

// Characters of the flag-data block that main stores in gp slot 98.
constexpr unsigned int MDM_FLAG_DATA_SIZE = 1024;

// Scrambles or unscrambles (the transformation is its own inverse) the first n characters of a
// flag-data block. Whoever fills the block writes six texts separated by 0 characters (client
// information 1, 2, 3, 6, 4, 5), zero-fills the rest and scrambles the whole block.
void ScrambleFlagData(wchar_t* block, unsigned int n);

// Makes the metadata manager, which stores itself in gp slot 32.
IMetadata* MakeMetadataMgr();
