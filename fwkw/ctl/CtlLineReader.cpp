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

bool CtlLineReader::Scan(unsigned int msg, void* rec)
{
    m_ok = m_ok && GPSend(GP_SERVICES, msg, rec) != 0;
    return m_ok;
}

bool CtlLineReader::Int(int32_t& value)
{
    MSGS_SvcScanInt rec { &m_at, &value, &m_delim };
    return Scan(SVC_SCAN_INT, &rec);
}

bool CtlLineReader::Loc(CTRLLOC& loc)
{
    MSGS_SvcScanCtlLoc rec { &m_at, &loc, &m_delim };
    return Scan(SVC_SCAN_CTL_LOC, &rec);
}

bool CtlLineReader::QText(wchar_t* out, uint32_t capacity)
{
    if (!out || !capacity)
        return m_ok = false;
    if (!m_ok)
        return false;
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
            return m_ok = false;
        size = rest;
        buffer = std::make_unique_for_overwrite<wchar_t[]>(size);
        rec.output = buffer.get();
        rec.capacity = static_cast<uint32_t>(size);
        if (!Scan(SVC_SCAN_Q_TEXT, &rec))
            return false;
    }
    size_t n = std::wcslen(buffer.get());
    if (n >= capacity)
        n = capacity - 1;
    std::wmemcpy(out, buffer.get(), n);
    out[n] = 0;
    return true;
}

bool CtlLineReader::Keyword(const wchar_t* packedList, uint32_t& value)
{
    MSGS_SvcScanKeyword rec { &m_at, &value, &m_delim, packedList };
    return Scan(SVC_SCAN_KEYWORD, &rec) && value != 0;
}

bool CtlLineReader::Flags()
{
    MSGS_SvcScanFlags rec { &m_at, &m_delim };
    return Scan(SVC_SCAN_FLAGS, &rec);
}

bool CtlLineReader::Flag(const wchar_t* name)
{
    return GPSend(GP_SERVICES, SVC_TEST_FLAG, const_cast<wchar_t*>(name)) != 0;
}

bool CtlLineReader::Commit()
{
    if (m_ok)
        *m_cursor = const_cast<wchar_t*>(m_at);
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
