#pragma once
// Writing an item's content from a file into a pack being written, in pieces: memory stays a
// few hundred KiB whatever the size of the file.

#include "tools/common/InputFile.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace packw {

// Writes the zlib stream of the file's content (read from its current position to its end) at
// a deflate level to out. With a limit, the stream must stay below limit bytes: as soon as it
// would reach it, fits turns false and writing stops, every byte written so far lying below
// limit. written is the stream's byte count. False with a reason on a read, write or zlib
// failure, or when the file's length is not its size at opening (it changed while read).
bool WriteZlib(toolio::InputFile& in, std::ostream& out, int level, uint64_t limit,
    uint64_t& written, bool& fits, std::string& error);

// Copies the file's content to out; the same failures.
bool WriteCopy(toolio::InputFile& in, std::ostream& out, std::string& error);

} // namespace packw
