#include "fwkc/data/CCompressZLib.h"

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
    : m_z(ZStream::Kind::Deflate, DEFLATE_LEVEL, FIRST_BUFFER_SIZE)
{
}

MRESULT CCompressZLib::OnReset()
{
    // A run that stopped on an error left its stream open; the next run starts a fresh one.
    m_z.End();
    m_link.error = PIPE_ERR_NONE;
    SendMsg(m_link.sink, PIPE_RESET);
    return 0;
}

void CCompressZLib::Reserve(uint32_t n)
{
    uint64_t wanted = SendOutputBound(n);
    m_z.Reserve(wanted < BUFFER_SIZE ? static_cast<uint32_t>(wanted) : BUFFER_SIZE);
}

bool CCompressZLib::DeflateStep(int flush, int& result)
{
    uint32_t produced = m_z.Call(flush, m_z.BufferSize(), result);
    // Z_BUF_ERROR only says that no progress was possible: everything is already out.
    bool ok = result == Z_OK || result == Z_STREAM_END || (result == Z_BUF_ERROR && produced == 0);
    if (!ok) {
        m_link.error = PIPE_ERR_DEFLATE;
        return false;
    }
    return m_link.SendOn(m_z.Output(), produced);
}

MRESULT CCompressZLib::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (!rec || rec->n == 0 || !rec->data)
        return 0;
    if (m_link.Ask() != PIPE_ERR_NONE)
        return 0;
    if (!m_z.Start()) {
        m_link.error = PIPE_ERR_DATA;
        return 0;
    }
    Reserve(rec->n);
    m_z.SetInput(rec->data, rec->n);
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
        if (m_z.Drained())
            break;
    }
    m_z.DropInput();
    return ok && m_link.error == PIPE_ERR_NONE ? rec->n : 0;
}

MRESULT CCompressZLib::OnFlush()
{
    if (m_z.Started() && m_link.error == PIPE_ERR_NONE) {
        int result = Z_OK;
        while (DeflateStep(Z_FINISH, result) && result != Z_STREAM_END) {
            if (m_z.Drained()) {
                // Room was left and still no end: zlib cannot finish this stream.
                m_link.error = PIPE_ERR_DEFLATE;
                break;
            }
        }
    }
    m_z.End();
    m_link.FlushOn();
    return 0;
}

IDStream* MakeCompressZLib()
{
    return new CCompressZLib();
}
