// The source-text scanner: creation, dispatch and the string helpers its handlers share.

#include "fwkc/data/CCodeTools.h"

#include "fwkc/sdk/GlobalPtrs.h"

#include <new>

// Routes messages to the scanner: Msg picks a private handler by message number and hands it the
// untyped param, and an unknown number goes on to IMObject. The handlers exchange text with string
// objects through the CodeTextStr helpers, which turn plain calls into string messages. Those
// helpers accept a null string, so a handler can fill an output that the caller left out without
// testing it first. Creation gives null when memory runs out.
ICodeTools* MakeCodeTools()
{
    // The constructor stores the scanner in its slot.
    return new (std::nothrow) CCodeTools();
}

CCodeTools::CCodeTools()
    : m_text(MakeStr())
    , m_line(MakeStr())
{
    pgp[GP_SOURCE_SCANNER] = this;
}

CCodeTools::~CCodeTools() = default;

MRESULT CCodeTools::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CT_QUERY:
        return 1;
    case CT_FIND_INTERFACE:
        return OnFindInterface(param);
    case CT_FIND_INLINES:
        return OnFindInlines(param);
    case CT_FIND_FILE_INFO:
        return OnFindFileInfo(param);
    case CT_FIND_SECTION:
        return OnFindSection(param);
    case CT_ASK_LIBRARY:
        return OnAskLibrary(param);
    case CT_SCAN_LINE:
        return OnScanLine(param);
    case CT_MATCH_TEXT:
        return OnMatchText(param);
    case CT_MATCH_TOKEN:
        return OnMatchToken(param);
    case CT_SKIP_UNTIL:
        return OnSkipUntil(param);
    case CT_GET_TOKEN:
        return OnGetToken(param);
    case CT_GET_PARMS:
        return OnGetParms(param);
    case CT_FUNC_TO_STRUCT:
        return OnFuncToStruct(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

namespace CodeTextStr {

const wchar_t* Text(IStr* s)
{
    const wchar_t* text = s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    return text ? text : L"";
}

uint32_t Length(IStr* s)
{
    return s ? static_cast<uint32_t>(s->Msg(STR_GET_COUNT, nullptr)) : 0;
}

void Set(IStr* s, CodeText::View v)
{
    if (!s)
        return;
    MSGS_StrTextWN rec { v.text, static_cast<uint32_t>(v.n) };
    // An empty view may carry a null pointer, as a default View does, so length 0 is sent as
    // STR_EMPTY and the record is not used.
    if (v.n)
        s->Msg(STR_SET_TEXT_WN, &rec);
    else
        s->Msg(STR_EMPTY, nullptr);
}

void Append(IStr* s, CodeText::View v)
{
    // An empty view leaves the string as it was, whereas Set would clear it.
    if (!s || !v.n)
        return;
    MSGS_StrTextWN rec { v.text, static_cast<uint32_t>(v.n) };
    s->Msg(STR_APPEND_WN, &rec);
}

void Append(IStr* s, const wchar_t* text)
{
    if (s && text)
        s->Msg(STR_APPEND_W, const_cast<wchar_t*>(text));
}

void Empty(IStr* s)
{
    if (s)
        s->Msg(STR_EMPTY, nullptr);
}

} // namespace CodeTextStr
