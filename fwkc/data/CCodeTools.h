#pragma once
// CCodeTools: the source-text scanner in gp slot 57. The lower operations scan lines and tokens
// over NUL-terminated wide text (CCodeToolsScan.cpp holds the scanner itself, CodeText below);
// the higher ones read class declarations and inline functions (CCodeToolsClass.cpp), file
// banners and sections (CCodeToolsBanner.cpp) and handler declarations (CCodeToolsDecl.cpp).
// Every read stops at the text's terminating 0 and every result goes into a string, which
// grows as it needs, so no input can make the scanner read or write outside a buffer.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ICodeTools.h"
#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>

// The line and token scanner. Each function takes the caller's position and moves it; views
// point into the scanned text.
namespace CodeText {

struct View {
    const wchar_t* text = nullptr;
    size_t n = 0;
};

// TAB and space.
bool IsBlank(wchar_t c);
// 0, TAB, LF, space and ( ) , . : ; [ ] { | }
bool IsDelimiter(wchar_t c);
// The letters a to z folded to A to Z, nothing else.
wchar_t Fold(wchar_t c);
const wchar_t* SkipBlanks(const wchar_t* p);

// One line of CT_SCAN_LINE: its kind (CT_LINE_*) and, for kinds 1 and 4, its text.
MRESULT ScanLine(const wchar_t*& p, bool skipBlanks, View* text, uint32_t* counter);
// One token: the delimiter that ended it (TAB as space), the token in *token.
wchar_t GetToken(const wchar_t*& p, View* token);
bool MatchText(const wchar_t*& p, const wchar_t* text);
bool MatchToken(const wchar_t*& p, const wchar_t* token);
bool SkipUntil(const wchar_t*& p, const wchar_t* text);
// True when text begins with prefix (a to z folded).
bool StartsWith(View text, const wchar_t* prefix);

} // namespace CodeText

class CCodeTools : public ICodeTools {
public:
    CCodeTools();
    ~CCodeTools() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // Lower operations (CCodeToolsScan.cpp).
    MRESULT OnScanLine(void* param);
    MRESULT OnMatchText(void* param);
    MRESULT OnMatchToken(void* param);
    MRESULT OnSkipUntil(void* param);
    MRESULT OnGetToken(void* param);

    // Classes and inline functions (CCodeToolsClass.cpp).
    MRESULT OnFindInterface(void* param);
    MRESULT OnFindInlines(void* param);
    // Reads an inline declaration that begins in line, and the lines after it up to one that
    // ends with ")", into declaration; false when the class ends first. *pos is the scan
    // position in source, limit the class's end.
    bool ReadDeclaration(IStr* source, IStr* declaration, CodeText::View line, uint32_t* pos,
        uint32_t limit);

    // File banners and sections (CCodeToolsBanner.cpp).
    MRESULT OnFindFileInfo(void* param);
    MRESULT OnFindSection(void* param);
    MRESULT OnAskLibrary(void* param);

    // Handler declarations (CCodeToolsDecl.cpp).
    MRESULT OnGetParms(void* param);
    MRESULT OnFuncToStruct(void* param);

    // The two work strings: a private copy of the text being read and one line or token of it.
    Ref<IStr> m_text;
    Ref<IStr> m_line;
    // The text record of the document that the last CT_FIND_INTERFACE found.
    SrcDocText* m_curDoc = nullptr;
};

// Helpers shared by the handlers (CCodeTools.cpp).
namespace CodeTextStr {
// The string's text, or an empty text for a null string.
const wchar_t* Text(IStr* s);
uint32_t Length(IStr* s);
void Set(IStr* s, CodeText::View v);
void Append(IStr* s, CodeText::View v);
void Append(IStr* s, const wchar_t* text);
void Empty(IStr* s);
} // namespace CodeTextStr
