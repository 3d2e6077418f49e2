#include "fwkc/data/CCompressZLib.h"

#include "fwkc/object/SysMem.h"

namespace {
constexpr int DEFLATE_LEVEL = 4;

// More than deflate writes for a send of n bytes: the data, stored blocks for noise (5 bytes in
// about 16 KiB), the zlib header and the sync flush's empty block, with a wide margin.
uint64_t SendOutputBound(uint32_t n)
{
    return uint64_t(n) + n / 4 + 256;
}
} // namespace

CCompressZLib::CCompressZLib()
    : m_buffer(static_cast<unsigned char*>(SysMemAlloc(FIRST_BUFFER_SIZE)))
    , m_bufferSize(m_buffer ? FIRST_BUFFER_SIZE : 0)
{
}

CCompressZLib::~CCompressZLib()
{
    End();
    SysMemFree(m_buffer);
}

MRESULT CCompressZLib::Msg(unsigned int msg, void* param)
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

bool CCompressZLib::Start()
{
    if (m_started)
        return true;
    if (!m_buffer)
        return false;
    m_strm = z_stream {};
    m_lastResult = deflateInit(&m_strm, DEFLATE_LEVEL);
    m_started = m_lastResult == Z_OK;
    return m_started;
}

void CCompressZLib::End()
{
    if (m_started)
        deflateEnd(&m_strm);
    m_started = false;
    m_strm = z_stream {};
}

MRESULT CCompressZLib::OnReset()
{
    // A run that stopped on an error left its stream open; the next run starts a fresh one.
    End();
    m_link.error = PIPE_ERR_NONE;
    m_lastResult = Z_OK;
    SendMsg(m_link.sink, PIPE_RESET);
    return 0;
}

void CCompressZLib::Reserve(uint32_t n)
{
    uint64_t wanted = SendOutputBound(n);
    uint32_t size = wanted < BUFFER_SIZE ? static_cast<uint32_t>(wanted) : BUFFER_SIZE;
    if (size <= m_bufferSize)
        return;
    // Nothing in the buffer outlives a send: the new one needs none of the old bytes.
    auto* grown = static_cast<unsigned char*>(SysMemAlloc(size));
    if (!grown)
        return;
    SysMemFree(m_buffer);
    m_buffer = grown;
    m_bufferSize = size;
}

bool CCompressZLib::DeflateStep(int flush, int& result)
{
    m_strm.next_out = m_buffer;
    m_strm.avail_out = m_bufferSize;
    result = m_lastResult = deflate(&m_strm, flush);
    uint32_t produced = m_bufferSize - m_strm.avail_out;
    // Z_BUF_ERROR only says that no progress was possible: everything is already out.
    bool ok = result == Z_OK || result == Z_STREAM_END || (result == Z_BUF_ERROR && produced == 0);
    if (!ok) {
        m_link.error = PIPE_ERR_DEFLATE;
        return false;
    }
    return m_link.SendOn(m_buffer, produced);
}

MRESULT CCompressZLib::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (!rec || rec->n == 0 || !rec->data)
        return 0;
    if (m_link.Ask() != PIPE_ERR_NONE)
        return 0;
    if (!Start()) {
        m_link.error = PIPE_ERR_DATA;
        return 0;
    }
    Reserve(rec->n);
    m_strm.next_in = static_cast<Bytef*>(const_cast<void*>(rec->data));
    m_strm.avail_in = rec->n;
    bool ok = true;
    // Until the input is used up and a call left room in the buffer (a full buffer may hold
    // back more of the sync flush).
    while (ok) {
        if (m_link.Ask() != PIPE_ERR_NONE) {
            ok = false;
            break;
        }
        int result = Z_OK;
        ok = DeflateStep(Z_SYNC_FLUSH, result);
        if (m_strm.avail_in == 0 && m_strm.avail_out != 0)
            break;
    }
    m_strm.next_in = nullptr;
    m_strm.avail_in = 0;
    return ok && m_link.error == PIPE_ERR_NONE ? rec->n : 0;
}

MRESULT CCompressZLib::OnFlush()
{
    if (m_started && m_link.error == PIPE_ERR_NONE) {
        int result = Z_OK;
        while (DeflateStep(Z_FINISH, result) && result != Z_STREAM_END) {
            if (m_strm.avail_out != 0) {
                // Room was left and still no end: zlib cannot finish this stream.
                m_link.error = PIPE_ERR_DEFLATE;
                break;
            }
        }
    }
    End();
    m_link.FlushOn();
    return 0;
}

IDStream* MakeCompressZLib()
{
    return new CCompressZLib();
}
