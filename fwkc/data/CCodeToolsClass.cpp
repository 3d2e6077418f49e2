// Class declarations in a source document and the inline functions of a class with their
// comment blocks and group titles.

#include "fwkc/data/CCodeTools.h"

#include <algorithm>

using namespace CodeText;
using namespace CodeTextStr;

namespace {

// The line's text up to its 0.
View LineOf(IStr* s)
{
    const wchar_t* text = Text(s);
    const wchar_t* end = text;
    while (*end)
        ++end;
    return { text, static_cast<size_t>(end - text) };
}

// True when the line's last character other than a blank is ")".
bool EndsWithParen(View line)
{
    size_t n = line.n;
    while (n > 0 && IsBlank(line.text[n - 1]))
        --n;
    return n > 0 && line.text[n - 1] == L')';
}

// The first place in line where text begins (a to z folded), or null.
const wchar_t* FindInView(View line, const wchar_t* text)
{
    for (size_t i = 0; i < line.n; ++i)
        if (StartsWith({ line.text + i, line.n - i }, text))
            return line.text + i;
    return nullptr;
}

// Reads the line at *pos of source into line and moves *pos past it; false when the string
// gives no further line.
bool ReadLine(IStr* source, IStr* line, uint32_t* pos)
{
    source->Msg(STR_SET_SCAN_POS, MsgParam(*pos));
    source->Msg(STR_SCAN_LINE, line);
    auto next = static_cast<uint32_t>(source->Msg(STR_GET_SCAN_POS, nullptr));
    if (next <= *pos)
        return false;
    *pos = next;
    return true;
}

} // namespace

MRESULT CCodeTools::OnFindInterface(void* param)
{
    auto* rec = static_cast<MSGS_CtFindInterface*>(param);
    if (!rec || !rec->document || !rec->name || !*rec->name || !m_line)
        return CT_NOT_FOUND;
    IMObject* doc = rec->document;
    // The document is asked for work: the scanner stays while it answers.
    Ref<IMObject> self = Ref<IMObject>::Retain(this);

    // The three ways the framework writes a class declaration; the first that the document
    // holds is the one looked for in its text.
    static constexpr const wchar_t* kForms[][2] = {
        { L"class ", L" :" },
        { L"class DLLEXPORT ", L"" },
        { L"class ", L":" },
    };
    doc->Msg(SRCDOC_REWIND, nullptr);
    bool found = false;
    for (const auto& form : kForms) {
        m_line->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(form[0]));
        Append(m_line.get(), rec->name);
        Append(m_line.get(), form[1]);
        if (doc->Msg(SRCDOC_FIND, const_cast<wchar_t*>(Text(m_line.get())))) {
            found = true;
            break;
        }
    }
    if (!found)
        return CT_NOT_FOUND;

    uint32_t zero = 0;
    m_curDoc = reinterpret_cast<SrcDocText*>(doc->Msg(SRCDOC_GET_TEXT, &zero));
    if (!m_curDoc || !m_curDoc->text)
        return CT_NOT_FOUND;
    MSGS_StrFind find { Text(m_line.get()), 0 };
    MRESULT at = m_curDoc->text->Msg(STR_FIND_W, &find);
    if (at < 0)
        return CT_NOT_FOUND;
    if (rec->textOut)
        *rec->textOut = m_curDoc;
    return at;
}

MRESULT CCodeTools::OnFindInlines(void* param)
{
    auto* rec = static_cast<MSGS_CtFindInlines*>(param);
    if (!rec || !rec->source || !m_line)
        return 0;
    // The notices call out: neither this scanner nor the source may go away meanwhile.
    Ref<IMObject> self = Ref<IMObject>::Retain(this);
    Ref<IStr> source = Ref<IStr>::Retain(rec->source);
    Empty(rec->comment);
    Empty(rec->firstLine);
    Empty(rec->group);

    uint32_t pos = std::min(rec->start, Length(source.get()));
    // The class ends at its line "};"; without one the scan runs to the end of the text.
    MSGS_StrFind findEnd { L"\n};", pos };
    MRESULT end = source->Msg(STR_FIND_W, &findEnd);
    uint32_t limit = end < 0 ? Length(source.get()) : static_cast<uint32_t>(end) + 1;

    bool inBlock = false;
    bool wantGroupTitle = false;
    MRESULT reported = 0;
    while (pos < limit && ReadLine(source.get(), m_line.get(), &pos)) {
        View line = LineOf(m_line.get());
        const wchar_t* p = SkipBlanks(line.text);
        if (*p == 0)
            continue; // a blank line neither ends nor joins a comment block
        if (p[0] == L'/' && p[1] == L'/') {
            const wchar_t* start = SkipBlanks(p + 2);
            View text { start, line.n - static_cast<size_t>(start - line.text) };
            if (StartsWith(text, L"----")) {
                wantGroupTitle = true;
            } else if (StartsWith(text, L"====")) {
                // a rule line: passed over
            } else if (wantGroupTitle) {
                Set(rec->group, text);
                wantGroupTitle = false;
            } else if (!inBlock) {
                Set(rec->comment, text);
                Set(rec->firstLine, text);
                inBlock = true;
            } else {
                Append(rec->comment, L"\n");
                Append(rec->comment, text);
            }
            continue;
        }

        // A code line ends the comment block; only the block directly above a function
        // describes it.
        inBlock = false;
        const wchar_t* decl = FindInView(line, L"inline ");
        if (!decl) {
            Empty(rec->comment);
            Empty(rec->firstLine);
            continue;
        }
        decl = SkipBlanks(decl + 6);
        View first { decl, line.n - static_cast<size_t>(decl - line.text) };
        if (!ReadDeclaration(source.get(), rec->declaration, first, &pos, limit))
            break; // the parameter list never closes before the class ends
        rec->start = pos;
        if (rec->caller) {
            rec->caller->Msg(CT_INLINE_FOUND, rec);
            reported = 1;
        }
        Empty(rec->comment);
        Empty(rec->firstLine);
        Empty(rec->group);
    }
    return reported;
}

bool CCodeTools::ReadDeclaration(IStr* source, IStr* declaration, View line, uint32_t* pos,
    uint32_t limit)
{
    Set(declaration, line);
    bool closed = EndsWithParen(line);
    while (!closed && *pos < limit && ReadLine(source, m_line.get(), pos)) {
        View next = LineOf(m_line.get());
        // The line end between two lines of the declaration is white space like any other.
        Append(declaration, L" ");
        Append(declaration, next);
        closed = EndsWithParen(next);
    }
    if (declaration)
        declaration->Msg(STR_SHRINK_WHITE_SPACE, nullptr);
    return closed;
}
