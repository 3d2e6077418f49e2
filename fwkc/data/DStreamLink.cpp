/*
 * Joins pipe stages and moves bytes and error codes downstream. Setting a source also makes this
 * stage that source's sink, so one message links both ends. SendOn and FlushOn ask the stages
 * below for an error, and one found there stops them.
 */
#include "fwkc/data/DStreamLink.h"

MRESULT DStreamLink::OnSource(IMObject* self, void* param)
{
    source = static_cast<IMObject*>(param);
    SendMsg(source, PIPE_SINK, self);
    return 0;
}

MRESULT DStreamLink::OnSink(void* param)
{
    sink = static_cast<IMObject*>(param);
    return 0;
}

MRESULT DStreamLink::OnError(void* param)
{
    auto code = static_cast<uint32_t>(ParamValue(param));
    if (code)
        error = code;
    else
        code = error;
    if (!sink)
        return code;
    return sink->Msg(PIPE_ERROR, MsgParam(code));
}

bool DStreamLink::SendOn(const unsigned char* data, size_t n)
{
    while (n > 0) {
        if (!sink)
            return false;
        // A piece's length has 32 bits, so a longer run goes out in several pieces.
        MSGS_PipeSend piece { data, static_cast<uint32_t>(n > UINT32_MAX ? UINT32_MAX : n) };
        auto taken = static_cast<uint32_t>(sink->Msg(PIPE_SEND, &piece));
        if (Ask() != PIPE_ERR_NONE || taken == 0 || taken > piece.n)
            return false;
        data += taken;
        n -= taken;
    }
    return true;
}

void DStreamLink::FlushOn()
{
    if (Ask() != PIPE_ERR_NONE)
        return;
    SendMsg(sink, PIPE_FLUSH);
}
