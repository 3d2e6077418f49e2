#pragma once
// Interface 0x06: the services toolbox (gp slot 2): file names, text tools, conversions and
// whole files. Parameter records belong to the caller.

#include "fwkc/sdk/GeomTypes.h"
#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IStr;

constexpr unsigned int SVC_FULL_FILE_NAME = 0x0601;   // MSGS_SvcFullFileName* -> output buffer
constexpr unsigned int SVC_FILE_TYPE = 0x0602;        // wide path -> pointer to its type's '.'
constexpr unsigned int SVC_NAME_IN_PATH = 0x0603;     // wide path -> pointer to its name part
constexpr unsigned int SVC_LENGTH_W = 0x060d;         // wide text -> length
constexpr unsigned int SVC_TO_UNICODE = 0x061b;       // MSGS_SvcToUnicode* -> count
constexpr unsigned int SVC_FROM_UNICODE = 0x061c;     // MSGS_SvcFromUnicode* -> count
constexpr unsigned int SVC_CMP_UNICODE = 0x061d;      // MSGS_SvcCmp* -> -1, 0, 1 (a-z folded)
constexpr unsigned int SVC_CMP_UNICODE_CS = 0x061e;   // MSGS_SvcCmp* -> -1, 0, 1
constexpr unsigned int SVC_CMP_UNICODE_N = 0x061f;    // MSGS_SvcCmpN* -> -1, 0, 1 (a-z folded)
constexpr unsigned int SVC_LOAD_FILE = 0x0623;        // MSGS_SvcLoadFile* -> 1 or 0
constexpr unsigned int SVC_SAVE_FILE = 0x0624;        // MSGS_SvcSaveFile* -> 1 or 0
constexpr unsigned int SVC_LOAD_TEXT_FILE = 0x0627;   // wide file name -> new IStr or 0
constexpr unsigned int SVC_SAVE_TEXT_FILE = 0x0628;   // MSGS_SvcSaveTextFile* -> 1 or 0
constexpr unsigned int SVC_LIST_FIND_STR_NR = 0x065c; // MSGS_SvcListFind* -> 1-based position or 0

// File names and paths. Output path buffers hold FWK_MAX_PATH characters; a result that does not
// fit leaves the output empty and the operation answers 0.
constexpr unsigned int SVC_TRUNCATE_PATH = 0x0604;            // wide path -> the path, cut after its folder
constexpr unsigned int SVC_FILE_IN_PGM_PATH = 0x0605;         // MSGS_SvcFileInPgmPath* -> 0
constexpr unsigned int SVC_SIMPLIFY_PATH = 0x0606;            // wide path, changed in place -> 0
constexpr unsigned int SVC_PGM_NAME_NEW_TYPE = 0x0607;        // MSGS_SvcPgmNameNewType* -> output or 0
constexpr unsigned int SVC_CHG_FILE_TYPE = 0x0608;            // MSGS_SvcChgFileType* -> 0
constexpr unsigned int SVC_MATCH_FILE = 0x0609;               // MSGS_SvcMatchW* {pattern list; name} -> 1 or 0
constexpr unsigned int SVC_SAME_FILE = 0x060a;                // MSGS_SvcCmp* -> 1 or 0
constexpr unsigned int SVC_MAKE_RELATIVE_FILE_NAME = 0x060b;  // MSGS_SvcMakeRelative* -> 0
constexpr unsigned int SVC_SET_BASE_FOLDER_A = 0x062c;        // UTF-8 folder -> 0
constexpr unsigned int SVC_SET_BASE_FOLDER_W = 0x062d;        // wide folder -> 0

// Wide-string tools, comparisons and wildcards. Case folding maps only a to z to A to Z.
constexpr unsigned int SVC_LENGTH_A = 0x060e;         // 8-bit text -> length in bytes
constexpr unsigned int SVC_COPY_W = 0x060f;           // MSGS_SvcCopyW* -> destination's terminator
constexpr unsigned int SVC_COPY_A = 0x0610;           // MSGS_SvcCopyA* -> destination's terminator
constexpr unsigned int SVC_COPY_NW = 0x0611;          // MSGS_SvcCopyNW* -> 0
constexpr unsigned int SVC_COPY_WD = 0x0612;          // MSGS_SvcCopyWD* -> characters copied
constexpr unsigned int SVC_APPEND_W = 0x0613;         // MSGS_SvcCopyW* -> 0
constexpr unsigned int SVC_MATCH_W = 0x0614;          // MSGS_SvcMatchW* -> 1 or 0
constexpr unsigned int SVC_FIND_SUB_STR_W = 0x0615;   // MSGS_SvcFindW* -> 1-based position or 0
constexpr unsigned int SVC_IS_PATTERN = 0x0616;       // wide text -> 1 when it holds * or ?
constexpr unsigned int SVC_CONTAINS_W = 0x0617;       // MSGS_SvcFindW* -> 1 or 0
constexpr unsigned int SVC_GET_SUB_STR_W = 0x0618;    // MSGS_SvcGetSubStrW* -> 0
constexpr unsigned int SVC_NEXT_LINE_W = 0x0619;      // const wchar_t** cursor -> line length
constexpr unsigned int SVC_GET_LINE_W = 0x061a;       // MSGS_SvcCopyW* -> destination's terminator
constexpr unsigned int SVC_BINARY_MATCH = 0x062a;     // MSGS_SvcBinaryMatch* -> past the match or 0
constexpr unsigned int SVC_REPLACE_W = 0x062b;        // MSGS_SvcReplaceW* -> 0
constexpr unsigned int SVC_INSIDE_RECT = 0x062e;      // MSGS_SvcInsideRect* -> 1 or 0
constexpr unsigned int SVC_COVER_RECT = 0x062f;       // MSGS_SvcRects* -> 1 when a covers b
constexpr unsigned int SVC_OVERLAP_RECT = 0x0630;     // MSGS_SvcRects* -> 1 when they overlap
constexpr unsigned int SVC_ST_CMP = 0x0678;           // MSGS_SvcCmpA* -> -1, 0, 1 (a-z folded)
constexpr unsigned int SVC_ST_CMP_CS = 0x0679;        // MSGS_SvcCmpA* -> -1, 0, 1
constexpr unsigned int SVC_ST_CMP_N = 0x067a;         // MSGS_SvcCmpAN* -> -1, 0, 1 (a-z folded)
constexpr unsigned int SVC_STR_HEX_DUMP = 0x06a0;     // MSGS_SvcHexDump* -> 0
constexpr unsigned int SVC_GEN_ID = 0x06a3;           // MSGS_SvcGenId* -> four-character code
constexpr unsigned int SVC_GEN_ID_W = 0x06a4;         // MSGS_SvcGenIdW* -> 0

// Unicode conversions. UTF-8 decoding replaces each bad sequence with U+FFFD and goes on.
constexpr unsigned int SVC_CMP_UTF8 = 0x0620;         // MSGS_SvcCmpA* -> -1, 0, 1 (a-z folded)
constexpr unsigned int SVC_CMP_UTF8_CS = 0x0621;      // MSGS_SvcCmpA* -> -1, 0, 1
constexpr unsigned int SVC_MATCH_UTF8 = 0x0622;       // MSGS_SvcMatchUtf8* -> 1 or 0
constexpr unsigned int SVC_STR_TO_UTF8 = 0x0696;      // IStr* -> new IArray of bytes, 0 byte included
constexpr unsigned int SVC_UTF8_TO_STR = 0x0697;      // IArray* of UTF-8 bytes -> new IStr
constexpr unsigned int SVC_UTF8_TO_STR_N = 0x0698;    // MSGS_SvcUtf8N* -> new IStr
constexpr unsigned int SVC_W_TO_UTF8 = 0x0699;        // MSGS_SvcWToUtf8* -> bytes written
constexpr unsigned int SVC_UTF8_TO_W = 0x069a;        // MSGS_SvcUtf8ToW* -> characters written

// Whole files and text files. Names are expanded as SVC_FULL_FILE_NAME does and reach the
// operating system as UTF-8.
constexpr unsigned int SVC_COPY_FILE = 0x0625;        // MSGS_SvcCopyFile* -> 1 or 0
constexpr unsigned int SVC_LOAD_TEXT_MEM = 0x0626;    // text bytes -> new IStr
constexpr unsigned int SVC_FILE_DATA_TYPE = 0x0629;   // wide file name -> SVC_DATA_*
constexpr unsigned int SVC_NESTED_DEL_DIR = 0x06a1;   // wide folder -> 1 when it is gone, else 0
constexpr unsigned int SVC_NESTED_DEL_DIR_CB = 0x06a2; // MSGS_SysScanEntry* -> 1

// Results of SVC_FILE_DATA_TYPE.
constexpr MRESULT SVC_DATA_TEXT = 1;
constexpr MRESULT SVC_DATA_IMAGE = 2;
constexpr MRESULT SVC_DATA_OTHER = 3;

// Wide paths hold at most this many characters, terminator included.
constexpr unsigned int FWK_MAX_PATH = 260;

struct MSGS_SvcFullFileName {
    wchar_t* output;       // FWK_MAX_PATH characters
    const wchar_t* input;  // may be the output buffer itself
};

struct MSGS_SvcToUnicode {
    wchar_t* output;
    const char* input;
    uint32_t count;  // 0: up to the 0 byte
};

struct MSGS_SvcFromUnicode {
    char* output;
    const wchar_t* input;
    uint32_t count;  // 0: up to the 0 character
};

struct MSGS_SvcCmp {
    const wchar_t* a;
    const wchar_t* b;
};

struct MSGS_SvcCmpN {
    const wchar_t* a;
    const wchar_t* b;
    uint32_t n;
};

struct MSGS_SvcLoadFile {
    const wchar_t* name;
    unsigned char** block;  // receives a new block (freed with SYSTEM_MEM_FREE) or null
    uint32_t* byteCount;
};

struct MSGS_SvcSaveFile {
    const wchar_t* name;
    const void* data;
    uint32_t byteCount;
};

struct MSGS_SvcSaveTextFile {
    const wchar_t* name;
    IStr* text;
};

struct MSGS_SvcListFind {
    const wchar_t* list;  // packed list: strings each ended by 0, then one more 0
    const wchar_t* str;
};

struct MSGS_SvcFileInPgmPath {
    wchar_t* output;            // FWK_MAX_PATH characters
    const wchar_t* subFolder;   // or null
    const wchar_t* name;
};

struct MSGS_SvcPgmNameNewType {
    wchar_t* output;      // FWK_MAX_PATH characters
    const wchar_t* type;  // with its leading '.'
};

struct MSGS_SvcChgFileType {
    wchar_t* path;        // changed in place; grows only within FWK_MAX_PATH characters
    const wchar_t* type;  // with its leading '.'
};

struct MSGS_SvcMakeRelative {
    const wchar_t* name;
    const wchar_t* base;  // a folder, or null for %LogicalPgmPath
    wchar_t* output;      // FWK_MAX_PATH characters
};

// SVC_COPY_W, SVC_APPEND_W and SVC_GET_LINE_W; the caller sizes the destination.
struct MSGS_SvcCopyW {
    wchar_t* destination;
    const wchar_t* source;
};

struct MSGS_SvcCopyA {
    char* destination;
    const char* source;
};

struct MSGS_SvcCopyNW {
    wchar_t* destination;  // n + 1 characters
    const wchar_t* source;
    uint32_t n;
};

struct MSGS_SvcCopyWD {
    wchar_t* destination;
    const wchar_t* source;
    uint32_t delimiter;
};

// SVC_MATCH_W and SVC_MATCH_FILE (pattern: a list of patterns separated by ';').
struct MSGS_SvcMatchW {
    const wchar_t* pattern;
    const wchar_t* text;
};

// SVC_FIND_SUB_STR_W and SVC_CONTAINS_W.
struct MSGS_SvcFindW {
    const wchar_t* needle;
    const wchar_t* haystack;
    uint32_t start;  // 0-based
};

struct MSGS_SvcGetSubStrW {
    wchar_t* destination;
    const wchar_t* source;
    uint32_t start;
    uint32_t end;  // with start 0: the number of characters
};

struct MSGS_SvcCmpA {
    const char* a;
    const char* b;
};

struct MSGS_SvcCmpAN {
    const char* a;
    const char* b;
    uint32_t n;
};

struct MSGS_SvcBinaryMatch {
    const unsigned char* data;
    uint32_t dataSize;
    const unsigned char* pattern;  // '?' any byte, '*' a run within a line, a-z folded
    uint32_t patternSize;
};

// SVC_REPLACE_W: the source with STR_REPLACE_W {pattern; replacement; start; count} applied is
// copied into the destination, cut to its capacity.
struct MSGS_SvcReplaceW {
    wchar_t* destination;
    const wchar_t* source;
    const wchar_t* pattern;
    const wchar_t* replacement;
    uint32_t start;
    uint32_t count;
    uint32_t capacity;  // characters of the destination, terminator included
};


struct MSGS_SvcInsideRect {
    int32_t x;
    int32_t y;
    const RECT* rect;
};

struct MSGS_SvcRects {
    const RECT* a;
    const RECT* b;
};

struct MSGS_SvcHexDump {
    IStr* text;                 // the lines are appended to it
    const unsigned char* data;
    uint32_t byteCount;
    int64_t startAddress;       // negative: the data's own address
    uint32_t recordMode;        // 0: the data are records, each led by a 32-bit length
};

struct MSGS_SvcGenId {
    char letter;
    uint32_t number;
};

struct MSGS_SvcGenIdW {
    wchar_t* destination;  // prefix length + digits + 1 characters
    const wchar_t* prefix;
    uint32_t number;
    uint32_t digits;
};

struct MSGS_SvcMatchUtf8 {
    const wchar_t* pattern;
    const char* text;
};

struct MSGS_SvcUtf8N {
    const char* bytes;
    uint32_t byteCount;
};

struct MSGS_SvcWToUtf8 {
    const wchar_t* text;
    char* buffer;
    uint32_t byteSize;  // at most byteSize - 1 bytes of UTF-8, then a 0 byte
};

struct MSGS_SvcUtf8ToW {
    wchar_t* output;
    uint32_t capacity;  // characters of the output, terminator included
    const char* input;
    uint32_t byteCount;  // 0: up to the 0 byte
};

struct MSGS_SvcCopyFile {
    const wchar_t* source;
    const wchar_t* target;
};

class IServices : public IMObject {};

// Makes the services toolbox and stores it in gp slot 2.
IServices* MakeServices();

// One-call zlib streams. CompressZLib answers the bytes of the zlib stream written, or 0 when
// compression fails or the target is too small. UnCompressZLib answers the bytes inflated, or 0
// when the source is not one complete zlib stream that fits the target.
unsigned int CompressZLib(const unsigned char* source, unsigned int sourceSize,
                          unsigned char* target, unsigned int targetSize);
unsigned int UnCompressZLib(const unsigned char* source, unsigned int sourceSize,
                            unsigned char* target, unsigned int targetSize);

// Packed-list operations (fwkc/text/PackedList.h does the work). A packed list is wide strings,
// each ended by 0, then one more 0; an empty list is a single 0.
constexpr unsigned int SVC_LIST_COPY = 0x065a;              // MSGS_SvcListCopy* -> 0
constexpr unsigned int SVC_LIST_GET_STR = 0x065b;           // MSGS_SvcListGetStr* -> string or 0
constexpr unsigned int SVC_LIST_APPEND_STR = 0x065d;        // MSGS_SvcListAppend* -> strings + 1
constexpr unsigned int SVC_LIST_CONCAT_STR = 0x065e;        // MSGS_SvcListAppend* -> strings + 1
constexpr unsigned int SVC_LIST_NEXT_STR = 0x065f;          // string of a list -> next or 0
constexpr unsigned int SVC_LIST_COUNT = 0x0660;             // list -> number of strings
constexpr unsigned int SVC_LIST_CONTAINS = 0x0661;          // MSGS_SvcListContains* -> 1-based or 0
constexpr unsigned int SVC_LIST_LENGTH = 0x0662;            // list -> characters with every 0
constexpr unsigned int SVC_LIST_FIND_INDEXED_STG = 0x0663;  // MSGS_SvcListIndexed* -> string or 0

struct MSGS_SvcListCopy {
    wchar_t* destination;
    const wchar_t* source;
};

struct MSGS_SvcListGetStr {
    const wchar_t* list;
    uint32_t position;  // 0-based
};

struct MSGS_SvcListAppend {
    wchar_t* list;
    const wchar_t* str;
};

struct MSGS_SvcListContains {
    const wchar_t* list;
    const wchar_t* str;
    uint8_t evenOnly;  // nonzero: test only the strings at 1-based positions 2, 4, ...
};

struct MSGS_SvcListIndexed {
    int32_t key;
    const int32_t* table;  // numbers ended by a negative one, or null
    const wchar_t* list;
};

// Dates and times (fwkc/text/DateTime.h does the work). Time values are signed 64-bit counts of
// 100-ns ticks since 1 January 1601, always passed by address.
constexpr unsigned int SVC_STR_DATE = 0x0664;           // MSGS_SvcStrTime* -> the string's text
constexpr unsigned int SVC_STR_TIME = 0x0665;           // MSGS_SvcStrTime* -> the string's text
constexpr unsigned int SVC_STR_DATE_TIME = 0x0666;      // MSGS_SvcStrTime* -> the string's text
constexpr unsigned int SVC_TIME2DATA = 0x0667;          // MSGS_SvcTime2Data* -> 0
constexpr unsigned int SVC_DATA2TIME = 0x0668;          // MSGS_SvcData2Time* -> 0
constexpr unsigned int SVC_TIME_CONST = 0x0669;         // MSGS_SvcTimeConst* -> 0
constexpr unsigned int SVC_STR_DAY_NAME = 0x066a;       // MSGS_SvcStrName* -> the string's text
constexpr unsigned int SVC_STR_MONTH_NAME = 0x066b;     // MSGS_SvcStrName* -> the string's text
constexpr unsigned int SVC_STR_YEAR = 0x066c;           // MSGS_SvcStrName* -> the string's text
constexpr unsigned int SVC_ADD_YEARS = 0x066d;          // MSGS_SvcAddTime* (count signed) -> 0
constexpr unsigned int SVC_ADD_MONTHS = 0x066e;         // MSGS_SvcAddTime* -> 0
constexpr unsigned int SVC_ADD_DAYS = 0x066f;           // MSGS_SvcAddTime* -> 0
constexpr unsigned int SVC_ADD_HOURS = 0x0670;          // MSGS_SvcAddTime* -> 0
constexpr unsigned int SVC_ADD_MINUTES = 0x0671;        // MSGS_SvcAddTime* -> 0
constexpr unsigned int SVC_ADD_SECONDS = 0x0672;        // MSGS_SvcAddTime* -> 0
constexpr unsigned int SVC_START_OF_DAY = 0x0673;       // int64_t* -> 0
constexpr unsigned int SVC_SCAN_DATE_TIME = 0x0674;     // any -> 0; recognises nothing
constexpr unsigned int SVC_LOCAL_TIME_TO_UTC = 0x0675;  // int64_t* -> 0
constexpr unsigned int SVC_UTC_TO_LOCAL_TIME = 0x0676;  // int64_t* -> 0

// The calendar fields of a time value.
struct CalendarRecord {
    uint16_t year;
    uint8_t month;          // 1 to 12
    uint8_t day;            // 1 to 31
    uint8_t weekday;        // 0 Sunday to 6 Saturday
    uint8_t firstWeekday;   // the weekday of day 1 of the month
    uint8_t daysInMonth;    // 28 to 31
    uint8_t today;          // the current local day when it lies in this month, else 0
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t leapYear;       // 1 in a leap year
    uint16_t milliseconds;
    uint16_t dayOfYear;     // 1 to 366
    uint32_t dayNumber;     // whole days since 1 January 1601
};

struct MSGS_SvcTime2Data {
    const int64_t* time;
    CalendarRecord* data;
    uint8_t toLocal;  // nonzero: convert the value to local time first
};

struct MSGS_SvcData2Time {
    const CalendarRecord* data;  // year, month, day, hour, minute, second, milliseconds
    int64_t* time;
};

struct MSGS_SvcTimeConst {
    int64_t* value;
    uint32_t kind;  // 1 minute, 2 hour, 3 day, 4 week, 5 1601-to-1970 offset, other one second
};

// SVC_ADD_*: the value changes in place.
struct MSGS_SvcAddTime {
    int64_t* time;
    uint32_t count;  // SVC_ADD_YEARS reads it as a signed number
};

// SVC_STR_DATE, SVC_STR_TIME and SVC_STR_DATE_TIME: the string's whole text is replaced.
struct MSGS_SvcStrTime {
    IStr* str;
    const int64_t* time;
    uint32_t reserved;  // 0
};

// SVC_STR_DAY_NAME (weekday 0 to 6), SVC_STR_MONTH_NAME (month 1 to 12), SVC_STR_YEAR (year).
struct MSGS_SvcStrName {
    IStr* str;
    int32_t value;
    uint32_t form;  // 0 one letter, 1 short, 2 full; for years 0 and 1 two digits
};

// Value scanners over wide text. Each takes the address of the caller's cursor, reads one value
// after optional blanks (space, tab) and moves the cursor past the value and the one character
// that ends it, which it stores as the delimiter (a 0 at the end of the text is stored and the
// cursor stays on it). A failed scan leaves the cursor where it was. A delimiter address may be
// null. The keyword, boolean, flag, location and toolbar scanners read their token into the
// toolbox's token buffer: one thread at a time scans.
constexpr unsigned int SVC_SCAN_INT = 0x0646;          // MSGS_SvcScanInt* -> 1 or 0 (value 0)
constexpr unsigned int SVC_SCAN_INT64 = 0x0647;        // MSGS_SvcScanInt64* -> 1 or 0 (value 0)
constexpr unsigned int SVC_SCAN_DBL = 0x0648;          // MSGS_SvcScanDbl* -> 1 or 0
constexpr unsigned int SVC_SCAN_TOKEN = 0x0649;        // MSGS_SvcScanText* -> 1 when not empty
constexpr unsigned int SVC_SCAN_Q_TEXT = 0x064a;       // MSGS_SvcScanText* -> 1 or 0
constexpr unsigned int SVC_SCAN_KEYWORD = 0x064b;      // MSGS_SvcScanKeyword* -> 1 or 0
constexpr unsigned int SVC_SCAN_BOOL = 0x064c;         // MSGS_SvcScanUInt* -> 1 or 0
constexpr unsigned int SVC_SCAN_FLAGS = 0x064d;        // MSGS_SvcScanFlags* -> 1 or 0
constexpr unsigned int SVC_TEST_FLAG = 0x064e;         // wide flag name -> 1 when in the last flags
constexpr unsigned int SVC_SCAN_CTL_LOC = 0x064f;      // MSGS_SvcScanCtlLoc* -> 1 or 0
constexpr unsigned int SVC_SCAN_T_BAR_LOC = 0x0650;    // MSGS_SvcScanUInt* -> 1 or 0
constexpr unsigned int SVC_SCAN_FILE_NAME = 0x0651;    // MSGS_SvcScanFileName* -> 1 or 0
constexpr unsigned int SVC_SCAN_POINT2 = 0x0652;       // MSGS_SvcScanPoint* -> coordinates read
constexpr unsigned int SVC_SCAN_POINT3 = 0x0653;       // MSGS_SvcScanPoint* -> coordinates read
constexpr unsigned int SVC_SKIP_WHITE_SPACE = 0x0654;  // const wchar_t** cursor -> 1 at the end
constexpr unsigned int SVC_SCAN_AT_SOL = 0x0655;       // MSGS_SvcScanAtSol* -> 1 or 0
constexpr unsigned int SVC_SCAN_IP_ADR = 0x0656;       // MSGS_SvcScanUInt* -> 1 or 0
constexpr unsigned int SVC_SCAN_BRNG = 0x0657;         // MSGS_SvcScanDbl*: degrees in, radians out
constexpr unsigned int SVC_SCAN_BRNG2 = 0x0658;        // MSGS_SvcScanDbl*: as SVC_SCAN_BRNG

// Characters of the toolbox's token buffer, terminator included.
constexpr unsigned int SVC_TOKEN_SIZE = 520;

struct CTRLLOC;

struct MSGS_SvcScanInt {
    const wchar_t** cursor;
    int32_t* value;
    uint32_t* delimiter;
};

struct MSGS_SvcScanInt64 {
    const wchar_t** cursor;
    int64_t* value;
    uint32_t* delimiter;
};

// SVC_SCAN_DBL, SVC_SCAN_BRNG and SVC_SCAN_BRNG2.
struct MSGS_SvcScanDbl {
    const wchar_t** cursor;
    double* value;
    uint32_t* delimiter;
};

// SVC_SCAN_TOKEN and SVC_SCAN_Q_TEXT. The output never receives more than capacity characters,
// terminator included: a token too long for it is passed over and reads as empty (result 0);
// quoted text too long for it fails (result 0, cursor unmoved). The output is left empty then.
struct MSGS_SvcScanText {
    const wchar_t** cursor;
    wchar_t* output;
    uint32_t* delimiter;
    uint32_t capacity;
};

struct MSGS_SvcScanKeyword {
    const wchar_t** cursor;
    uint32_t* value;      // the keyword's 1-based position in the list
    uint32_t* delimiter;
    const wchar_t* list;  // packed list: keywords each ended by 0, then one more 0
};

// SVC_SCAN_BOOL, SVC_SCAN_T_BAR_LOC and SVC_SCAN_IP_ADR.
struct MSGS_SvcScanUInt {
    const wchar_t** cursor;
    uint32_t* value;
    uint32_t* delimiter;
};

struct MSGS_SvcScanFlags {
    const wchar_t** cursor;
    uint32_t* delimiter;
};

struct MSGS_SvcScanCtlLoc {
    const wchar_t** cursor;
    CTRLLOC* location;
    uint32_t* delimiter;
};

// The output holds FWK_MAX_PATH characters; a name that does not fit it fails the scan.
struct MSGS_SvcScanFileName {
    const wchar_t** cursor;
    wchar_t* output;
    uint32_t* delimiter;
};

// SVC_SCAN_POINT2 (two doubles) and SVC_SCAN_POINT3 (three).
struct MSGS_SvcScanPoint {
    const wchar_t** cursor;
    double* point;
    uint32_t* delimiter;
};

struct MSGS_SvcScanAtSol {
    const wchar_t* start;
    const wchar_t* cursor;
};

// Value formatting into wide buffers. Each writes its text at the caller's cursor, ends it with a
// 0 and leaves the cursor on that 0, and answers 0. The caller sizes the buffer: no form writes
// more than SVC_FMT_MAX characters and its 0.
constexpr unsigned int SVC_FMT_INT = 0x0632;        // MSGS_SvcFmtInt*: decimal
constexpr unsigned int SVC_FMT_INT64 = 0x0633;      // MSGS_SvcFmtInt64*
constexpr unsigned int SVC_FMT_U_INT = 0x0634;      // MSGS_SvcFmtUInt*
constexpr unsigned int SVC_FMT_U_INT64 = 0x0635;    // MSGS_SvcFmtUInt64*
constexpr unsigned int SVC_FMT_HEX8 = 0x0636;       // MSGS_SvcFmtUInt*: low byte, no padding
constexpr unsigned int SVC_FMT_HEX = 0x0637;        // MSGS_SvcFmtHex*: "0x" and digits
constexpr unsigned int SVC_FMT_HEX64 = 0x0638;      // MSGS_SvcFmtHex64*
constexpr unsigned int SVC_FMT_DBL = 0x0639;        // MSGS_SvcFmtDbl*: "%g"
constexpr unsigned int SVC_FMT_DBL_EX = 0x063a;     // MSGS_SvcFmtDblEx*: "%*.*g"
constexpr unsigned int SVC_FMT_P2 = 0x063b;         // MSGS_SvcFmtPoint*: "%g,%g"
constexpr unsigned int SVC_FMT_P3 = 0x063c;         // MSGS_SvcFmtPoint*: "%g,%g,%g"
constexpr unsigned int SVC_FMT_IP_ADR = 0x063d;     // MSGS_SvcFmtUInt*: 10.0.0.1
constexpr unsigned int SVC_FMT_BRNG = 0x063f;       // MSGS_SvcFmtDbl*: radians in, degrees out
constexpr unsigned int SVC_FMT_DATE = 0x0640;       // MSGS_SvcFmtTime*: as SVC_STR_DATE
constexpr unsigned int SVC_FMT_TIME = 0x0641;       // MSGS_SvcFmtTime*: as SVC_STR_TIME
constexpr unsigned int SVC_FMT_DATE_TIME = 0x0642;  // MSGS_SvcFmtTime*: as SVC_STR_DATE_TIME
constexpr unsigned int SVC_FMT_BRNG2 = 0x0643;      // MSGS_SvcFmtDbl*: as SVC_FMT_BRNG
constexpr unsigned int SVC_FMT_INT2 = 0x0644;       // MSGS_SvcFmtUInt*: exactly two digits

// The longest text of one formatting id, terminator not counted (a "%*.*g" with a wide width is
// cut to its 255-byte work area).
constexpr unsigned int SVC_FMT_MAX = 255;

struct MSGS_SvcFmtInt {
    wchar_t** cursor;
    int32_t value;
};

struct MSGS_SvcFmtInt64 {
    wchar_t** cursor;
    int64_t value;
};

// SVC_FMT_U_INT, SVC_FMT_HEX8, SVC_FMT_IP_ADR and SVC_FMT_INT2.
struct MSGS_SvcFmtUInt {
    wchar_t** cursor;
    uint32_t value;
};

struct MSGS_SvcFmtUInt64 {
    wchar_t** cursor;
    uint64_t value;
};

struct MSGS_SvcFmtHex {
    wchar_t** cursor;
    uint32_t value;
    uint32_t width;  // counts the "0x"; zeros pad to width - 2 digits, never beyond 8
};

struct MSGS_SvcFmtHex64 {
    wchar_t** cursor;
    uint64_t value;
    uint32_t width;
};

// SVC_FMT_DBL, SVC_FMT_BRNG and SVC_FMT_BRNG2.
struct MSGS_SvcFmtDbl {
    wchar_t** cursor;
    double value;
};

struct MSGS_SvcFmtDblEx {
    wchar_t** cursor;
    double value;
    int32_t width;
    int32_t precision;
};

// SVC_FMT_P2 (two doubles) and SVC_FMT_P3 (three).
struct MSGS_SvcFmtPoint {
    wchar_t** cursor;
    const double* point;
};

struct MSGS_SvcFmtTime {
    wchar_t** cursor;
    const int64_t* time;
};

// Client information: six strings kept by the metadata manager (gp slot 32), which answers these
// ids in place of the services toolbox.
constexpr unsigned int SVC_SET_CLIENT_INFO = 0x06f9;  // MSGS_SvcSetClientInfo* -> 0
constexpr unsigned int SVC_CLIENT_INFO1 = 0x06fa;     // -> IStr*, owned by the manager
constexpr unsigned int SVC_CLIENT_INFO2 = 0x06fb;
constexpr unsigned int SVC_CLIENT_INFO3 = 0x06fc;
constexpr unsigned int SVC_CLIENT_INFO4 = 0x06fd;
constexpr unsigned int SVC_CLIENT_INFO5 = 0x06fe;
constexpr unsigned int SVC_CLIENT_INFO6 = 0x06ff;

// Each client-information string takes the text of the given string (null empties it).
struct MSGS_SvcSetClientInfo {
    uintptr_t reserved;
    IStr* info1;
    IStr* info2;
    IStr* info3;
    IStr* info6;
    IStr* info4;
    IStr* info5;
};
