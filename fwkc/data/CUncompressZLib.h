#pragma once
// CUncompressZLib: the inflate stage of a pipe (zlib). Each send inflates until its input is used
// up and the output buffer was not filled, handing every filled piece on at once; the flush
// drains the stream and reports a stream that was cut short. Bytes after the end of the
// compressed stream are taken and ignored. Output beyond the stage's maximum is not handed on:
// the run ends with PIPE_ERR_DATA once the stream goes past it. The output buffer is no larger
// than the maximum needs (one byte past it), so a stage made for a small item has a small buffer.

#include "fwkc/data/DStreamLink.h"

#include <zlib.h>

class CUncompressZLib : public IDStream {
public:
    static constexpr uint32_t BUFFER_SIZE = 0x80000;

    explicit CUncompressZLib(uint64_t maxOutput);
    ~CUncompressZLib() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnReset();
    MRESULT OnFlush();
    MRESULT OnSend(void* param);

    bool Start();
    void End();
    // Inflates the stream's current input and hands the output on; false on an error.
    bool Pump();

    DStreamLink m_link;
    bool m_started = false;
    bool m_ended = false;         // the end of the compressed stream was reached
    unsigned char* m_buffer = nullptr;
    uint32_t m_bufferSize;        // the maximum plus one, at most BUFFER_SIZE
    uint32_t m_pending = 0;       // bytes of the buffer not yet taken by the sink
    uint64_t m_maxOutput;         // the most bytes a run may hand on
    uint64_t m_produced = 0;      // bytes handed on in this run
    z_stream m_strm {};
    int m_lastResult = Z_OK;
};
