#include "fwkc/data/CDStreamSink.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cstring>
#include <cwchar>
#include <vector>

CDStreamSink::CDStreamSink(IArray* array, IStr* str, unsigned char* base, uint32_t capacity)
    : m_str(str)
    , m_array(array)
    , m_base(base)
    , m_capacity(base ? capacity : 0)
    , m_writePos(base)
{
}

CDStreamSink::CDStreamSink(const wchar_t* name, bool text)
    : m_ownsTargets(true)
{
    if (text)
        m_str = MakeStr();
    else
        m_array = MakeArray(1, 0x40000, 1);
    // A name that is missing or does not fit a path buffer would write no file, or another
    // one: the sink fails at once and for good.
    size_t length = name ? WideText::Length(name) : 0;
    if (length == 0 || length >= FWK_MAX_PATH)
        m_link.error = PIPE_ERR_WRITE;
    else
        std::wmemcpy(m_fileName, name, length + 1);
}

CDStreamSink::~CDStreamSink()
{
    if (!m_ownsTargets)
        return;
    if (m_str)
        m_str->Release();
    if (m_array)
        m_array->Release();
}

MRESULT CDStreamSink::OnReset()
{
    // The error stays: a sink that failed stops the next run at its first query.
    SendMsg(m_str, STR_EMPTY);
    SendMsg(m_array, ARY_EMPTY);
    m_writePos = m_base;
    m_written = 0;
    m_partialCount = 0;
    SendMsg(m_link.sink, PIPE_RESET);
    return 0;
}

MRESULT CDStreamSink::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (m_link.error != PIPE_ERR_NONE || !rec || rec->n == 0 || !rec->data)
        return 0;
    auto* data = static_cast<const unsigned char*>(rec->data);
    bool ok = true;
    if (m_str)
        ok = SendToString(data, rec->n);
    else if (m_array)
        ok = SendToArray(data, rec->n);
    else
        ok = SendToMemory(data, rec->n);
    if (!ok) {
        m_link.error = PIPE_ERR_SINK_FULL;
        return 0;
    }
    return rec->n;
}

bool CDStreamSink::SendToArray(const unsigned char* data, uint32_t n)
{
    // Appending n records of a wider array would read past the n bytes given.
    if (m_array->Msg(ARY_GET_REC_LEN, nullptr) != 1)
        return false;
    MSGS_AryAppend rec { data, n };
    return m_array->Msg(ARY_APPEND, &rec) != 0;
}

bool CDStreamSink::SendToMemory(const unsigned char* data, uint32_t n)
{
    if (static_cast<uint64_t>(m_written) + n > m_capacity)
        return false;
    std::memcpy(m_writePos, data, n);
    m_writePos += n;
    m_written += n;
    return true;
}

bool CDStreamSink::SendToString(const unsigned char* data, uint32_t n)
{
    // Characters are the 4-byte units as a text-file source stores them; one split between two
    // sends is completed by the next.
    std::vector<wchar_t> chars;
    chars.reserve(n / sizeof(wchar_t) + 2);
    uint32_t i = 0;
    while (i < n) {
        m_partial[m_partialCount++] = data[i++];
        if (m_partialCount == sizeof(wchar_t)) {
            wchar_t c;
            std::memcpy(&c, m_partial, sizeof c);
            chars.push_back(c);
            m_partialCount = 0;
        }
    }
    // A wide string ends at its first 0 character, so 0 characters cannot be kept: the runs
    // between them are appended.
    size_t start = 0;
    chars.push_back(0);
    for (size_t k = 0; k < chars.size(); ++k) {
        if (chars[k] != 0)
            continue;
        if (k > start) {
            auto before = static_cast<uint64_t>(m_str->Msg(STR_GET_COUNT, nullptr));
            MSGS_StrInsertW rec { chars.data() + start, -1, static_cast<uint32_t>(k - start) };
            m_str->Msg(STR_INSERT_W, &rec);
            if (static_cast<uint64_t>(m_str->Msg(STR_GET_COUNT, nullptr)) != before + (k - start))
                return false; // the string could not grow
        }
        start = k + 1;
    }
    return true;
}

MRESULT CDStreamSink::OnFlush()
{
    SendMsg(m_link.sink, PIPE_FLUSH);
    if (m_link.error == PIPE_ERR_NONE && m_fileName[0])
        WriteFile();
    return 0;
}

void CDStreamSink::WriteFile()
{
    MRESULT saved = 0;
    if (m_str) {
        MSGS_SvcSaveTextFile rec { m_fileName, m_str };
        saved = GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &rec);
    } else if (m_array) {
        MSGS_SvcSaveFile rec { m_fileName,
            reinterpret_cast<const void*>(m_array->Msg(ARY_DATA_PTR, nullptr)),
            static_cast<uint32_t>(m_array->Msg(ARY_COUNT, nullptr)) };
        saved = GPSend(GP_SERVICES, SVC_SAVE_FILE, &rec);
    }
    if (!saved)
        m_link.error = PIPE_ERR_WRITE;
}

MRESULT CDStreamSink::OnSize()
{
    if (m_link.error != PIPE_ERR_NONE)
        return 0;
    if (m_str)
        return m_str->Msg(STR_GET_COUNT, nullptr);
    if (m_array)
        return m_array->Msg(ARY_COUNT, nullptr);
    return m_base ? m_written : 0;
}

IMObject* MakeDSArySink(IArray* target)
{
    return new CDStreamSink(target, nullptr, nullptr, 0);
}

IMObject* MakeDSMemSink(unsigned char* base, unsigned int capacity)
{
    return new CDStreamSink(nullptr, nullptr, base, capacity);
}

IMObject* MakeDSStrSink(IStr* target)
{
    return new CDStreamSink(nullptr, target, nullptr, 0);
}

IMObject* MakeDSFileSink(const wchar_t* name, bool text)
{
    return new CDStreamSink(name, text);
}
