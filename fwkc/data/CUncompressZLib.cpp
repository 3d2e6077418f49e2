#include "fwkc/data/CUncompressZLib.h"

CUncompressZLib::CUncompressZLib(uint64_t maxOutput)
    // An inflate call never gets more room than one byte past what may still come out, so a
    // buffer of the maximum plus one is used exactly as a full-size one would be.
    : m_z(ZStream::Kind::Inflate, 0,
        maxOutput < BUFFER_SIZE ? static_cast<uint32_t>(maxOutput) + 1 : BUFFER_SIZE)
    , m_maxOutput(maxOutput)
{
}

MRESULT CUncompressZLib::OnReset()
{
    // A run that stopped on an error left its stream open; the next run starts a fresh one.
    m_z.End();
    m_produced = 0;
    m_link.error = PIPE_ERR_NONE;
    SendMsg(m_link.sink, PIPE_RESET);
    return 0;
}

bool CUncompressZLib::Pump()
{
    return m_z.Inflate(m_maxOutput - m_produced, [this](const ZStream::Piece& piece) {
        // Corrupt data, or more than the caller said the data holds; what came out before the
        // fault still goes on.
        if (piece.fault != ZStream::Fault::None)
            m_link.error = PIPE_ERR_DATA;
        m_produced += piece.n;
        return m_link.SendOn(piece.data, piece.n);
    });
}

MRESULT CUncompressZLib::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (!rec || rec->n == 0 || !rec->data)
        return 0;
    if (m_link.error != PIPE_ERR_NONE)
        return 0;
    if (!m_z.Start()) {
        m_link.error = PIPE_ERR_LOAD;
        return 0;
    }
    m_z.SetInput(rec->data, rec->n);
    bool ok = Pump();
    m_z.DropInput();
    return ok ? rec->n : 0;
}

MRESULT CUncompressZLib::OnFlush()
{
    if (m_z.Started() && m_link.error == PIPE_ERR_NONE && !m_z.Ended()) {
        // Drains what zlib still holds, then a stream without its end is an error: its data
        // were cut short and must not pass for the whole.
        if (Pump() && !m_z.Ended())
            m_link.error = PIPE_ERR_DATA;
    }
    m_z.End();
    m_link.FlushOn();
    return 0;
}

IDStream* MakeUncompressZLib(uint64_t maxOutput)
{
    return new CUncompressZLib(maxOutput);
}
