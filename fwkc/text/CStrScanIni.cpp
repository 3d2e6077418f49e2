// CStr: the structures of the system's text files: splitting at a separator, INI sections,
// name-value lines, data lines with // comments, updating a value in a section, $(name) macros
// and written escapes.

#include "fwkc/text/CStr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/text/LineChars.h"
#include "fwkc/text/ValueScan.h"
#include "fwkc/text/WideText.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Expansions of one STR_EXPAND_MACROS call: values that expand into ever more macros (each one
// a new name, so no cycle) stop here instead of exhausting memory.
constexpr size_t kMaxMacroExpansions = 65536;

// The values being expanded around the macro at hand, outermost first: each is the stretch of
// text that a macro's value filled. A macro inside the value of a macro of the same name would
// expand for ever. Each stretch keeps its end as the distance from the end of the text, which a
// replacement inside it does not change, so the stretches never need moving.
class MacroNesting {
public:
    // Keeps only the stretches that hold position q of a text of length n.
    void EnterAt(uint32_t q, uint32_t n)
    {
        while (!m_stack.empty() && !(m_stack.back().start <= q && q < n - m_stack.back().tail))
            Pop();
    }

    bool Holds(const std::wstring& name) const { return m_names.count(name) != 0; }

    // The macro at q (old characters) was replaced by now characters, leaving n. Stretches that
    // the macro ran out of no longer hold what follows; the new value's stretch goes inside.
    void Replaced(uint32_t q, uint32_t old, uint32_t now, uint32_t n, std::wstring name)
    {
        uint32_t before = n - now + old;
        while (!m_stack.empty() && before - m_stack.back().tail < q + old)
            Pop();
        if (now) {
            m_names.insert(name);
            m_stack.push_back({ q, n - (q + now), std::move(name) });
        }
    }

private:
    void Pop()
    {
        m_names.erase(m_names.find(m_stack.back().name));
        m_stack.pop_back();
    }

    struct Stretch {
        uint32_t start;
        uint32_t tail; // characters after its end
        std::wstring name;
    };
    std::vector<Stretch> m_stack;
    std::multiset<std::wstring> m_names;
};

std::wstring IniTextOf(IStr* s)
{
    auto* text = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    auto n = static_cast<size_t>(s->Msg(STR_GET_COUNT, nullptr));
    return std::wstring(text, n);
}

} // namespace

MRESULT CStr::OnStrSplit(void* param)
{
    auto* rec = static_cast<MSGS_StrSplit*>(param);
    if (!rec || rec->part == this)
        return 0;
    size_t n = WideText::Length(rec->separator);
    int64_t at = rec->separator ? FindCS(rec->separator, n, 0) : -1;
    if (at < 0) {
        if (rec->part)
            rec->part->Msg(STR_EMPTY, nullptr);
        return 0;
    }
    IStr* part = rec->part ? rec->part : MakeStr();
    if (!part)
        return 0;
    auto after = static_cast<uint32_t>(at + n);
    SetOutput(part, after, m_length - after);
    SetLength(static_cast<uint32_t>(at));
    return reinterpret_cast<MRESULT>(part);
}

MRESULT CStr::OnStrScanSection(void* param)
{
    auto* rec = static_cast<MSGS_StrSection*>(param);
    if (!rec || !rec->section || rec->body == this)
        return 0;
    if (rec->body)
        rec->body->Msg(STR_EMPTY, nullptr);
    std::wstring header = L"\n[" + std::wstring(rec->section) + L"]";
    m_scanPos = 0;
    if (!SkipUntil(header.c_str()))
        return 0;
    OnStrSkipToSol();
    uint32_t start = m_scanPos;
    uint32_t end = m_length;
    if (m_scanPos < m_length && m_text[m_scanPos] == L'[') {
        // The next section follows at once: this one has no body (its line end was passed
        // above, so searching LF '[' would run into the next section's body).
        end = start;
    } else if (int64_t next = FindCS(L"\n[", 2, m_scanPos); next >= 0) {
        end = static_cast<uint32_t>(next + 1);
        m_scanPos = static_cast<uint32_t>(next + 2);
    }
    if (end == start)
        return 0;
    IStr* body = rec->body ? rec->body : MakeStr();
    if (!body)
        return 0;
    SetOutput(body, start, end - start);
    return reinterpret_cast<MRESULT>(body);
}

MRESULT CStr::OnStrScanNameValue(void* param)
{
    auto* rec = static_cast<MSGS_StrNameValue*>(param);
    if (!rec || !rec->name || !rec->value || rec->name == this || rec->value == this)
        return 0;
    uint32_t start = m_scanPos;
    while (m_scanPos < m_length && !LineEndLength(m_scanPos))
        ++m_scanPos;
    uint32_t n = m_scanPos - start;
    m_scanPos += LineEndLength(m_scanPos);
    uint32_t k = 0;
    while (k < n && m_text[start + k] != L'=')
        ++k;
    if (k == 0 || k >= n) {
        // Not a name-value line: nothing is consumed.
        m_scanPos = start;
        rec->name->Msg(STR_EMPTY, nullptr);
        rec->value->Msg(STR_EMPTY, nullptr);
        return 0;
    }
    SetOutput(rec->name, start, k);
    SetOutput(rec->value, start + k + 1, n - k - 1);
    return 1;
}

MRESULT CStr::OnStrScanDataLine(void* param)
{
    auto* out = static_cast<IStr*>(param);
    if (out == this)
        return 0;
    if (out)
        out->Msg(STR_EMPTY, nullptr);
    while (m_scanPos < m_length) {
        uint32_t start = m_scanPos;
        uint32_t end = start;
        while (end < m_length && !LineEndLength(end))
            ++end;
        uint32_t dataEnd = start;
        while (dataEnd < end
            && !(m_text[dataEnd] == L'/' && dataEnd + 1 < end && m_text[dataEnd + 1] == L'/'))
            ++dataEnd;
        m_scanPos = end + LineEndLength(end);
        for (uint32_t i = start; i < dataEnd; ++i) {
            if (!ValueScan::IsBlank(m_text[i])) {
                m_dataLineStart = start;
                SetOutput(out, start, dataEnd - start);
                return dataEnd - start;
            }
        }
    }
    m_dataLineStart = m_length;
    return 0;
}

MRESULT CStr::OnStrExpandMacros(void* param)
{
    auto* resolver = static_cast<IMObject*>(param);
    if (!resolver)
        return 0;
    Ref<IStr> name(MakeStr());
    Ref<IStr> value(MakeStr());
    if (!name || !value)
        return 0;
    MacroNesting nesting;
    // Each round looks for the first $( again, so a value that holds one is expanded in turn.
    // Text before the last one found holds none, and the replacement can complete one only from
    // the character before it on: the search starts there.
    uint32_t from = 0;
    for (size_t round = 0; round < kMaxMacroExpansions; ++round) {
        int64_t at = FindCS(L"$(", 2, from);
        if (at < 0)
            break;
        int64_t close = FindCS(L")", 1, static_cast<uint32_t>(at + 2));
        if (close < 0)
            break; // the rest of the text stays as it is
        auto q = static_cast<uint32_t>(at);
        from = q ? q - 1 : 0;
        auto nameLength = static_cast<uint32_t>(close - at - 2);
        std::wstring macro(m_text + q + 2, nameLength);
        value->Msg(STR_EMPTY, nullptr);
        // A macro inside the value of a macro of the same name (directly or through others) is
        // dropped like a name that the resolver does not know.
        nesting.EnterAt(q, m_length);
        if (!nesting.Holds(macro)) {
            SetOutput(name.get(), q + 2, nameLength);
            MSGS_StrMacroValue request { name.get(), value.get() };
            resolver->Msg(STR_MACRO_VALUE, &request);
        }
        std::wstring text = IniTextOf(value.get());
        DeleteChars(q, nameLength + 3);
        if (!InsertChars(q, text.data(), text.size()))
            break;
        nesting.Replaced(
            q, nameLength + 3, static_cast<uint32_t>(text.size()), m_length, std::move(macro));
    }
    m_scanPos = 0;
    return 0;
}

MRESULT CStr::OnStrExplicitEolOnly()
{
    // In place: the text only shrinks, so the writer never overtakes the reader.
    uint32_t w = 0;
    for (uint32_t i = 0; i < m_length; ++i) {
        wchar_t c = m_text[i];
        if (c == kLF || c == kCR)
            continue;
        if (c == L'\\' && i + 1 < m_length) {
            wchar_t next = m_text[i + 1];
            if (next == L'\\' || next == L'r' || next == L'n') {
                m_text[w++] = next == L'r' ? kCR : next == L'n' ? kLF : L'\\';
                ++i;
                continue;
            }
        }
        m_text[w++] = c;
    }
    SetLength(w);
    return 0;
}

MRESULT CStr::OnStrUpdNameValue(void* param)
{
    auto* rec = static_cast<MSGS_StrUpdNameValue*>(param);
    if (!rec || !rec->section || !rec->name)
        return 0;
    std::wstring key = std::wstring(rec->name) + L"=";
    std::wstring value = rec->value ? rec->value : L"";
    std::wstring header = L"\n[" + std::wstring(rec->section) + L"]";
    m_scanPos = 0;
    if (!SkipUntil(header.c_str())) {
        std::wstring add = header + L"\n" + key + value + L"\n";
        int64_t end = FindCS(L"\n[END]", 6, 0);
        InsertChars(end >= 0 ? static_cast<uint32_t>(end) : m_length, add.data(), add.size());
        return 0;
    }
    std::wstring line = key + value + L"\n";
    for (;;) {
        auto n = static_cast<uint32_t>(OnStrScanDataLine(nullptr));
        if (n == 0) {
            // A last line without its line end gets one, so the new line does not join it.
            if (m_length && m_text[m_length - 1] != kLF && m_text[m_length - 1] != kCR)
                line.insert(line.begin(), kLF);
            AppendChars(line.data(), line.size());
            return 0;
        }
        uint32_t s = m_dataLineStart;
        if (m_text[s] == L'[') {
            InsertChars(s, line.data(), line.size());
            return 0;
        }
        bool hasEquals = false;
        for (uint32_t i = s; i < s + n; ++i)
            hasEquals = hasEquals || m_text[i] == L'=';
        if (hasEquals && n >= key.size()
            && WideText::CompareN(m_text + s, key.c_str(), key.size()) == 0) {
            // The old value runs to the line end, which stays as it is (CR LF included).
            auto from = static_cast<uint32_t>(s + key.size());
            uint32_t to = from;
            while (to < m_length && m_text[to] != kLF && m_text[to] != kCR)
                ++to;
            DeleteChars(from, to - from);
            InsertChars(from, value.data(), value.size());
            return 0;
        }
    }
}
