#pragma once
// Writing an item's content from a file into a pack being written, in pieces: memory stays a
// few hundred KiB whatever the size of the file. The buffers and the zlib streams are made at
// the first use and kept for every item after it: a pack of thousands of small files would
// otherwise spend most of its time making, zero-filling and handing back the same memory.

#include "tools/common/InputFile.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace packw {

class ZlibCopy {
public:
    ZlibCopy();
    ~ZlibCopy();
    ZlibCopy(const ZlibCopy&) = delete;
    ZlibCopy& operator=(const ZlibCopy&) = delete;

    // Writes the zlib stream of the file's content (read from its current position to its end)
    // at a deflate level (Z_DEFAULT_COMPRESSION or 0) to out: the bytes a single compress2 call
    // makes of the content. With a limit, the stream must stay below limit bytes: as soon as it
    // would reach it, fits turns false and writing stops, every byte written so far lying below
    // limit. written is the stream's byte count. False with a reason on a read, write or zlib
    // failure, or when the file's length is not its size at opening (it changed while read).
    bool WriteZlib(toolio::InputFile& in, std::ostream& out, int level, uint64_t limit,
        uint64_t& written, bool& fits, std::string& error);

    // Copies the file's content to out; the same failures.
    bool WriteCopy(toolio::InputFile& in, std::ostream& out, std::string& error);

private:
    struct Stream;

    void MakeBuffers();
    // The stream for a level, reset to a new start; null with a reason when zlib cannot start.
    Stream* StreamFor(int level, std::string& error);

    std::unique_ptr<char[]> m_input;
    std::unique_ptr<char[]> m_output;
    std::unique_ptr<Stream> m_default; // Z_DEFAULT_COMPRESSION
    std::unique_ptr<Stream> m_level0;  // stored blocks
};

} // namespace packw
