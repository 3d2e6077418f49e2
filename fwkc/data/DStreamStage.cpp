/*
 * Routes pipe messages: the link answers source, sink and error alike for each stage, while reset,
 * flush, send and size go to methods a stage can override. OnSend and OnSize fall back to
 * IDStream's answer.
 */
#include "fwkc/data/DStreamStage.h"

MRESULT DStreamStage::Msg(unsigned int msg, void* param)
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
    case PIPE_SIZE:
        return OnSize();
    default:
        return IDStream::Msg(msg, param);
    }
}

MRESULT DStreamStage::OnSend(void* param)
{
    return IDStream::Msg(PIPE_SEND, param);
}

MRESULT DStreamStage::OnSize()
{
    return IDStream::Msg(PIPE_SIZE, nullptr);
}
