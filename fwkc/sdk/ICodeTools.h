#pragma once
// Interface 0x54: the source-text scanner (gp slot 57). It reads the framework's own C-like
// header and source text: class declarations, the inline functions of a class with their
// comment blocks, the banner at the head of a file, titled sections, a message handler's
// parameter list. Its lower operations are a line and token scanner over NUL-terminated wide
// text. A position is a pointer into such text; operations take the address of the caller's
// position and move it, and never move it past the text's terminating 0. Records passed with a
// message belong to the sender.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IStr;
class IArray;

class ICodeTools : public IMObject {};

constexpr unsigned int CT_QUERY = 0x5401;           // -> 1
constexpr unsigned int CT_FIND_INTERFACE = 0x5402;  // MSGS_CtFindInterface* -> index or CT_NOT_FOUND
constexpr unsigned int CT_FIND_INLINES = 0x5403;    // MSGS_CtFindInlines* -> 1 when one was reported
constexpr unsigned int CT_INLINE_FOUND = 0x5404;    // sent to the caller: MSGS_CtFindInlines*
constexpr unsigned int CT_FIND_FILE_INFO = 0x5405;  // MSGS_CtFileInfo* -> 1 banner read, else 0
constexpr unsigned int CT_FIND_SECTION = 0x5406;    // MSGS_CtFindSection* -> 1 found, 0 at the end
constexpr unsigned int CT_ASK_LIBRARY = 0x5407;     // IStr* path -> 1 "fwkc", 2 "fwkw", else 3
constexpr unsigned int CT_SCAN_LINE = 0x5415;       // MSGS_CtScanLine* -> CT_LINE_*
constexpr unsigned int CT_MATCH_TEXT = 0x5416;      // MSGS_CtMatch* -> 1 or 0
constexpr unsigned int CT_MATCH_TOKEN = 0x5417;     // MSGS_CtMatch* -> 1 or 0
constexpr unsigned int CT_SKIP_UNTIL = 0x5418;      // MSGS_CtMatch* -> 1 or 0
constexpr unsigned int CT_GET_TOKEN = 0x5419;       // MSGS_CtGetToken* -> the ending delimiter
constexpr unsigned int CT_GET_PARMS = 0x541a;       // MSGS_CtGetParms* -> 1 parsed, else 0
constexpr unsigned int CT_FUNC_TO_STRUCT = 0x541b;  // IStr* declaration, rewritten -> 1

// The index CT_FIND_INTERFACE answers when there is no such class.
constexpr MRESULT CT_NOT_FOUND = 0xFFFFFFFF;

// Line kinds of CT_SCAN_LINE.
constexpr MRESULT CT_LINE_END = 0;      // end of the text
constexpr MRESULT CT_LINE_CODE = 1;     // a line that does not begin with "//"
constexpr MRESULT CT_LINE_DOUBLE = 2;   // "//" then (after blanks) "="
constexpr MRESULT CT_LINE_SINGLE = 3;   // "//" then (after blanks) "-"
constexpr MRESULT CT_LINE_COMMENT = 4;  // any other comment line

struct MSGS_CtScanLine {
    const wchar_t** pos;
    IStr* out;          // the line's text (code lines) or its text after "//" (comment lines)
    uint32_t* counter;  // or null; goes up by one for every line that is not empty
    uint8_t skipBlanks; // nonzero: blanks are passed over before each line
};

// CT_MATCH_TEXT, CT_MATCH_TOKEN and CT_SKIP_UNTIL.
struct MSGS_CtMatch {
    const wchar_t** pos;
    const wchar_t* text;
};

struct MSGS_CtGetToken {
    const wchar_t** pos;
    IStr* out;
};

struct MSGS_CtFindSection {
    const wchar_t** pos;
    const wchar_t* title;
};

struct MSGS_CtFileInfo {
    IStr* source;
    IStr* title;
    IStr* description;
    IStr* handle;  // the name after "singleton handle", or empty
};

// Each new IStr that CT_GET_PARMS appends belongs to the array when it owns its items
// (MakeObjArray(grow, true)), else to the caller.
struct MSGS_CtGetParms {
    IStr* declaration;
    IArray* types;  // the return type, then one type per parameter
    IArray* names;  // the handler's name, then one name per parameter
};

// What CT_FIND_INLINES reads and, with each CT_INLINE_FOUND, what it found.
struct MSGS_CtFindInlines {
    IMObject* caller;    // receives CT_INLINE_FOUND with this record
    IStr* source;        // the whole text
    IStr* comment;       // the comment block above the function, lines joined by LF
    IStr* firstLine;     // the first line of that block
    IStr* group;         // the title of the group the function opens, or empty
    IStr* declaration;   // the text after "inline", white space collapsed
    uint32_t start;      // character index where the scan starts (the class declaration);
                         // with each notice, the index after the function's declaration
};

// The source document that CT_FIND_INTERFACE searches (interface 0x3b). No class of the
// framework answers these ids; the tools that use the scanner supply the document.
constexpr unsigned int SRCDOC_REWIND = 0x3b0a;    // prepares a search from the start
constexpr unsigned int SRCDOC_FIND = 0x3b0b;      // wide text -> nonzero when the text occurs
constexpr unsigned int SRCDOC_GET_TEXT = 0x3b0c;  // uint32_t* holding 0 -> SrcDocText* or 0

// What SRCDOC_GET_TEXT answers: its second word is the string with the document's whole text.
struct SrcDocText {
    uintptr_t head;
    IStr* text;
};

struct MSGS_CtFindInterface {
    IMObject* document;        // answers SRCDOC_*
    const wchar_t* name;       // the class name
    SrcDocText** textOut;      // or null; receives the document's text record when found
};

// Makes the scanner and stores it in gp slot 57.
ICodeTools* MakeCodeTools();
