#pragma once
// CCompressZLib: the deflate stage of a pipe (zlib, level 4). Every send ends with a sync flush,
// so output reaches the sink at each send; the flush finishes the stream. A stage that was sent
// nothing since its reset produces no bytes at all, not even a zlib header.
//
// The output buffer starts small and grows, up to BUFFER_SIZE, to hold all that one send can
// deflate to: a small stream (a picture of a few kilobytes) does not cost a 512 KiB block. The
// buffer takes in one call whatever the full-size buffer would take in one call, so the bytes are
// the same (a sync flush that runs out of room is begun again and writes one more empty block).

#include "fwkc/data/DStreamStage.h"
#include "fwkc/data/ZStream.h"

class CCompressZLib : public DStreamStage {
public:
    static constexpr uint32_t BUFFER_SIZE = 0x80000;
    // The buffer a stage is made with: room for the zlib header, a small send and the end.
    static constexpr uint32_t FIRST_BUFFER_SIZE = 0x1000;

    CCompressZLib();

private:
    MRESULT OnReset() override;
    MRESULT OnFlush() override;
    MRESULT OnSend(void* param) override;

    // Grows the buffer to hold the output of a send of n bytes (at most BUFFER_SIZE); a buffer
    // that cannot grow stays as it is: the stream still holds the same data, in a few more
    // calls and perhaps with an empty block more.
    void Reserve(uint32_t n);
    // Deflates once into the whole buffer and hands the output on; false on an error.
    bool DeflateStep(int flush, int& result);

    ZStream m_z;
};
