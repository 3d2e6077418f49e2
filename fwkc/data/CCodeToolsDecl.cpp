// Message handler declarations: their parameter lists, and the parameter structure that a
// declaration turns into.

#include "fwkc/data/CCodeTools.h"

#include "fwkc/sdk/IArray.h"

using namespace CodeText;
using namespace CodeTextStr;

namespace {

// Appends a new string holding the token to an object array.
bool AppendToken(IArray* array, View token)
{
    IStr* s = MakeStr(token.text, static_cast<unsigned int>(token.n));
    if (!s)
        return false;
    MSGS_AryAppend append { &s, 1 };
    if (!array->Msg(ARY_APPEND, &append)) {
        s->Release();
        return false;
    }
    return true;
}

} // namespace

MRESULT CCodeTools::OnGetParms(void* param)
{
    auto* rec = static_cast<MSGS_CtGetParms*>(param);
    if (!rec || !rec->declaration || !rec->types || !rec->names || !m_text)
        return 0;
    // Read from a copy: emptying an owning array may release the declaration itself.
    m_text->Msg(STR_SET_TEXT, rec->declaration);
    rec->types->Msg(ARY_EMPTY, nullptr);
    rec->names->Msg(ARY_EMPTY, nullptr);
    const wchar_t* p = Text(m_text.get());

    // The return type and the handler's name, which ends at "(" or at blanks before it.
    View type;
    View name;
    if (GetToken(p, &type) != L' ' || !type.n)
        return 0;
    wchar_t end = GetToken(p, &name);
    if (end == L' ' && *p == L'(')
        end = *p++;
    if (end != L'(' || !name.n || !AppendToken(rec->types, type) || !AppendToken(rec->names, name))
        return 0;

    // Each parameter is exactly two words: a type ended by a blank and a name ended by "," or
    // ")". An empty list, a missing word and a third word all fail.
    for (;;) {
        if (GetToken(p, &type) != L' ' || !type.n)
            return 0;
        end = GetToken(p, &name);
        if ((end != L',' && end != L')') || !name.n)
            return 0;
        if (!AppendToken(rec->types, type) || !AppendToken(rec->names, name))
            return 0;
        if (end == L')')
            return 1;
    }
}

MRESULT CCodeTools::OnFuncToStruct(void* param)
{
    auto* decl = static_cast<IStr*>(param);
    if (!decl || !m_text)
        return 0;
    // The return type and the blanks after it are dropped.
    const wchar_t* p = SkipBlanks(Text(decl));
    while (*p && !IsBlank(*p))
        ++p;
    p = SkipBlanks(p);

    m_text->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"struct MSGS_"));
    for (;;) {
        const wchar_t* run = p;
        while (*p && *p != L',' && *p != L'(' && *p != L')')
            ++p;
        Append(m_text.get(), View { run, static_cast<size_t>(p - run) });
        if (!*p)
            break;
        m_text->Msg(STR_APPEND_C, MsgParam(*p == L'(' ? L'{' : L';'));
        ++p;
    }
    Append(m_text.get(), L"};");
    decl->Msg(STR_SET_TEXT, m_text.get());
    return 1;
}
