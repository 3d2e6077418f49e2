#pragma once
// CDStreamSrc: the head of a pipe, a block of memory or a whole file. PIPE_RESET runs the pipe:
// it resets every stage downstream, pushes all its bytes into the sink and flushes the chain.

#include "fwkc/data/DStreamStage.h"

class CDStreamSrc : public DStreamStage {
public:
    // A source of n bytes at data; with owns, the block is freed with the source.
    CDStreamSrc(void* data, uint32_t n, bool owns);
    // A source of a whole file, as text characters or as bytes.
    CDStreamSrc(const wchar_t* name, bool text);
    ~CDStreamSrc() override;

private:
    MRESULT OnReset() override;
    MRESULT OnFlush() override;

    IStr* m_text = nullptr;       // the file's text, for a text-file source
    unsigned char* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_owns = false;
    bool m_loadFailed = false;    // a file source whose file could not be read
    const unsigned char* m_pos = nullptr;
    uint32_t m_left = 0;
};
