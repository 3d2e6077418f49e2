// The banner at the head of a file, titled sections and the library a path belongs to.

#include "fwkc/data/CCodeTools.h"

using namespace CodeText;
using namespace CodeTextStr;

namespace {

// The banner's title: the text after the first "-" and the blanks after it; a line without a
// "-" is all title.
View TitleOf(View line)
{
    for (size_t i = 0; i < line.n; ++i) {
        if (line.text[i] == L'-') {
            const wchar_t* start = SkipBlanks(line.text + i + 1);
            return { start, line.n - static_cast<size_t>(start - line.text) };
        }
    }
    return line;
}

} // namespace

MRESULT CCodeTools::OnFindFileInfo(void* param)
{
    auto* rec = static_cast<MSGS_CtFileInfo*>(param);
    if (!rec || !rec->source || !m_text)
        return 0;
    // A private copy, taken before the outputs are emptied, so that an output that is also
    // the source neither loses the text nor moves it away under the scan.
    m_text->Msg(STR_SET_TEXT, rec->source);
    Empty(rec->title);
    Empty(rec->description);
    Empty(rec->handle);
    const wchar_t* p = Text(m_text.get());

    View line;
    if (ScanLine(p, true, nullptr, nullptr) != CT_LINE_DOUBLE
        || ScanLine(p, true, &line, nullptr) != CT_LINE_COMMENT)
        return 0;
    View title = TitleOf(line);
    Set(rec->title, title);

    // An optional block between two "//-" lines (a copyright notice) is passed over.
    const wchar_t* peek = p;
    if (ScanLine(peek, true, nullptr, nullptr) == CT_LINE_SINGLE) {
        p = peek;
        for (;;) {
            MRESULT kind = ScanLine(p, true, nullptr, nullptr);
            if (kind == CT_LINE_SINGLE)
                break;
            if (kind == CT_LINE_END || kind == CT_LINE_CODE)
                return 1;
        }
    }

    Set(rec->description, title);
    Append(rec->description, L"\n");
    while (ScanLine(p, true, &line, nullptr) == CT_LINE_COMMENT) {
        Append(rec->description, line);
        Append(rec->description, L"\n");
        // The search and the token both stop at the line's end.
        const wchar_t* q = line.text;
        View handle;
        if (SkipUntil(q, L"singleton handle") && (GetToken(q, &handle), handle.n))
            Set(rec->handle, handle);
    }
    return 1;
}

MRESULT CCodeTools::OnFindSection(void* param)
{
    auto* rec = static_cast<MSGS_CtFindSection*>(param);
    if (!rec || !rec->pos || !*rec->pos || !rec->title)
        return 0;
    const wchar_t* p = *rec->pos;
    for (;;) {
        MRESULT kind = ScanLine(p, true, nullptr, nullptr);
        if (kind == CT_LINE_END)
            return 0;
        if (kind != CT_LINE_DOUBLE)
            continue;
        // A rule, the title, a rule; when that does not follow, the search goes on from the
        // line after this rule, which may itself open the section.
        const wchar_t* q = p;
        View title;
        if (ScanLine(q, true, &title, nullptr) != CT_LINE_COMMENT || !StartsWith(title, rec->title))
            continue;
        if (ScanLine(q, true, nullptr, nullptr) != CT_LINE_DOUBLE)
            continue;
        *rec->pos = q;
        return 1;
    }
}

MRESULT CCodeTools::OnAskLibrary(void* param)
{
    auto* path = static_cast<IStr*>(param);
    if (!path)
        return 3;
    MSGS_StrFind core { L"fwkc", 0 };
    if (path->Msg(STR_FIND_W, &core) >= 0)
        return 1;
    MSGS_StrFind windows { L"fwkw", 0 };
    return path->Msg(STR_FIND_W, &windows) >= 0 ? 2 : 3;
}
