#pragma once
// What the metadata manager does with each property type code: how a value is got and set, read
// from imported text and exported as text, whether it has a line in saved text, and the fields of
// the composite types. One table, so that every operation agrees on a type.

#include <cstddef>
#include <cstdint>

namespace MetadataTypes {

// MDM_OBJ_GET_DATA and MDM_OBJ_SET_DATA.
enum class Access : uint8_t {
    None,      // nothing is copied (the operations still answer 1)
    Bytes,     // size bytes both ways
    SetOnly,   // set copies size bytes, get copies nothing
    Bit,       // a bool byte outside, one bit (the extra mask) of a u32 inside
    String,    // an IStr*: get copies the pointer, set copies the text
    Object,    // an object pointer: get copies it, set stores it
    WideText,  // a wide text buffer of the property's capacity
};

// MDM_OBJ_IMPORT.
enum class Import : uint8_t {
    None,      // refused
    Bool,      // "yes" gives 1, anything else 0
    Int,       // an integer of size bytes, signed or not, refused when out of range
    Enum,      // the value of the named entry
    Bit,       // "yes" sets the bit, anything else clears it
    Float,     // f32
    Doubles,   // size / 8 numbers
    Point,     // size / 8 coordinates separated by ','
    String,    // the whole text
    WideText,  // the whole text, refused when it does not fit
    IPv4,      // a dotted address
};

// MDM_OBJ_EXPORT.
enum class Export : uint8_t {
    None,      // no item is sent
    NoText,    // an item without text
    Int,       // decimal of size bytes, signed or not
    Text,      // the data pointer is the text
    Bool,      // "yes" / "no"
    Enum,      // the value's name
    Bit,       // "yes" when the bit is set, else "no"
    Fixed,     // one f64 with six decimals
    Point,     // size / 8 coordinates with six decimals separated by ','
    Rows,      // rows of four f64 with six decimals separated by blanks, each ended by CR LF
    String,    // the IStr's text
    WideText,  // the buffer's text
    Hex,       // "%#x"
    IPv4,      // as the formatter gives it
};

struct Rule {
    uint32_t type;
    Access access;
    Import import;
    Export exp;
    uint8_t isSigned;
    uint16_t size;  // bytes of the value
};

// The rule of a type code; unknown codes get a rule that does nothing.
const Rule& Find(uint32_t type);

// Saved text: true for the types that STR_DATA2TEXT writes, so that they get a line.
bool Saved(uint32_t type);
// True for the saved types that STR_TEXT2DATA can read back.
bool Loaded(uint32_t type);
// True for the types whose value is an object pointer held in the property (the data pointer
// points to that pointer).
bool HoldsPointer(uint32_t type);

// One field of a composite type.
struct Field {
    const wchar_t* name;
    uint32_t type;
    uint32_t offset;       // bytes from the composite's start
    const wchar_t* label;  // or null
    const wchar_t* names;  // type 19: the value names
    const int32_t* values; // type 19: the values, ended by -1
    bool ownFlags;         // true: flags 0 instead of the composite's
};

// The fields of a composite type; count 0 for every other type. Types 205 and 206 have no fixed
// fields: their elements are reported one by one from the array.
const Field* Fields(uint32_t type, size_t* count);

// The capacity in characters of a type 55 buffer with the record's extra word.
size_t WideTextCapacity(uintptr_t extra);

} // namespace MetadataTypes
