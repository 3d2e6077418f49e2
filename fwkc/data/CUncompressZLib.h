#pragma once
// CUncompressZLib: the inflate stage of a pipe (zlib). Each send inflates until its input is used
// up and the output buffer was not filled, handing every filled piece on at once; the flush
// drains the stream and reports a stream that was cut short. Bytes after the end of the
// compressed stream are taken and ignored. Output beyond the stage's maximum is not handed on:
// the run ends with PIPE_ERR_DATA once the stream goes past it. The output buffer is no larger
// than the maximum needs (one byte past it), so a stage made for a small item has a small buffer.

#include "fwkc/data/DStreamStage.h"
#include "fwkc/data/ZStream.h"

class CUncompressZLib : public DStreamStage {
public:
    static constexpr uint32_t BUFFER_SIZE = 0x80000;

    explicit CUncompressZLib(uint64_t maxOutput);

private:
    MRESULT OnReset() override;
    MRESULT OnFlush() override;
    MRESULT OnSend(void* param) override;

    // Inflates the stream's current input and hands the output on; false on an error.
    bool Pump();

    ZStream m_z;                  // its buffer is the maximum plus one, at most BUFFER_SIZE
    uint64_t m_maxOutput;         // the most bytes a run may hand on
    uint64_t m_produced = 0;      // bytes handed on in this run
};
