#include "fwkc/data/CUncompressZLib.h"

#include "fwkc/object/SysMem.h"

CUncompressZLib::CUncompressZLib(uint64_t maxOutput)
    // An inflate call never gets more room than one byte past what may still come out, so a
    // buffer of the maximum plus one is used exactly as a full-size one would be.
    : m_bufferSize(maxOutput < BUFFER_SIZE ? static_cast<uint32_t>(maxOutput) + 1 : BUFFER_SIZE)
    , m_maxOutput(maxOutput)
{
    m_buffer = static_cast<unsigned char*>(SysMemAlloc(m_bufferSize));
}

CUncompressZLib::~CUncompressZLib()
{
    End();
    SysMemFree(m_buffer);
}

MRESULT CUncompressZLib::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case PIPE_SOURCE:
        return m_link.OnSource(this, param);
    case PIPE_SINK:
        return m_link.OnSink(param);
    case PIPE_RESET:
        return OnReset();
    case PIPE_ERROR:
        return m_link.OnError(param);
    case PIPE_FLUSH:
        return OnFlush();
    case PIPE_SEND:
        return OnSend(param);
    default:
        return IDStream::Msg(msg, param);
    }
}

bool CUncompressZLib::Start()
{
    if (m_started)
        return true;
    if (!m_buffer)
        return false;
    m_strm = z_stream {};
    m_lastResult = inflateInit(&m_strm);
    m_started = m_lastResult == Z_OK;
    return m_started;
}

void CUncompressZLib::End()
{
    if (m_started)
        inflateEnd(&m_strm);
    m_started = false;
    m_strm = z_stream {};
}

MRESULT CUncompressZLib::OnReset()
{
    // A run that stopped on an error left its stream open; the next run starts a fresh one.
    End();
    m_ended = false;
    m_pending = 0;
    m_produced = 0;
    m_lastResult = Z_OK;
    m_link.error = PIPE_ERR_NONE;
    SendMsg(m_link.sink, PIPE_RESET);
    return 0;
}

bool CUncompressZLib::Pump()
{
    for (;;) {
        if (m_link.error != PIPE_ERR_NONE)
            return false;
        if (m_ended) {
            // Whatever follows the end of the stream is not ours to inflate.
            m_strm.avail_in = 0;
            return true;
        }
        // Room for one byte past the maximum at most: enough to tell a stream that goes past it.
        uint64_t allowed = m_maxOutput - m_produced;
        uint32_t room = allowed < m_bufferSize ? static_cast<uint32_t>(allowed) + 1 : m_bufferSize;
        m_strm.next_out = m_buffer;
        m_strm.avail_out = room;
        int result = m_lastResult = inflate(&m_strm, Z_SYNC_FLUSH);
        m_pending = room - m_strm.avail_out;
        if (result == Z_STREAM_END)
            m_ended = true;
        else if (result != Z_OK && !(result == Z_BUF_ERROR && m_strm.avail_in == 0))
            m_link.error = PIPE_ERR_DATA; // what was produced before the fault still goes on
        if (m_pending > allowed) {
            m_pending = static_cast<uint32_t>(allowed);
            m_link.error = PIPE_ERR_DATA; // more than the caller said the data holds
        }
        m_produced += m_pending;
        // Z_BUF_ERROR with the input used up only says that no progress was possible.
        bool sent = m_link.SendOn(m_buffer, m_pending);
        m_pending = 0;
        if (!sent)
            return false;
        if (m_strm.avail_in == 0 && m_strm.avail_out != 0)
            return m_link.error == PIPE_ERR_NONE;
    }
}

MRESULT CUncompressZLib::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (!rec || rec->n == 0 || !rec->data)
        return 0;
    if (m_link.error != PIPE_ERR_NONE)
        return 0;
    if (!Start()) {
        m_link.error = PIPE_ERR_LOAD;
        return 0;
    }
    m_strm.next_in = static_cast<Bytef*>(const_cast<void*>(rec->data));
    m_strm.avail_in = rec->n;
    bool ok = Pump();
    m_strm.next_in = nullptr;
    m_strm.avail_in = 0;
    return ok ? rec->n : 0;
}

MRESULT CUncompressZLib::OnFlush()
{
    if (m_started && m_link.error == PIPE_ERR_NONE && !m_ended) {
        // Drains what zlib still holds, then a stream without its end is an error: its data
        // were cut short and must not pass for the whole.
        if (Pump() && !m_ended)
            m_link.error = PIPE_ERR_DATA;
    }
    End();
    m_link.FlushOn();
    return 0;
}

IDStream* MakeUncompressZLib(uint64_t maxOutput)
{
    return new CUncompressZLib(maxOutput);
}
