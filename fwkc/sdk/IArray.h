#pragma once
// Interface 0x20: the array container, a growable vector of fixed-size records, an array of
// object pointers and a byte stream with a cursor. Records passed with a message belong to
// the sender.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IStr;

class IArray : public IMObject {};

constexpr unsigned int ARY_QUERY = 0x2000;
constexpr unsigned int ARY_COPY = 0x2001;
constexpr unsigned int ARY_EMPTY = 0x2002;
constexpr unsigned int ARY_COUNT = 0x2003;
constexpr unsigned int ARY_SET_COUNT = 0x2004;
constexpr unsigned int ARY_GROW_FOR = 0x2005;
constexpr unsigned int ARY_ADD_COUNT = 0x2006;
constexpr unsigned int ARY_DATA_PTR = 0x2007;
constexpr unsigned int ARY_END_PTR = 0x2008;
constexpr unsigned int ARY_ITEM_PTR = 0x2009;
constexpr unsigned int ARY_EXACT_FIT = 0x200a;
constexpr unsigned int ARY_APPEND = 0x200b;       // MSGS_AryAppend*
constexpr unsigned int ARY_INSERT = 0x200c;       // MSGS_AryInsert*
constexpr unsigned int ARY_INSERT_MEM = 0x200d;   // MSGS_AryRange*
constexpr unsigned int ARY_DELETE = 0x200e;       // MSGS_AryRange*
constexpr unsigned int ARY_APPEND_ARY = 0x200f;   // IArray*
constexpr unsigned int ARY_LOAD_DATA = 0x2010;    // MSGS_AryDataPos*
constexpr unsigned int ARY_SAVE_DATA = 0x2011;    // MSGS_AryDataPos*
constexpr unsigned int ARY_SIZE_DATA = 0x2012;
constexpr unsigned int ARY_GET_REC_LEN = 0x2013;
constexpr unsigned int ARY_BYTE_SIZE = 0x2014;
constexpr unsigned int ARY_FULL_END_PTR = 0x2015;
constexpr unsigned int ARY_CAPACITY = 0x2016;
constexpr unsigned int ARY_GET_OBJ = 0x201e;      // MSGS_AryGetObj*
constexpr unsigned int ARY_SET_OBJ = 0x201f;      // MSGS_ArySetObj*
constexpr unsigned int ARY_GET_DBL = 0x2020;      // MSGS_AryGetDbl*
constexpr unsigned int ARY_SET_DBL = 0x2021;      // MSGS_ArySetDbl*
constexpr unsigned int ARY_GET_INT = 0x2022;      // MSGS_AryGetInt*
constexpr unsigned int ARY_SET_INT = 0x2023;      // MSGS_ArySetInt*
constexpr unsigned int ARY_LOAD_FILE = 0x2028;    // wide file name
constexpr unsigned int ARY_SAVE_FILE = 0x2029;    // wide file name
constexpr unsigned int ARY_GET_IX = 0x202a;
constexpr unsigned int ARY_SET_IX = 0x202b;
constexpr unsigned int ARY_IX_TO_END = 0x202c;
constexpr unsigned int ARY_IX_PTR = 0x202d;
constexpr unsigned int ARY_SET_IX_PTR = 0x202e;
constexpr unsigned int ARY_IX_PUT_LENGTH = 0x202f;
constexpr unsigned int ARY_IX_ADD_UCHAR = 0x203c;
constexpr unsigned int ARY_IX_GET_UCHAR = 0x203d;
constexpr unsigned int ARY_IX_ADD_USHORT = 0x203e;
constexpr unsigned int ARY_IX_GET_USHORT = 0x203f;
constexpr unsigned int ARY_IX_ADD_UINT = 0x2040;
constexpr unsigned int ARY_IX_GET_UINT = 0x2041;
constexpr unsigned int ARY_IX_ADD_UINT64 = 0x2042;
constexpr unsigned int ARY_IX_GET_UINT64 = 0x2043;
constexpr unsigned int ARY_IX_ADD_FLOAT = 0x2044;
constexpr unsigned int ARY_IX_GET_FLOAT = 0x2045;
constexpr unsigned int ARY_IX_ADD_DOUBLE = 0x2046;
constexpr unsigned int ARY_IX_GET_DOUBLE = 0x2047;
constexpr unsigned int ARY_IX_ADD_GPOINT2D = 0x2048;
constexpr unsigned int ARY_IX_GET_GPOINT2D = 0x2049;
constexpr unsigned int ARY_IX_ADD_GPOINT3D = 0x204a;
constexpr unsigned int ARY_IX_GET_GPOINT3D = 0x204b;
constexpr unsigned int ARY_MOVE_ITEM = 0x2050;    // MSGS_AryMove*
constexpr unsigned int ARY_SWAP_ITEMS = 0x2051;   // MSGS_AryMove* {a, b}
constexpr unsigned int ARY_ADD_STR8 = 0x2052;     // IStr*
constexpr unsigned int ARY_ADD_STR16 = 0x2053;    // IStr*
constexpr unsigned int ARY_SET_REC_LEN = 0x2054;  // byte offset

struct MSGS_AryAppend {
    const void* source;  // null: reserve room only
    uint32_t n;          // 0 with a source: taken from the source as a text
};

struct MSGS_AryInsert {
    const void* source;  // null: the gap is left as it is
    uint32_t n;
    uint32_t index;
};

struct MSGS_AryRange {
    uint32_t n;
    uint32_t index;
};

// A position in a packed-form block and the end of that block: the reader never reads, and
// the writer never writes, at or past end.
struct MSGS_AryDataPos {
    unsigned char* pos;
    unsigned char* end;
};

struct MSGS_AryGetObj {
    uint32_t index;
    IMObject** out;
};

struct MSGS_ArySetObj {
    uint32_t index;
    IMObject* obj;
};

struct MSGS_AryGetInt {
    uint32_t index;
    uint32_t* out;
};

struct MSGS_ArySetInt {
    uint32_t index;
    uint32_t value;
};

struct MSGS_AryGetDbl {
    uint32_t index;
    double* out;
};

struct MSGS_ArySetDbl {
    uint32_t index;
    double value;
};

struct MSGS_AryMove {
    uint32_t from;
    uint32_t to;
};

// Factories; each returns a new array with a reference count of 1, or null.
IArray* MakeArray(unsigned int recsize, unsigned int grow, unsigned int align);
IArray* MakeArray(unsigned int grow);
// Records are object pointers; an owning array releases each object that leaves it.
IArray* MakeObjArray(unsigned int grow, bool owns);
// Adopts block (from the system allocator) as storage: n bytes.
IArray* MakeArray(unsigned char* block, unsigned int n);
IArray* MakeArrayCopy(const unsigned char* bytes, unsigned int n);
// The characters as unsigned 16-bit units, no terminator.
IArray* MakeArray(IStr* s);
IArray* MakeArray(const wchar_t* s);
IArray* MakeArrayFromFile(const wchar_t* name);
// Base64 text of n bytes, lines of 72 characters ended by CR LF, then a 0 byte.
IArray* MakeArrayToBase64(const unsigned char* bytes, unsigned int n);
// The decoded bytes, or null on a character outside the alphabet.
IArray* MakeArrayFromBase64(const unsigned char* text, unsigned int n);
