// CStr: setting and reading the whole text, comparing it, and converting it from and to 8-bit
// (UTF-8 in, 8-bit out) and 16-bit text.

#include "fwkc/text/CStr.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <cstring>

namespace {

// Another string's text and length, read through its messages; false for a null string or one
// without a text.
bool TextOf(IStr* s, const wchar_t** text, size_t* n)
{
    if (!s)
        return false;
    auto* t = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    if (!t)
        return false;
    *text = t;
    *n = static_cast<size_t>(s->Msg(STR_GET_COUNT, nullptr));
    return true;
}

// Characters before the first 0 among at most n.
size_t BoundedTextLength(const wchar_t* text, size_t n)
{
    size_t len = 0;
    while (len < n && text[len])
        ++len;
    return len;
}

size_t BoundedTextLength(const char* text, size_t n)
{
    return strnlen(text, n);
}

} // namespace

// ---- 16-bit text ----

MRESULT CStr::OnStrLoadText(void* param)
{
    auto* units = static_cast<const unsigned short*>(param);
    Empty();
    if (!units)
        return 0;
    size_t n = 0;
    while (units[n])
        ++n;
    if (!EnsureRoom(n))
        return 0;
    SetLength(static_cast<uint32_t>(WideText::Utf16Decode(units, n, m_text)));
    return m_length;
}

MRESULT CStr::OnStrSaveText(void* param)
{
    auto* out = static_cast<unsigned short*>(param);
    if (!out)
        return 0;
    // The caller sized the buffer with STR_SIZE16: one unit per character, so each character
    // gives its low 16 bits.
    for (uint32_t i = 0; i < m_length; ++i)
        out[i] = static_cast<unsigned short>(static_cast<uint32_t>(m_text[i]) & 0xFFFF);
    out[m_length] = 0;
    return m_length;
}

// ---- reading the text out ----

MRESULT CStr::OnStrGetTextA(void* param)
{
    auto* out = static_cast<char*>(param);
    if (!out)
        return 0;
    // One byte per character (the buffer holds length + 1 bytes), so this narrows rather than
    // encoding UTF-8.
    return static_cast<MRESULT>(WideText::Narrow(m_text, m_length, out));
}

MRESULT CStr::OnStrGetTextWCopy(void* param)
{
    auto* rec = static_cast<MSGS_StrCopyOut*>(param);
    if (!rec || !rec->buffer || rec->capacity == 0)
        return 0;
    uint32_t n = std::min(m_length, rec->capacity - 1);
    std::memmove(rec->buffer, m_text, n * sizeof(wchar_t));
    rec->buffer[n] = 0;
    return n;
}

// ---- setting the text ----

MRESULT CStr::OnStrSetText(void* param)
{
    const wchar_t* text = nullptr;
    size_t n = 0;
    if (!TextOf(static_cast<IStr*>(param), &text, &n)) {
        Empty();
        return 0;
    }
    SetChars(text, n);
    return m_length;
}

MRESULT CStr::OnStrSetTextA(void* param)
{
    auto* bytes = static_cast<const char*>(param);
    SetUtf8(bytes, bytes ? std::strlen(bytes) : 0);
    return m_length;
}

MRESULT CStr::OnStrSetTextW(void* param)
{
    auto* text = static_cast<const wchar_t*>(param);
    if (text == m_text)
        return 0; // its own text: nothing to change
    if (!text) {
        Empty();
        return 0;
    }
    SetChars(text, WideText::Length(text));
    return m_length;
}

MRESULT CStr::OnStrSetTextWD(void* param)
{
    auto* rec = static_cast<MSGS_StrTextDelim*>(param);
    if (!rec || !rec->text) {
        Empty();
        return 0;
    }
    auto delimiter = static_cast<wchar_t>(rec->delimiter);
    size_t n = 0;
    while (rec->text[n] && rec->text[n] != delimiter)
        ++n;
    SetChars(rec->text, n);
    return m_length;
}

MRESULT CStr::OnStrSetTextAN(void* param)
{
    auto* rec = static_cast<MSGS_StrTextAN*>(param);
    if (rec && rec->text)
        SetUtf8(rec->text, BoundedTextLength(rec->text, rec->n));
    else
        Empty();
    return m_length;
}

MRESULT CStr::OnStrSetTextWN(void* param)
{
    auto* rec = static_cast<MSGS_StrTextWN*>(param);
    if (!rec || !rec->text) {
        Empty();
        return 0;
    }
    SetChars(rec->text, BoundedTextLength(rec->text, rec->n));
    return m_length;
}

// ---- comparing ----

MRESULT CStr::OnStrCompare(void* param)
{
    const wchar_t* text = nullptr;
    size_t n = 0;
    TextOf(static_cast<IStr*>(param), &text, &n);
    return WideText::Compare(m_text, text);
}

MRESULT CStr::OnStrCompareW(void* param)
{
    return WideText::Compare(m_text, static_cast<const wchar_t*>(param));
}

MRESULT CStr::OnStrCompareCS(void* param)
{
    return WideText::CompareCS(m_text, static_cast<const wchar_t*>(param));
}

MRESULT CStr::OnStrCompareN(void* param)
{
    auto* rec = static_cast<MSGS_StrTextWN*>(param);
    if (!rec)
        return 0;
    // n = 0 means the whole given text; the caller learns that length through the record.
    if (rec->n == 0)
        rec->n = static_cast<uint32_t>(WideText::Length(rec->text));
    return WideText::CompareN(m_text, rec->text, rec->n);
}

// ---- appending ----

MRESULT CStr::OnStrAppend(void* param)
{
    const wchar_t* text = nullptr;
    size_t n = 0;
    if (TextOf(static_cast<IStr*>(param), &text, &n))
        AppendChars(text, n);
    return 0;
}

MRESULT CStr::OnStrAppendA(void* param)
{
    if (auto* bytes = static_cast<const char*>(param))
        AppendUtf8(bytes, std::strlen(bytes));
    return 0;
}

MRESULT CStr::OnStrAppendW(void* param)
{
    auto* text = static_cast<const wchar_t*>(param);
    AppendChars(text, WideText::Length(text));
    return 0;
}

MRESULT CStr::OnStrAppendWN(void* param)
{
    // Exactly n characters, 0 characters included.
    if (auto* rec = static_cast<MSGS_StrTextWN*>(param))
        AppendChars(rec->text, rec->n);
    return 0;
}

MRESULT CStr::OnStrAppendAN(void* param)
{
    // Exactly n bytes, 0 bytes included.
    auto* rec = static_cast<MSGS_StrTextAN*>(param);
    if (rec && rec->text)
        AppendUtf8(rec->text, rec->n);
    return 0;
}

// ---- single characters and conversions ----

MRESULT CStr::OnStrNeedUnicode()
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (static_cast<uint32_t>(m_text[i]) > 0xFF)
            return 1;
    return 0;
}

MRESULT CStr::OnStrGetC(void* param)
{
    uintptr_t index = ParamValue(param);
    return index < m_length ? static_cast<MRESULT>(static_cast<uint32_t>(m_text[index])) : 0;
}

MRESULT CStr::OnStrCvtBase64()
{
    auto* narrow = static_cast<unsigned char*>(SysMemAlloc(size_t(m_length) + 1));
    if (!narrow)
        return 0;
    WideText::Narrow(m_text, m_length, reinterpret_cast<char*>(narrow));
    IArray* bytes = MakeArrayFromBase64(narrow, m_length);
    SysMemFree(narrow);
    return reinterpret_cast<MRESULT>(bytes);
}
