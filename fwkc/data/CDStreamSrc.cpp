#include "fwkc/data/CDStreamSrc.h"

#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <cstdint>

CDStreamSrc::CDStreamSrc(void* data, uint32_t n, bool owns)
    : m_data(static_cast<unsigned char*>(data))
    , m_size(data ? n : 0)
    , m_owns(owns)
{
}

CDStreamSrc::CDStreamSrc(const wchar_t* name, bool text)
{
    if (text) {
        m_text = reinterpret_cast<IStr*>(
            GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(name)));
        auto length = static_cast<uint64_t>(SendMsg(m_text, STR_GET_COUNT));
        auto* chars = reinterpret_cast<unsigned char*>(SendMsg(m_text, STR_GET_TEXT_W));
        if (m_text && (chars || length == 0) && length * sizeof(wchar_t) <= UINT32_MAX) {
            m_data = chars;
            m_size = static_cast<uint32_t>(length * sizeof(wchar_t));
        } else {
            m_loadFailed = true;
        }
        return;
    }
    // The file's block is ours: it goes back to the system allocator with the source.
    m_owns = true;
    MSGS_SvcLoadFile load { name, &m_data, &m_size };
    if (!name || !GPSend(GP_SERVICES, SVC_LOAD_FILE, &load)) {
        m_data = nullptr;
        m_size = 0;
        m_loadFailed = true;
    }
}

CDStreamSrc::~CDStreamSrc()
{
    if (m_text)
        m_text->Release();
    else if (m_owns)
        SysMemFree(m_data);
}

MRESULT CDStreamSrc::OnReset()
{
    IMObject* sink = m_link.sink;
    if (!sink)
        return 0;
    m_link.error = PIPE_ERR_NONE;
    m_pos = m_data;
    m_left = m_size;
    sink->Msg(PIPE_RESET, nullptr);
    // A file that could not be read is an error of the run, not an empty stream: the stages
    // downstream learn it and nothing is flushed (so a file sink writes no empty file).
    if (m_loadFailed) {
        m_link.OnError(MsgParam(PIPE_ERR_LOAD));
        return 0;
    }
    while (m_left > 0) {
        MSGS_PipeSend piece { m_pos, m_left };
        auto taken = static_cast<uint32_t>(sink->Msg(PIPE_SEND, &piece));
        m_link.error = m_link.Ask();
        // A stage takes all it is given or sets an error; one that takes nothing without an
        // error would make this loop spin, so the run stops there unfinished.
        if (m_link.error != PIPE_ERR_NONE || taken == 0 || taken > m_left)
            return 0;
        m_pos += taken;
        m_left -= taken;
    }
    sink->Msg(PIPE_FLUSH, nullptr);
    return 0;
}

MRESULT CDStreamSrc::OnFlush()
{
    SendMsg(m_link.sink, PIPE_FLUSH);
    return 0;
}

IDStream* MakeDSMemSource(void* data, unsigned int n, bool owns)
{
    return new CDStreamSrc(data, n, owns);
}

IDStream* MakeDSFileSource(const wchar_t* name, bool text)
{
    return new CDStreamSrc(name, text);
}
