#pragma once
// CCompressZLib: the deflate stage of a pipe (zlib, level 4). Every send ends with a sync flush,
// so output reaches the sink at each send; the flush finishes the stream. A stage that was sent
// nothing since its reset produces no bytes at all, not even a zlib header.

#include "fwkc/data/DStreamLink.h"

#include <zlib.h>

class CCompressZLib : public IDStream {
public:
    static constexpr uint32_t BUFFER_SIZE = 0x80000;

    CCompressZLib();
    ~CCompressZLib() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnReset();
    MRESULT OnFlush();
    MRESULT OnSend(void* param);

    // Starts the zlib stream unless it runs; false when it cannot be started.
    bool Start();
    // Ends the stream when it was started, so that zlib's state is never leaked or ended twice.
    void End();
    // Deflates once into the whole buffer and hands the output on; false on an error.
    bool DeflateStep(int flush, int& result);

    DStreamLink m_link;
    bool m_started = false;
    unsigned char* m_buffer = nullptr;
    uint32_t m_bufferSize = BUFFER_SIZE;
    z_stream m_strm {};
    int m_lastResult = Z_OK;
};
