// Drives two wide strings through a sequence of operations read from the input: every step picks a
// string operation (editing, searching and replacing, inserting and deleting, paths, case,
// trimming, conversions, appending formatted values, scanning at the scan position, setting and
// appending from a string's own text) and fills its record with values from the input: indices
// and counts of any size, negative positions, and texts that lie inside either string's own
// buffer. Every pointer handed over is valid for what the operation may read or write through
// it; only the values are hostile. After each step both strings must still report a length that
// ends at their terminator, and a string without 0 characters keeps none unless the step could
// have put one there.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Steps that may grow a string first empty one longer than this, so that doubling steps (a
// string appended to itself, percent-encoding) cannot exhaust memory or time.
constexpr uint32_t kMaxLength = 8192;

// Characters worth meeting often: separators, escapes, line ends, quotes, macro and INI marks.
const wchar_t kChars[] = L"aA.z/\\:%&;#$()=[]\n\r\t \"'@?,09_-+<>!xX{}";

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_p(data)
        , m_end(data + size)
    {
    }
    bool Done() const { return m_p == m_end; }
    uint8_t Byte() { return m_p < m_end ? *m_p++ : 0; }
    uint32_t U32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
    // An index or count: small, near the length, or at the edges of the 32-bit range.
    uint32_t Count(uint32_t length)
    {
        switch (Byte() % 10) {
        case 0:
            return 0;
        case 1:
            return length;
        case 2:
            return length + 1;
        case 3:
            return length ? length - 1 : 0;
        case 4:
            return 0xFFFFFFFFu - Byte();
        case 5:
            return 0x7FFFFFFFu + Byte() % 3;
        case 6:
            return U32();
        default:
            return Byte() % 24;
        }
    }
    // A size for an operation that allocates what it is told: moderate, or so large that the
    // string must refuse it rather than ask the heap.
    uint32_t Size()
    {
        uint8_t b = Byte();
        if (b % 4 == 0)
            return 0x40000000u + U32() % 0xC0000000u;
        return (b >> 2) * (b % 4 == 1 ? 64u : 1u);
    }
    wchar_t Char()
    {
        uint8_t b = Byte();
        if (b < 0x80)
            return kChars[b % (sizeof kChars / sizeof kChars[0] - 1)];
        if (b < 0xF0)
            return static_cast<wchar_t>(b);
        return static_cast<wchar_t>(U32()); // any 32-bit value, surrogates and negatives too
    }
    // Text without 0 characters, up to 63 of them.
    std::wstring Text()
    {
        std::wstring t(Byte() % 64, L'a');
        for (wchar_t& c : t)
            if ((c = Char()) == 0)
                c = L'0';
        return t;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

const wchar_t* TextOf(IStr* s)
{
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

uint32_t LengthOf(IStr* s)
{
    return static_cast<uint32_t>(s->Msg(STR_GET_COUNT, nullptr));
}

// A string that an operation made because it was given no output string is the caller's.
void ReleaseMade(MRESULT made, IStr* out)
{
    if (made && !out)
        reinterpret_cast<IStr*>(made)->Release();
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Answers STR_MACRO_VALUE with values from the input, chosen by the name's length; values may
// hold further macros.
class Resolver : public IMObject {
public:
    explicit Resolver(std::vector<std::wstring> values)
        : m_values(std::move(values))
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != STR_MACRO_VALUE || m_values.empty())
            return 0;
        auto* rec = static_cast<MSGS_StrMacroValue*>(param);
        const std::wstring& value = m_values[LengthOf(rec->name) % m_values.size()];
        rec->value->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(value.c_str()));
        return 0;
    }

private:
    std::vector<std::wstring> m_values;
};

class Machine {
public:
    Machine(Input& in, IStr* a, IStr* b)
        : m_in(in)
        , m_s { a, b }
    {
    }

    void Step();
    void CheckAll();

private:
    // A text for the record: null, from the input, a literal, or a pointer into either string's
    // buffer (at an offset within its text). Texts of the string "busy" are never used: that
    // string is the operation's output, which the operation may empty before reading them.
    const wchar_t* PickText(IStr* busy = nullptr);
    IStr* PickStr() { return m_s[m_in.Byte() % 2]; }
    IStr* PickStrOrNull()
    {
        uint8_t b = m_in.Byte() % 3;
        return b == 2 ? nullptr : m_s[b];
    }
    void Edit(IStr* s, unsigned int op);
    void Scan(IStr* s, unsigned int op);
    void Format(IStr* s, unsigned int op);

    Input& m_in;
    IStr* m_s[2];
    int Index(IStr* s) const { return s == m_s[0] ? 0 : 1; }

    bool m_zeroFree[2] = { true, true };
    bool m_hugeGranule[2] = { false, false }; // growth refused
    bool m_mayAddZero = false; // the step may put a 0 character into a string
    std::deque<std::wstring> m_texts; // keeps the input texts in place for the step
};

const wchar_t* Machine::PickText(IStr* busy)
{
    static const wchar_t* const kLiterals[] = { L"", L"a", L"$(", L")", L"\n[", L".txt", L"&amp;",
        L"%20", L"=", L"\r\n", L"/", L"sec", L"name=" };
    uint8_t kind = m_in.Byte() % 8;
    if (kind >= 5) {
        IStr* s = m_s[kind - 5 < 2 ? kind - 5 : m_in.Byte() % 2];
        if (s != busy) {
            const wchar_t* text = TextOf(s);
            uint32_t length = LengthOf(s);
            uint32_t at = m_in.Count(length);
            return text + (at <= length ? at : length);
        }
    }
    if (kind == 0)
        return nullptr;
    if (kind == 1)
        return kLiterals[m_in.Byte() % (sizeof kLiterals / sizeof kLiterals[0])];
    m_texts.push_back(m_in.Text());
    return m_texts.back().c_str();
}

void Machine::Edit(IStr* s, unsigned int op)
{
    IStr* other = s == m_s[0] ? m_s[1] : m_s[0];
    uint32_t length = LengthOf(s);
    switch (op) {
    case 0: {
        MSGS_StrInsertW rec { PickText(), static_cast<int32_t>(m_in.Count(length)),
            m_in.Count(length) };
        s->Msg(STR_INSERT_W, &rec);
        break;
    }
    case 1: {
        MSGS_StrInsert rec { PickStrOrNull(), static_cast<int32_t>(m_in.Count(length)),
            m_in.Count(length) };
        m_mayAddZero = true; // the source's characters as they are
        s->Msg(STR_INSERT, &rec);
        break;
    }
    case 2: {
        MSGS_StrInsertC rec { static_cast<uint32_t>(m_in.Char()),
            static_cast<int32_t>(m_in.Count(length)) };
        m_mayAddZero = rec.character == 0;
        s->Msg(STR_INSERT_C, &rec);
        // Growth is refused only under a granularity too large to allocate.
        Check(LengthOf(s) == length + 1 || (m_hugeGranule[Index(s)] && LengthOf(s) == length));
        break;
    }
    case 3: {
        MSGS_StrDelete rec { m_in.Count(length), m_in.Count(length) };
        Check(s->Msg(STR_DELETE, &rec) == LengthOf(s));
        break;
    }
    case 4: {
        MSGS_StrFind rec { PickText(), m_in.Count(length) };
        MRESULT at = s->Msg(STR_FIND_W, &rec);
        Check(at == -1 || (at >= 0 && at < static_cast<MRESULT>(length)));
        break;
    }
    case 5: {
        const wchar_t* pattern = PickText();
        MSGS_StrReplace rec { pattern, PickText(), m_in.Count(length), m_in.Count(length) };
        s->Msg(STR_REPLACE_W, &rec);
        break;
    }
    case 6: {
        MSGS_StrTextWN rec { PickText(), m_in.Count(length) };
        // Exactly n characters: the text must hold them, so n is cut to what it holds.
        if (!rec.text)
            rec.n = 0;
        else if (rec.n > std::wcslen(rec.text))
            rec.n = static_cast<uint32_t>(std::wcslen(rec.text) + (m_in.Byte() & 1));
        m_mayAddZero = true;
        s->Msg(STR_APPEND_WN, &rec);
        break;
    }
    case 7: {
        // Narrow bytes, from the input or from a string's own buffer read as bytes.
        std::string bytes;
        const char* text = nullptr;
        uint32_t limit = 0;
        if (m_in.Byte() & 1) {
            IStr* from = PickStr();
            text = reinterpret_cast<const char*>(TextOf(from));
            limit = (LengthOf(from) + 1) * sizeof(wchar_t);
        } else {
            for (wchar_t c : m_in.Text())
                bytes += static_cast<char>(c);
            text = bytes.c_str();
            limit = static_cast<uint32_t>(bytes.size() + 1);
        }
        MSGS_StrTextAN rec { text, m_in.Count(limit) };
        uint8_t which = m_in.Byte() % 4;
        if (which == 0) {
            rec.n = rec.n < limit ? rec.n : limit; // exactly n bytes: no more than there are
            m_mayAddZero = true;
            s->Msg(STR_APPEND_AN, &rec);
        } else if (which == 1) {
            s->Msg(STR_SET_TEXT_AN, &rec);
        } else if (which == 2) {
            s->Msg(STR_SET_TEXT_A, const_cast<char*>(text));
        } else {
            s->Msg(STR_APPEND_A, const_cast<char*>(text));
        }
        break;
    }
    case 8: {
        static const unsigned int kSets[] = { STR_SET_TEXT_W, STR_APPEND_W, STR_COMPARE_W,
            STR_COMPARE_CS, STR_CHG_FILE_TYPE, STR_SKIP_UNTIL, STR_SCAN_MATCH, STR_FMT_Q_TEXT };
        s->Msg(kSets[m_in.Byte() % (sizeof kSets / sizeof kSets[0])],
            const_cast<wchar_t*>(PickText()));
        break;
    }
    case 9: {
        MSGS_StrTextDelim d { PickText(), static_cast<uint32_t>(m_in.Char()) };
        MSGS_StrTextWN wn { PickText(), m_in.Count(length) };
        if (m_in.Byte() & 1) {
            s->Msg(STR_SET_TEXT_WD, &d);
        } else if (m_in.Byte() & 1) {
            s->Msg(STR_SET_TEXT_WN, &wn);
        } else {
            // The comparison stops at the first 0 of either text, whatever n says.
            s->Msg(STR_COMPARE_N, &wn);
        }
        break;
    }
    case 10: {
        static const unsigned int kWith[]
            = { STR_SET_TEXT, STR_APPEND, STR_COMPARE, STR_APPEND_NAMED_ITEM };
        IStr* from = PickStrOrNull();
        unsigned int msg = kWith[m_in.Byte() % 4];
        m_mayAddZero = true;
        if (msg == STR_APPEND_NAMED_ITEM) {
            MSGS_StrAppendNamedItem rec { PickText(), from };
            s->Msg(msg, &rec);
        } else {
            s->Msg(msg, from);
        }
        break;
    }
    case 11: {
        // Values as they come: keys, characters, line-end types, indices.
        static const unsigned int kValues[] = { STR_KEY, STR_APPEND_C, STR_RMV_LAST_CHR,
            STR_REMOVE_ALL_C, STR_TRUNCATE_AT_CHR, STR_CVT_EOL_TYPE, STR_GET_C, STR_LINE_TO_INDEX,
            STR_INDEX_TO_LINE, STR_SET_SCAN_POS, STR_SCAN_MATCH_CHR, STR_SET_SKIP_EOL,
            STR_SCAN_AT_EOS };
        unsigned int msg = kValues[m_in.Byte() % (sizeof kValues / sizeof kValues[0])];
        uint32_t value = m_in.Byte() & 1 ? static_cast<uint32_t>(m_in.Char()) : m_in.Count(length);
        m_mayAddZero = value == 0 || static_cast<wchar_t>(value) == 0;
        MRESULT r = s->Msg(msg, MsgParam(value));
        if (msg == STR_GET_C && value >= length)
            Check(r == 0);
        if (msg == STR_LINE_TO_INDEX)
            Check(r >= 0 && r <= static_cast<MRESULT>(length));
        break;
    }
    case 12: {
        // Operations without a parameter.
        static const unsigned int kPlain[] = { STR_EMPTY, STR_LINE_COUNT, STR_NEED_UNICODE,
            STR_APPEND_EOL, STR_EXACT_SIZE, STR_HTML_DECODE, STR_URL_ENCODE, STR_TRUNCATE_PATH,
            STR_CVT_WEB_TO_FILE_NAME, STR_CVT_FILE_TO_WEB_NAME, STR_FULL_FILE_NAME,
            STR_NAME_IN_PATH, STR_TYPE_IN_PATH, STR_CVT_LOWER_CASE, STR_TRUNCATE_FILE_TYPE,
            STR_SHRINK_WHITE_SPACE, STR_CVT_UPPER_CASE, STR_CLEAN_FILE_NAME, STR_TRIM_LEFT,
            STR_TRIM_RIGHT, STR_TRIM, STR_APPEND_LF, STR_FLIP_BYTE_ORDER, STR_EXPLICIT_EOL_ONLY,
            STR_SCAN_RESET, STR_SKIP_WHITE_SPACE, STR_SKIP_TO_SOL, STR_SCAN_CHR, STR_PEEK_CHR,
            STR_SCAN_PTR, STR_SIZE16 };
        unsigned int msg = kPlain[m_in.Byte() % (sizeof kPlain / sizeof kPlain[0])];
        m_mayAddZero = msg == STR_HTML_DECODE;
        MRESULT r = s->Msg(msg, nullptr);
        if (msg == STR_NAME_IN_PATH || msg == STR_TYPE_IN_PATH || msg == STR_SCAN_PTR) {
            auto* p = reinterpret_cast<const wchar_t*>(r);
            Check(!p || (p >= TextOf(s) && p <= TextOf(s) + LengthOf(s)));
        }
        break;
    }
    case 13: {
        // Sizes: granularity, capacity, length set or added by a caller who then writes the
        // characters itself.
        uint32_t n = m_in.Size();
        switch (m_in.Byte() % 4) {
        case 0:
            m_hugeGranule[Index(s)] = n >= 2048;
            s->Msg(STR_SET_GRANULARITY, MsgParam(n < 2048 ? n : n | 0x40000000u));
            break;
        case 1:
            s->Msg(STR_CHECK_SIZE, MsgParam(n));
            break;
        case 2: {
            s->Msg(STR_SET_COUNT, MsgParam(n));
            uint32_t now = LengthOf(s);
            auto* text = const_cast<wchar_t*>(TextOf(s));
            for (uint32_t i = length; i < now; ++i)
                text[i] = L'x';
            break;
        }
        default: {
            s->Msg(STR_ADD_COUNT, MsgParam(n));
            uint32_t now = LengthOf(s);
            auto* text = const_cast<wchar_t*>(TextOf(s));
            for (uint32_t i = length; i < now; ++i)
                text[i] = L'y';
            text[now] = 0;
            break;
        }
        }
        break;
    }
    case 14: {
        // Reading the text out into buffers of just the size the caller must give.
        std::vector<wchar_t> wide(length + 1);
        std::vector<unsigned short> units(length + 1);
        std::vector<char> bytes(length + 1);
        MSGS_StrCopyOut copy { wide.data(), m_in.Count(length + 1) };
        if (copy.capacity > wide.size())
            copy.capacity = static_cast<uint32_t>(wide.size());
        Check(s->Msg(STR_GET_TEXT_W_COPY, &copy) <= static_cast<MRESULT>(length));
        Check(s->Msg(STR_SAVE_TEXT, units.data()) == static_cast<MRESULT>(length));
        s->Msg(STR_GET_TEXT_A, bytes.data());
        if (m_in.Byte() & 1) {
            // 16-bit text back in, up to its first 0 unit.
            m_mayAddZero = false;
            s->Msg(STR_LOAD_TEXT, units.data());
        } else if (auto* array = reinterpret_cast<IMObject*>(s->Msg(STR_CVT_BASE64, nullptr))) {
            array->Release();
        }
        break;
    }
    default: {
        // The serial form, written by one string and read by another (or the same).
        Ref<IArray> stream(MakeArray(1, 64, 1));
        if (!stream)
            break;
        s->Msg(OBJ_SERIALIZE, stream.get());
        if (m_in.Byte() & 1) {
            // Cut or extended by the input, so the stored length lies.
            uint32_t n = static_cast<uint32_t>(stream->Msg(ARY_COUNT, nullptr));
            stream->Msg(ARY_SET_COUNT, MsgParam(m_in.Count(n) % (n + 64)));
        }
        stream->Msg(ARY_SET_IX, MsgParam(0));
        m_mayAddZero = true;
        (m_in.Byte() & 1 ? other : s)->Msg(OBJ_DESERIALIZE, stream.get());
        break;
    }
    }
}

void Machine::Scan(IStr* s, unsigned int op)
{
    Ref<IStr> spare(MakeStr());
    if (!spare)
        return;
    // The output: the other string, the scanned string itself, a fresh one, or none.
    IStr* out = nullptr;
    switch (m_in.Byte() % 4) {
    case 0:
        out = s == m_s[0] ? m_s[1] : m_s[0];
        break;
    case 1:
        out = s;
        break;
    case 2:
        out = spare.get();
        break;
    default:
        break;
    }
    m_mayAddZero = true; // outputs take characters from the other string's text
    switch (op % 12) {
    case 0: {
        static const unsigned int kOut[] = { STR_SCAN_NAME, STR_SCAN_FILE_NAME, STR_SCAN_Q_TEXT,
            STR_SCAN_TOKEN };
        MSGS_StrScanOut rec { out };
        s->Msg(kOut[m_in.Byte() % 4], &rec);
        break;
    }
    case 1: {
        MSGS_StrScanUntil rec { PickText(out), &out };
        s->Msg(STR_SCAN_UNTIL, &rec);
        break;
    }
    case 2: {
        MSGS_StrNamedItem rec { PickText(out), &out, static_cast<uint8_t>(m_in.Byte() & 1) };
        s->Msg(STR_SCAN_NAMED_ITEM, &rec);
        break;
    }
    case 3:
        s->Msg(m_in.Byte() & 1 ? STR_SCAN_LINE : STR_SCAN_DATA_LINE, out);
        break;
    case 4: {
        MSGS_StrSplit rec { PickText(out), out };
        ReleaseMade(s->Msg(STR_SPLIT, &rec), out);
        break;
    }
    case 5: {
        MSGS_StrSection rec { PickText(out), out };
        ReleaseMade(s->Msg(STR_SCAN_SECTION, &rec), out);
        break;
    }
    case 6: {
        MSGS_StrNameValue rec { out, m_in.Byte() & 1 ? out : PickStrOrNull() };
        s->Msg(STR_SCAN_NAME_VALUE, &rec);
        break;
    }
    case 7: {
        const wchar_t* section = PickText();
        const wchar_t* name = PickText();
        MSGS_StrUpdNameValue rec { section, name, PickText() };
        s->Msg(STR_UPD_NAME_VALUE, &rec);
        break;
    }
    case 8: {
        std::vector<std::wstring> values(m_in.Byte() % 4);
        for (std::wstring& v : values)
            v = m_in.Text();
        Resolver resolver(std::move(values));
        s->Msg(STR_EXPAND_MACROS, &resolver);
        break;
    }
    case 9: {
        // A packed keyword list from the input: names ended by 0, the list by an empty name.
        std::wstring list;
        for (int k = m_in.Byte() % 4; k > 0; --k)
            list += m_in.Text() + L'\0';
        list += L'\0';
        s->Msg(STR_SCAN_KEYWORD, list.data());
        break;
    }
    case 10: {
        std::vector<wchar_t> buffer(m_in.Byte() % 16 + 1);
        MSGS_StrCopyOut rec { buffer.data(), m_in.Count(static_cast<uint32_t>(buffer.size())) };
        if (rec.capacity > buffer.size())
            rec.capacity = static_cast<uint32_t>(buffer.size());
        s->Msg(STR_SCAN_CSV, &rec);
        break;
    }
    default: {
        // Numbers and typed data read at the scan position.
        alignas(8) unsigned char value[16 * sizeof(double)] = {};
        static const unsigned int kNumbers[] = { STR_SCAN_INT, STR_SCAN_INT64, STR_SCAN_U_INT,
            STR_SCAN_U_INT64, STR_SCAN_IP_ADR, STR_SCAN_DBL, STR_SCAN_BRNG, STR_SCAN_POINT2,
            STR_SCAN_POINT3, STR_SCAN_BOOL, STR_SCAN_TIME };
        uint8_t pick = m_in.Byte() % (sizeof kNumbers / sizeof kNumbers[0] + 1);
        if (pick < sizeof kNumbers / sizeof kNumbers[0]) {
            s->Msg(kNumbers[pick], value);
            break;
        }
        static const int32_t kTable[] = { 3, 0, 7, -1 };
        std::wstring names = m_in.Text() + L'\0' + m_in.Text() + L'\0' + L'\0';
        std::vector<wchar_t> wide(m_in.Byte() % 12 + 1);
        Ref<IArray> points(MakeArray(m_in.Byte() % 32 + 1, 4, 8));
        if (points)
            points->Msg(ARY_SET_COUNT, MsgParam(m_in.Byte() % 4));
        MSGS_StrDatum datum { static_cast<int32_t>(m_in.Byte() % 8 == 0 ? m_in.U32()
                                                                       : m_in.Byte() % 70),
            value, names.c_str(), m_in.Byte() & 1 ? reinterpret_cast<uintptr_t>(kTable) : 0 };
        if (datum.type == 200 + m_in.Byte() % 8)
            datum.type = 205 + m_in.Byte() % 2;
        if (datum.type == 50 || datum.type == 51)
            datum.data = out;
        else if (datum.type == 55) {
            datum.data = wide.data();
            datum.extra = wide.size();
        } else if (datum.type == 205 || datum.type == 206)
            datum.data = points.get();
        else if (datum.type == 23)
            datum.extra = m_in.U32();
        if (datum.data)
            s->Msg(STR_TEXT2DATA, &datum);
        break;
    }
    }
}

void Machine::Format(IStr* s, unsigned int op)
{
    alignas(8) unsigned char value[16 * sizeof(double)];
    for (unsigned char& b : value)
        b = m_in.Byte();
    uint32_t v = m_in.U32();
    switch (op % 4) {
    case 0: {
        // The ids whose parameter is the value itself.
        static const unsigned int kByValue[] = { STR_FMT_INT32, STR_FMT_U_INT32, STR_FMT_HEX8,
            STR_FMT_IP_ADR, STR_FMT_INT2 };
        s->Msg(kByValue[m_in.Byte() % 5], MsgParam(v));
        break;
    }
    case 1: {
        // The ids that read a value (or a record of that size) at the pointer.
        static const unsigned int kByPointer[] = { STR_FMT_INT64, STR_FMT_U_INT64, STR_FMT_HEX32,
            STR_FMT_HEX64, STR_FMT_DBL, STR_FMT_DBL_EX, STR_FMT_P2, STR_FMT_P3, STR_FMT_BRNG,
            STR_FMT_A_WID, STR_FMT_TIME, STR_FMT_DATE, STR_FMT_DATE_TIME, STR_FMT_DIST,
            STR_FMT_FLOAT, STR_FMT_F_DIST, STR_FMT_FP2, STR_FMT_FP3, STR_FMT_F_BRNG,
            STR_FMT_FA_WID };
        s->Msg(kByPointer[m_in.Byte() % (sizeof kByPointer / sizeof kByPointer[0])], value);
        break;
    }
    case 2: {
        // A typed datum as text; pointer types get a pointer of their kind.
        static const int32_t kTable[] = { 4, 1, 9, -1 };
        std::wstring names = m_in.Text() + L'\0' + m_in.Text() + L'\0' + L'\0';
        Ref<IArray> points(MakeArray(m_in.Byte() % 32 + 1, 4, 8));
        if (points)
            points->Msg(ARY_SET_COUNT, MsgParam(m_in.Byte() % 4));
        MSGS_StrDatum datum { static_cast<int32_t>(m_in.Byte() % 8 == 0 ? v : v % 70), value,
            names.c_str(), m_in.Byte() & 1 ? reinterpret_cast<uintptr_t>(kTable) : 0 };
        if (m_in.Byte() % 8 == 0)
            datum.type = 205 + m_in.Byte() % 2;
        if (datum.type == 3 || datum.type == 55)
            datum.data = const_cast<wchar_t*>(PickText());
        else if (datum.type == 50 || datum.type == 51)
            datum.data = PickStrOrNull();
        else if (datum.type == 205 || datum.type == 206)
            datum.data = points.get();
        else if (datum.type == 23)
            datum.extra = m_in.U32();
        s->Msg(STR_DATA2TEXT, &datum);
        break;
    }
    default: {
        // Factories over a string's text with indices and counts.
        IStr* from = PickStrOrNull();
        const wchar_t* text = PickText();
        uint32_t i = m_in.Count(from ? LengthOf(from) : 8);
        uint32_t n = m_in.Count(from ? LengthOf(from) : 8);
        Ref<IStr> made;
        switch (m_in.Byte() % 5) {
        case 0:
            made.reset(MakeSubStr(from, i, n));
            break;
        case 1:
            made.reset(MakeSubStr(text, i, n));
            break;
        case 2:
            made.reset(MakeStr(text, n));
            break;
        case 3: {
            std::vector<unsigned short> units(m_in.Byte() % 16);
            for (unsigned short& u : units)
                u = static_cast<unsigned short>(m_in.U32());
            units.push_back(0);
            made.reset(MakeStr16(units.data(), n % units.size()));
            break;
        }
        default:
            made.reset(MakeStrBase64(value, v % sizeof value));
            break;
        }
        if (made) {
            m_mayAddZero = true;
            s->Msg(STR_SET_TEXT, made.get());
        }
        break;
    }
    }
}

void Machine::Step()
{
    m_texts.clear();
    m_mayAddZero = false;
    IStr* s = PickStr();
    uint8_t op = m_in.Byte();
    // Growing steps on a long text start from an empty one.
    if (LengthOf(s) > kMaxLength || LengthOf(s == m_s[0] ? m_s[1] : m_s[0]) > kMaxLength) {
        m_s[0]->Msg(STR_EMPTY, nullptr);
        m_s[1]->Msg(STR_EMPTY, nullptr);
    }
    if (op < 160)
        Edit(s, op % 16);
    else if (op < 220)
        Scan(s, op);
    else
        Format(s, op);
}

void Machine::CheckAll()
{
    for (int k = 0; k < 2; ++k) {
        IStr* s = m_s[k];
        const wchar_t* text = TextOf(s);
        uint32_t length = LengthOf(s);
        Check(text != nullptr);
        Check(text[length] == 0);
        Check(s->Msg(STR_SIZE16, nullptr) == 2 * static_cast<MRESULT>(length) + 2);
        size_t firstZero = std::wcslen(text);
        Check(firstZero <= length);
        bool zeroFree = firstZero == length;
        if (m_zeroFree[k] && !zeroFree)
            Check(m_mayAddZero);
        m_zeroFree[k] = zeroFree;
        // The scan position never passes the terminator.
        auto* at = reinterpret_cast<const wchar_t*>(s->Msg(STR_SCAN_PTR, nullptr));
        Check(at >= text && at <= text + length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        Input in(data, size);
        std::wstring first = in.Text();
        Ref<IStr> a(MakeStr(first.c_str()));
        Ref<IStr> b(MakeStr(WideInput(data, size % 97).c_str()));
        if (a && b) {
            Machine machine(in, a.get(), b.get());
            machine.CheckAll();
            for (int steps = 0; steps < 256 && !in.Done(); ++steps) {
                machine.Step();
                machine.CheckAll();
            }
        }
    }
    return 0;
}
