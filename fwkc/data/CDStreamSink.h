#pragma once
// CDStreamSink: the end of a pipe. It gathers the bytes into a byte array, a fixed memory block
// or a string (4 bytes to a character), and a file sink writes its own string or array to its
// file at flush. A sink keeps its error across resets: a sink that failed answers every later
// query with its code.

#include "fwkc/data/DStreamStage.h"
#include "fwkc/sdk/IServices.h"

class IArray;
class IStr;

class CDStreamSink : public DStreamStage {
public:
    // A sink into the caller's array or string (not referenced), or into the caller's block.
    CDStreamSink(IArray* array, IStr* str, unsigned char* base, uint32_t capacity);
    // A file sink: gathers into a string (text) or a byte array of its own.
    CDStreamSink(const wchar_t* name, bool text);
    ~CDStreamSink() override;

private:
    MRESULT OnReset() override;
    MRESULT OnFlush() override;
    MRESULT OnSend(void* param) override;
    MRESULT OnSize() override;

    bool SendToArray(const unsigned char* data, uint32_t n);
    bool SendToMemory(const unsigned char* data, uint32_t n);
    bool SendToString(const unsigned char* data, uint32_t n);
    void WriteFile();

    bool m_ownsTargets = false;
    IStr* m_str = nullptr;
    IArray* m_array = nullptr;
    unsigned char* m_base = nullptr;
    uint32_t m_capacity = 0;
    unsigned char* m_writePos = nullptr;
    uint32_t m_written = 0;
    wchar_t m_fileName[FWK_MAX_PATH] = {};
    // A character whose 4 bytes are split between two sends waits here for the rest.
    unsigned char m_partial[4] = {};
    uint32_t m_partialCount = 0;
};
