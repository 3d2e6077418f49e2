#include "fwkw/ctl/CtlLineReader.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>

CtlLineReader::CtlLineReader(wchar_t** cursor, IControl** parent)
    : m_cursor(cursor)
    , m_parent(parent)
    , m_ok(cursor && *cursor && parent)
{
    if (m_ok)
        m_at = *cursor;
}

namespace {

CtlLineReader::Failure& Failed()
{
    static CtlLineReader::Failure failure;
    return failure;
}

} // namespace

const CtlLineReader::Failure& CtlLineReader::LastFailure()
{
    return Failed();
}

void CtlLineReader::ClearFailure()
{
    Failed() = Failure {};
}

bool CtlLineReader::Field(const wchar_t* expected, bool ok, const wchar_t* at)
{
    ++m_field;
    if (!ok && m_ok) {
        Failure& f = Failed();
        f.field = m_field;
        f.expected = expected;
        f.line = *m_cursor ? *m_cursor : L"";
        f.at = at ? at : L"";
    }
    m_ok = m_ok && ok;
    return m_ok;
}

bool CtlLineReader::Scan(unsigned int msg, void* rec)
{
    return m_ok && GPSend(GP_SERVICES, msg, rec) != 0;
}

bool CtlLineReader::Int(int32_t& value)
{
    const wchar_t* at = m_at;
    MSGS_SvcScanInt rec { &m_at, &value, &m_delim };
    return Field(L"a whole number", Scan(SVC_SCAN_INT, &rec), at);
}

bool CtlLineReader::Loc(CTRLLOC& loc)
{
    const wchar_t* at = m_at;
    MSGS_SvcScanCtlLoc rec { &m_at, &loc, &m_delim };
    return Field(L"a location: its keyword, then x, y, width, height and size", Scan(SVC_SCAN_CTL_LOC, &rec), at);
}

bool CtlLineReader::QText(wchar_t* out, uint32_t capacity)
{
    if (!out || !capacity)
        return m_ok = false;
    if (!m_ok)
        return false;
    const wchar_t* at = m_at;
    constexpr const wchar_t* expected = L"a quoted text";
    // The scanner refuses a quoted text longer than its buffer. No quoted text is longer than
    // what is left of the description, so a second scan into a buffer of that size reads it
    // whole; it is cut below.
    // The scanner ends what it writes with a 0 (a failed scan leaves an empty text), so the
    // buffer is not cleared first.
    size_t size = QTEXT_CHARS;
    auto buffer = std::make_unique_for_overwrite<wchar_t[]>(size);
    MSGS_SvcScanText rec { &m_at, buffer.get(), &m_delim, QTEXT_CHARS };
    if (!GPSend(GP_SERVICES, SVC_SCAN_Q_TEXT, &rec)) {
        const size_t rest = std::min<size_t>(std::wcslen(m_at) + 1, UINT32_MAX);
        if (rest <= size)
            return Field(expected, false, at);
        size = rest;
        buffer = std::make_unique_for_overwrite<wchar_t[]>(size);
        rec.output = buffer.get();
        rec.capacity = static_cast<uint32_t>(size);
        if (!Scan(SVC_SCAN_Q_TEXT, &rec))
            return Field(expected, false, at);
    }
    Field(expected, true, at);
    size_t n = std::wcslen(buffer.get());
    if (n >= capacity)
        n = capacity - 1;
    std::wmemcpy(out, buffer.get(), n);
    out[n] = 0;
    return true;
}

bool CtlLineReader::Keyword(const wchar_t* packedList, uint32_t& value)
{
    const wchar_t* at = m_at;
    MSGS_SvcScanKeyword rec { &m_at, &value, &m_delim, packedList };
    const bool ok = Scan(SVC_SCAN_KEYWORD, &rec) && value != 0;
    return Field(L"a keyword of its list", ok, at);
}

bool CtlLineReader::Flags()
{
    const wchar_t* at = m_at;
    MSGS_SvcScanFlags rec { &m_at, &m_delim };
    return Field(L"the flags word (NONE for none)", Scan(SVC_SCAN_FLAGS, &rec), at);
}

bool CtlLineReader::Flag(const wchar_t* name)
{
    return GPSend(GP_SERVICES, SVC_TEST_FLAG, const_cast<wchar_t*>(name)) != 0;
}

bool CtlLineReader::Commit()
{
    // A line that scanned leaves no failure behind, so the last one recorded is the line that
    // stopped a build.
    if (m_ok) {
        *m_cursor = const_cast<wchar_t*>(m_at);
        ClearFailure();
    }
    return m_ok;
}

IControl* MakeFromIdLoc(wchar_t** cursor, IControl** parent, IdLocMaker make)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    CTRLLOC loc {};
    if (!line.IdLoc(id, loc) || !line.Commit())
        return nullptr;
    return make(line.Parent(), static_cast<unsigned int>(id), &loc);
}
