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

// Appending formatted values. Every id appends to the text and answers 0, except the three date
// and time ids (and STR_DATA2TEXT of a time value), which replace the whole text and answer the
// text pointer.
constexpr unsigned int STR_FMT_INT32 = 0x2131;      // i32 value
constexpr unsigned int STR_FMT_INT64 = 0x2132;      // const int64_t*
constexpr unsigned int STR_FMT_U_INT32 = 0x2133;    // u32 value
constexpr unsigned int STR_FMT_U_INT64 = 0x2134;    // const uint64_t*
constexpr unsigned int STR_FMT_HEX8 = 0x2135;       // u32 value: two digits of its low byte
constexpr unsigned int STR_FMT_HEX32 = 0x2136;      // MSGS_StrHex32*
constexpr unsigned int STR_FMT_HEX64 = 0x2137;      // MSGS_StrHex64*
constexpr unsigned int STR_FMT_DBL = 0x2138;        // const double*: "%g"
constexpr unsigned int STR_FMT_DBL_EX = 0x2139;     // MSGS_StrDblEx*: "%*.*f"
constexpr unsigned int STR_FMT_P2 = 0x213a;         // const double[2]: x,y
constexpr unsigned int STR_FMT_P3 = 0x213b;         // const double[3]: x,y,z
constexpr unsigned int STR_FMT_IP_ADR = 0x213c;     // u32 address: 127.000.000.001
constexpr unsigned int STR_FMT_BRNG = 0x213e;       // const double* radians: degrees and the sign
constexpr unsigned int STR_FMT_A_WID = 0x213f;      // const double* radians: as STR_FMT_BRNG
constexpr unsigned int STR_FMT_TIME = 0x2140;       // const int64_t* time value
constexpr unsigned int STR_FMT_DATE = 0x2141;       // const int64_t* time value
constexpr unsigned int STR_FMT_DATE_TIME = 0x2142;  // const int64_t* time value
constexpr unsigned int STR_FMT_DIST = 0x2143;       // const double*: as STR_FMT_DBL
constexpr unsigned int STR_DATA2TEXT = 0x2144;      // MSGS_StrDatum* -> text pointer, 0 unknown type
constexpr unsigned int STR_FMT_Q_TEXT = 0x2145;     // wide text: quoted, with escapes
constexpr unsigned int STR_FMT_INT2 = 0x2155;       // u32 value: exactly two digits
constexpr unsigned int STR_FMT_FLOAT = 0x21a0;      // const float*
constexpr unsigned int STR_FMT_F_DIST = 0x21a1;     // const float*
constexpr unsigned int STR_FMT_FP2 = 0x21a2;        // const float[2]
constexpr unsigned int STR_FMT_FP3 = 0x21a3;        // const float[3]
constexpr unsigned int STR_FMT_F_BRNG = 0x21a4;     // const float* radians
constexpr unsigned int STR_FMT_FA_WID = 0x21a5;     // const float* radians

struct MSGS_StrHex32 {
    uint32_t value;
    uint32_t width;  // counts the "0x"; digits are padded to min(width, 10) - 2
};

struct MSGS_StrHex64 {
    uint64_t value;
    uint32_t width;
};

struct MSGS_StrDblEx {
    double value;
    int32_t width;
    int32_t precision;
};

// The typed datum of STR_DATA2TEXT and STR_TEXT2DATA. data points to the value; for the types
// whose value is itself a pointer (3 and 55 wide text, 50 and 51 IStr*, 205 and 206 IArray*) data
// is that pointer.
struct MSGS_StrDatum {
    int32_t type;
    void* data;
    const wchar_t* names;  // packed name list of types 19 and 23
    uintptr_t extra;       // type 19: const int32_t* index table or 0; type 23: the bit mask
};

// A new string holding the typed datum as text (STR_DATA2TEXT {type, data, names, table}).
IStr* MakeStr(int type, void* data, wchar_t* names, int* table);

// Scanning at the scan position. White space is space and tab, and CR and LF too while
// STR_SET_SKIP_EOL is on. No scanner moves the position past the terminator; outputs given as
// strings are emptied first.
constexpr unsigned int STR_SCAN_RESET = 0x2146;          // position := 0
constexpr unsigned int STR_SCAN_PTR = 0x2147;            // -> the text at the position
constexpr unsigned int STR_GET_SCAN_POS = 0x2148;        // -> the position
constexpr unsigned int STR_SET_SCAN_POS = 0x2149;        // u32 index, limited to the length
constexpr unsigned int STR_SCAN_MATCH_CHR = 0x214a;      // u32 character -> 1 and past it, or 0
constexpr unsigned int STR_SCAN_MATCH = 0x214b;          // wide word (a-z folded) -> 1 or 0
constexpr unsigned int STR_SKIP_WHITE_SPACE = 0x214c;
constexpr unsigned int STR_SKIP_TO_SOL = 0x214d;         // past the next line end
constexpr unsigned int STR_SKIP_UNTIL = 0x214e;          // wide text -> 1 and past it, or 0
constexpr unsigned int STR_SCAN_UNTIL = 0x214f;          // MSGS_StrScanUntil* -> 1 or 0
constexpr unsigned int STR_SCAN_CHR = 0x2150;            // -> the character, and past it
constexpr unsigned int STR_PEEK_CHR = 0x2151;            // -> the character
// STR_TEXT2DATA answers 1 when it read and stored a value, 0 when not. That holds for the
// looked-up types too: 10 (no/yes, stored as a one-byte boolean), 19 (a name of the list) and
// 23 (a flag named off or on) answer 1 for a name found and 0 for one not found. Answering 0 in
// every case would make the metadata text load, which succeeds only when every read does,
// fail for any record holding one of these types, and no caller could tell a known name from
// an unknown one.
constexpr unsigned int STR_TEXT2DATA = 0x2152;           // MSGS_StrDatum* -> 1 or 0
constexpr unsigned int STR_SCAN_AT_EOS = 0x2153;         // u32 flag -> 1 at the end
constexpr unsigned int STR_SET_SKIP_EOL = 0x2154;        // u32: white space includes line ends
constexpr unsigned int STR_SCAN_INT = 0x215a;            // int32_t* -> 1 when a digit was read
constexpr unsigned int STR_SCAN_INT64 = 0x215b;          // int64_t*
constexpr unsigned int STR_SCAN_U_INT = 0x215c;          // uint32_t*
constexpr unsigned int STR_SCAN_U_INT64 = 0x215d;        // uint64_t*
constexpr unsigned int STR_SCAN_IP_ADR = 0x215e;         // uint32_t*: dotted IPv4 address
constexpr unsigned int STR_SCAN_DBL = 0x215f;            // double*
constexpr unsigned int STR_SCAN_BRNG = 0x2160;           // double*: degrees, stored as radians
constexpr unsigned int STR_SCAN_BRNG2 = 0x2161;          // double*: as STR_SCAN_BRNG
constexpr unsigned int STR_SCAN_DBL2 = 0x2162;           // double*: as STR_SCAN_DBL
constexpr unsigned int STR_SCAN_POINT2 = 0x2163;         // double[2]: x,y -> 1 when both read
constexpr unsigned int STR_SCAN_POINT3 = 0x2164;         // double[3]: x,y,z -> 1 when all read
constexpr unsigned int STR_SCAN_NAME = 0x216e;           // MSGS_StrScanOut*: an identifier
constexpr unsigned int STR_SCAN_FILE_NAME = 0x216f;      // MSGS_StrScanOut*: expanded file name
constexpr unsigned int STR_SCAN_Q_TEXT = 0x2170;         // MSGS_StrScanOut*: quoted text
constexpr unsigned int STR_SCAN_KEYWORD = 0x2171;        // packed keyword list -> 1-based or 0
constexpr unsigned int STR_SCAN_BOOL = 0x2172;           // uint8_t*: "false" or "true"
constexpr unsigned int STR_SCAN_TIME = 0x2173;           // int64_t* time value -> 0
constexpr unsigned int STR_SCAN_CSV = 0x2174;            // MSGS_StrCopyOut* -> characters copied
constexpr unsigned int STR_SCAN_LINE = 0x2175;           // IStr* -> characters of the line
constexpr unsigned int STR_SCAN_NAMED_ITEM = 0x2176;     // MSGS_StrNamedItem* -> 1 or 0
constexpr unsigned int STR_APPEND_NAMED_ITEM = 0x2177;   // MSGS_StrAppendNamedItem* -> 0
constexpr unsigned int STR_SPLIT = 0x217a;               // MSGS_StrSplit* -> the part or 0
constexpr unsigned int STR_SCAN_SECTION = 0x217f;        // MSGS_StrSection* -> the body or 0
constexpr unsigned int STR_SCAN_NAME_VALUE = 0x2180;     // MSGS_StrNameValue* -> 1 or 0
constexpr unsigned int STR_SCAN_DATA_LINE = 0x2181;      // IStr* -> characters given
constexpr unsigned int STR_EXPAND_MACROS = 0x2182;       // IMObject* resolver -> 0
constexpr unsigned int STR_EXPLICIT_EOL_ONLY = 0x2184;   // -> 0
constexpr unsigned int STR_UPD_NAME_VALUE = 0x2185;      // MSGS_StrUpdNameValue* -> 0
constexpr unsigned int STR_SCAN_TOKEN = 0x219a;          // MSGS_StrScanOut* -> 1 or 0

// STR_SCAN_CSV reads one field into an MSGS_StrCopyOut buffer: a field that does not fit is
// passed over, the buffer is left empty and the answer is 0. STR_TEXT2DATA of type 55 copies
// quoted text into the wide buffer data, whose capacity in characters (terminator included) the
// datum's extra field gives; text that does not fit fails the scan.

// STR_SCAN_NAME, STR_SCAN_FILE_NAME, STR_SCAN_Q_TEXT and STR_SCAN_TOKEN.
struct MSGS_StrScanOut {
    IStr* out;
};

struct MSGS_StrScanUntil {
    const wchar_t* find;
    IStr** out;  // *out receives the text before the match
};

struct MSGS_StrNamedItem {
    const wchar_t* name;  // with its own separator, such as "="
    IStr** value;         // *value receives the rest of the line after the name
    uint8_t fromStart;    // nonzero: search from the beginning of the text
};

struct MSGS_StrAppendNamedItem {
    const wchar_t* name;
    IStr* value;
};

struct MSGS_StrSplit {
    const wchar_t* separator;
    IStr* part;  // receives the text after the separator; null: a new string, the caller's
};

struct MSGS_StrNameValue {
    IStr* name;
    IStr* value;
};

struct MSGS_StrSection {
    const wchar_t* section;
    IStr* body;  // receives the body; null: a new string, the caller's
};

struct MSGS_StrUpdNameValue {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* value;
};

// Sent to a macro resolver: it fills value (empty on arrival) for a name it knows.
struct MSGS_StrMacroValue {
    IStr* name;
    IStr* value;
};
