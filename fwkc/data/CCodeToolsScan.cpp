// The line and token scanner of the source-text scanner, and the handlers of its lower
// operations. Every loop stops at the text's terminating 0 and a position never moves past it.

#include "fwkc/data/CCodeTools.h"

#include "fwkc/text/LineChars.h"

namespace CodeText {

namespace {

// The rest of the line from p: up to its LF or the end of the text.
View RestOfLine(const wchar_t* p)
{
    const wchar_t* end = p;
    while (*end && *end != kLF)
        ++end;
    return { p, static_cast<size_t>(end - p) };
}

} // namespace

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsDelimiter(wchar_t c)
{
    switch (c) {
    case 0:
    case L'\t':
    case kLF:
    case L' ':
    case L'(':
    case L')':
    case L',':
    case L'.':
    case L':':
    case L';':
    case L'[':
    case L']':
    case L'{':
    case L'|':
    case L'}':
        return true;
    default:
        return false;
    }
}

wchar_t Fold(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

MRESULT ScanLine(const wchar_t*& p, bool skipBlanks, View* text, uint32_t* counter)
{
    // Cleared first, so that rule lines and the end of the text give an empty view instead of the
    // previous line's.
    if (text)
        *text = {};
    // Empty lines are passed over without being counted.
    for (;;) {
        // Done again for each line, so a line of blanks alone counts as empty here. Without
        // skipBlanks that line is code, and so is an indented "//" line.
        if (skipBlanks)
            p = SkipBlanks(p);
        if (*p == 0)
            return CT_LINE_END;
        if (*p != kLF)
            break;
        ++p;
    }
    MRESULT kind = CT_LINE_CODE;
    const wchar_t* start = p;
    if (p[0] == L'/' && p[1] == L'/') {
        start = SkipBlanks(p + 2);
        // The first character after the blanks decides alone: "// - item" is CT_LINE_SINGLE, not a
        // comment. A bare "//" is a comment with empty text.
        kind = *start == L'=' ? CT_LINE_DOUBLE : *start == L'-' ? CT_LINE_SINGLE : CT_LINE_COMMENT;
    }
    View line = RestOfLine(start);
    if (text && (kind == CT_LINE_CODE || kind == CT_LINE_COMMENT))
        *text = line;
    if (counter)
        ++*counter;
    p = line.text + line.n;
    if (*p)
        ++p; // past the LF
    return kind;
}

// Blanks after the delimiter are skipped too, but a second delimiter is not: "foo (x" gives "foo"
// with a space and stops at "(", so the next call returns an empty token with "(". At the
// terminating 0 the position stays, and further calls keep returning 0.
wchar_t GetToken(const wchar_t*& p, View* token)
{
    p = SkipBlanks(p);
    const wchar_t* start = p;
    while (!IsDelimiter(*p))
        ++p;
    if (token)
        *token = { start, static_cast<size_t>(p - start) };
    wchar_t delimiter = *p;
    if (delimiter)
        p = SkipBlanks(p + 1);
    return delimiter == L'\t' ? L' ' : delimiter;
}

// Compares a prefix, not a whole word: "class" matches the start of "classes" and leaves "es".
// Leading blanks of the input are gone by then, so a text that begins with a blank never matches.
// On failure p has still moved past those blanks.
bool MatchText(const wchar_t*& p, const wchar_t* text)
{
    p = SkipBlanks(p);
    if (!text || !*text)
        return false;
    // A mismatch at the text's 0 ends the comparison, so p is never read past its end.
    size_t i = 0;
    for (; text[i]; ++i)
        if (Fold(p[i]) != Fold(text[i]))
            return false;
    p = SkipBlanks(p + i);
    return true;
}

bool MatchToken(const wchar_t*& p, const wchar_t* token)
{
    p = SkipBlanks(p);
    if (!token)
        return false;
    size_t i = 0;
    for (;;) {
        bool textEnds = IsDelimiter(p[i]);
        bool tokenEnds = IsDelimiter(token[i]);
        // Any two delimiters count as equal ends: token "int" matches "int(" and the "(" is
        // passed. Against "integer" only the token has ended at index 3, so the match fails.
        if (textEnds && tokenEnds)
            break;
        if (textEnds != tokenEnds || Fold(p[i]) != Fold(token[i]))
            return false;
        ++i;
    }
    p += i;
    // Just one delimiter is passed and blanks after it stay, unlike in GetToken; a terminating 0
    // is not passed.
    if (*p)
        ++p; // past the delimiter
    return true;
}

bool SkipUntil(const wchar_t*& p, const wchar_t* text)
{
    p = SkipBlanks(p);
    if (!text || !*text)
        return false;
    // Tries each start up to the line's end, so a failed search never reaches the next line and
    // leaves p at the first character that is not a blank.
    for (const wchar_t* at = p; *at && *at != kLF; ++at) {
        size_t i = 0;
        while (text[i] && Fold(at[i]) == Fold(text[i]))
            ++i;
        if (!text[i]) {
            p = SkipBlanks(at + i);
            return true;
        }
    }
    return false;
}

bool StartsWith(View text, const wchar_t* prefix)
{
    if (!prefix)
        return false;
    size_t i = 0;
    // The length is tested before the character is read, because a view usually ends inside a
    // longer text and has no 0 of its own. An empty prefix matches everything, while MatchText
    // refuses an empty text.
    for (; prefix[i]; ++i)
        if (i >= text.n || Fold(text.text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

} // namespace CodeText

using namespace CodeText;

namespace {

// The caller's position, or null when the record does not give one.
const wchar_t** PositionOf(const wchar_t** pos)
{
    // Both the pointer and the position it points to must be set. The caller's own pointer is
    // returned, so the scan moves the caller's position directly.
    return pos && *pos ? pos : nullptr;
}

} // namespace

MRESULT CCodeTools::OnScanLine(void* param)
{
    auto* rec = static_cast<MSGS_CtScanLine*>(param);
    const wchar_t** pos = rec ? PositionOf(rec->pos) : nullptr;
    if (!pos)
        return CT_LINE_END;
    View text;
    MRESULT kind = ScanLine(*pos, rec->skipBlanks != 0, &text, rec->counter);
    // Also set for rule lines and at the end, which empties the caller's string.
    CodeTextStr::Set(rec->out, text);
    return kind;
}

MRESULT CCodeTools::OnMatchText(void* param)
{
    auto* rec = static_cast<MSGS_CtMatch*>(param);
    const wchar_t** pos = rec ? PositionOf(rec->pos) : nullptr;
    return pos && MatchText(*pos, rec->text) ? 1 : 0;
}

MRESULT CCodeTools::OnMatchToken(void* param)
{
    auto* rec = static_cast<MSGS_CtMatch*>(param);
    const wchar_t** pos = rec ? PositionOf(rec->pos) : nullptr;
    return pos && MatchToken(*pos, rec->text) ? 1 : 0;
}

MRESULT CCodeTools::OnSkipUntil(void* param)
{
    auto* rec = static_cast<MSGS_CtMatch*>(param);
    const wchar_t** pos = rec ? PositionOf(rec->pos) : nullptr;
    return pos && SkipUntil(*pos, rec->text) ? 1 : 0;
}

MRESULT CCodeTools::OnGetToken(void* param)
{
    auto* rec = static_cast<MSGS_CtGetToken*>(param);
    const wchar_t** pos = rec ? PositionOf(rec->pos) : nullptr;
    if (!pos)
        return 0;
    View token;
    wchar_t delimiter = GetToken(*pos, &token);
    CodeTextStr::Set(rec->out, token);
    // The last token of a text comes back with 0, as does a missing position, so a caller has to
    // look at the token before it stops on 0: "a b" gives "a" with a space, then "b" with 0.
    return static_cast<MRESULT>(delimiter);
}
