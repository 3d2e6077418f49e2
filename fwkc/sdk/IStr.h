#pragma once
// Interface 0x21: the wide string, a reference-counted growable buffer of 32-bit characters,
// NUL-terminated. Text pointers it hands out stay valid until the next change of the string.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;

class IStr : public IMObject {};

constexpr unsigned int STR_IS_STR = 0x2100;
constexpr unsigned int STR_DUPLICATE = 0x2101;
constexpr unsigned int STR_EMPTY = 0x2102;
constexpr unsigned int STR_GET_COUNT = 0x2103;
constexpr unsigned int STR_GET_TEXT_W = 0x2104;
constexpr unsigned int STR_LOAD_TEXT = 0x2105;          // 16-bit text
constexpr unsigned int STR_SAVE_TEXT = 0x2106;          // 16-bit buffer of STR_SIZE16 bytes
constexpr unsigned int STR_GET_TEXT_A = 0x2107;         // 8-bit buffer of length + 1 bytes
constexpr unsigned int STR_GET_TEXT_W_COPY = 0x2108;    // MSGS_StrCopyOut*
constexpr unsigned int STR_SET_TEXT = 0x2109;           // IStr*
constexpr unsigned int STR_SET_TEXT_A = 0x210a;         // UTF-8 text
constexpr unsigned int STR_SET_TEXT_W = 0x210b;         // wide text
constexpr unsigned int STR_SET_TEXT_WD = 0x210c;        // MSGS_StrTextDelim*
constexpr unsigned int STR_SET_TEXT_AN = 0x210d;        // MSGS_StrTextAN*
constexpr unsigned int STR_SET_TEXT_WN = 0x210e;        // MSGS_StrTextWN*
constexpr unsigned int STR_COMPARE = 0x210f;            // IStr*
constexpr unsigned int STR_COMPARE_W = 0x2110;          // wide text
constexpr unsigned int STR_COMPARE_CS = 0x2111;         // wide text
constexpr unsigned int STR_COMPARE_N = 0x2112;          // MSGS_StrTextWN*
constexpr unsigned int STR_APPEND = 0x2113;             // IStr*
constexpr unsigned int STR_APPEND_A = 0x2114;           // UTF-8 text
constexpr unsigned int STR_APPEND_W = 0x2115;           // wide text
constexpr unsigned int STR_INSERT = 0x2116;             // MSGS_StrInsert*
constexpr unsigned int STR_INSERT_W = 0x2117;           // MSGS_StrInsertW*
constexpr unsigned int STR_INSERT_C = 0x2118;           // MSGS_StrInsertC*
constexpr unsigned int STR_DELETE = 0x2119;             // MSGS_StrDelete*
constexpr unsigned int STR_CHECK_SIZE = 0x211a;
constexpr unsigned int STR_FLIP_BYTE_ORDER = 0x211b;
constexpr unsigned int STR_LINE_COUNT = 0x211c;
constexpr unsigned int STR_NEED_UNICODE = 0x211d;
constexpr unsigned int STR_CVT_EOL_TYPE = 0x211e;       // STR_EOL_*
constexpr unsigned int STR_KEY = 0x211f;
constexpr unsigned int STR_ADD_COUNT = 0x2120;
constexpr unsigned int STR_SET_COUNT = 0x2121;
constexpr unsigned int STR_APPEND_C = 0x2122;
constexpr unsigned int STR_FIND_W = 0x2123;             // MSGS_StrFind*
constexpr unsigned int STR_SIZE16 = 0x2124;
constexpr unsigned int STR_SET_GRANULARITY = 0x2125;
constexpr unsigned int STR_APPEND_EOL = 0x2126;
constexpr unsigned int STR_CUR_DOC_PATH = 0x2127;       // answered by the document manager
constexpr unsigned int STR_APPEND_WN = 0x2128;          // MSGS_StrTextWN*
constexpr unsigned int STR_APPEND_AN = 0x2129;          // MSGS_StrTextAN*
constexpr unsigned int STR_EXACT_SIZE = 0x212a;
constexpr unsigned int STR_SIZE16B = 0x212b;
constexpr unsigned int STR_REPLACE_W = 0x212c;          // MSGS_StrReplace*
constexpr unsigned int STR_GET_C = 0x212d;
constexpr unsigned int STR_SAVE_FILE = 0x212e;          // wide file name
constexpr unsigned int STR_RMV_LAST_CHR = 0x212f;
constexpr unsigned int STR_CHG_FILE_TYPE = 0x2130;      // wide type with its '.'
constexpr unsigned int STR_HTML_DECODE = 0x2157;
constexpr unsigned int STR_URL_ENCODE = 0x2158;
constexpr unsigned int STR_TRUNCATE_PATH = 0x2178;
constexpr unsigned int STR_REMOVE_ALL_C = 0x2179;
constexpr unsigned int STR_CVT_BASE64 = 0x217b;
constexpr unsigned int STR_CVT_WEB_TO_FILE_NAME = 0x217c;
constexpr unsigned int STR_CVT_FILE_TO_WEB_NAME = 0x217d;
constexpr unsigned int STR_FULL_FILE_NAME = 0x217e;
constexpr unsigned int STR_MACRO_VALUE = 0x2183;        // sent to macro resolvers
constexpr unsigned int STR_NAME_IN_PATH = 0x2190;
constexpr unsigned int STR_TYPE_IN_PATH = 0x2191;
constexpr unsigned int STR_CVT_LOWER_CASE = 0x2192;
constexpr unsigned int STR_TRUNCATE_FILE_TYPE = 0x2193;
constexpr unsigned int STR_SHRINK_WHITE_SPACE = 0x2194;
constexpr unsigned int STR_TRUNCATE_AT_CHR = 0x2195;
constexpr unsigned int STR_CVT_UPPER_CASE = 0x2196;
constexpr unsigned int STR_CLEAN_FILE_NAME = 0x2197;
constexpr unsigned int STR_LINE_TO_INDEX = 0x2198;
constexpr unsigned int STR_INDEX_TO_LINE = 0x2199;
constexpr unsigned int STR_TRIM_LEFT = 0x21a6;
constexpr unsigned int STR_TRIM_RIGHT = 0x21a7;
constexpr unsigned int STR_TRIM = 0x21a8;
constexpr unsigned int STR_APPEND_LF = 0x21a9;

// Line-end types of STR_CVT_EOL_TYPE.
constexpr unsigned int STR_EOL_CRLF = 1;
constexpr unsigned int STR_EOL_LF = 2;
constexpr unsigned int STR_EOL_CR = 3;
constexpr unsigned int STR_EOL_NATIVE = 4;  // LF

// A caller's buffer and the characters it holds, terminator included.
struct MSGS_StrCopyOut {
    wchar_t* buffer;
    uint32_t capacity;
};

struct MSGS_StrTextDelim {
    const wchar_t* text;
    uint32_t delimiter;
};

struct MSGS_StrTextAN {
    const char* text;
    uint32_t n;
};

struct MSGS_StrTextWN {
    const wchar_t* text;
    uint32_t n;
};

struct MSGS_StrInsert {
    IStr* source;
    int32_t position;  // negative or beyond the length: the end
    uint32_t n;        // 0: the whole source
};

struct MSGS_StrInsertW {
    const wchar_t* text;
    int32_t position;
    uint32_t n;
};

struct MSGS_StrInsertC {
    uint32_t character;
    int32_t position;
};

struct MSGS_StrDelete {
    uint32_t start;
    uint32_t count;
};

struct MSGS_StrFind {
    const wchar_t* pattern;
    uint32_t start;
};

struct MSGS_StrReplace {
    const wchar_t* pattern;
    const wchar_t* replacement;
    uint32_t start;
    uint32_t count;
};

// Factories; each returns a new string with a reference count of 1 (the caller releases it).
IStr* MakeStr();
IStr* MakeStr(const char* utf8);                       // null: empty
IStr* MakeStr(const wchar_t* text);                    // null: empty
IStr* MakeStr(const char* utf8, unsigned int n);       // at most n bytes
IStr* MakeStr(const wchar_t* text, unsigned int n);    // at most n characters
IStr* MakeSubStr(const wchar_t* text, unsigned int i, unsigned int n);
IStr* MakeSubStr(IStr* s, unsigned int i, unsigned int n);
IStr* MakeStr(IStr* s);                                // a copy; null: empty
IStr* MakeStr(unsigned int capacity);                  // empty, room for n characters
IStr* MakeStr(IArray* stream);                         // read from the stream at its cursor
// UTF-16 units (surrogate pairs combined); n = 0: up to the first 0 unit.
IStr* MakeStr16(const unsigned short* units, unsigned int n);
IStr* MakeStrBase64(const unsigned char* bytes, unsigned int n);
IStr* MakeStrFile(const wchar_t* name);                // via the services toolbox, or null
