#pragma once
// Writing pack archives, for the build tools and for tests that need packs. Plain C++ and zlib:
// nothing here knows the framework's objects.
//
// Layout of every pack written: "pack", then per item an entry of
//   u32 entry length = (header length + stored size + 4) with its two low bits cleared
//   u32 stored size, u32 unpacked size (equal when the data is stored as is)
//   u64 file time (100-ns ticks since 1601-01-01 UTC)
//   u16 header length = 28 + (UTF-8 name bytes + 1, raised to a multiple of 4)
//   u16 0, u8 0, u8 0, u8 command letter, u8 option digit
//   the name, a 0 byte and zero fill up to the header length, the data, 1 to 4 zero bytes
// and last the end word 0xFFFFFFFF. All numbers little-endian.

#include "tools/common/InputFile.h"
#include "tools/packwriter/ZlibCopy.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace packw {

// Names longer than this many characters do not fit the readers' decoding buffer.
constexpr size_t kMaxNameChars = 779;

struct Item {
    std::string name;      // UTF-8
    uint8_t command = 0;   // install-script command letter, 0 for none
    uint8_t option = 0;    // install-script option digit, 0 for none
    uint64_t fileTime = 0;
    std::string data;      // the item's content
    bool deflate = false;  // store a zlib stream when that is smaller than the content
    // Always a zlib stream, so that a reader checks the whole content by the stream's Adler-32:
    // deflated (with deflate) when that is smaller, else deflate level 0, which keeps the bytes
    // as they are inside stored blocks. For items that are written out (the install's files),
    // never for items read in place.
    bool checked = false;
};

// 100-ns ticks since 1601-01-01 UTC of a time in seconds and nanoseconds since 1970.
uint64_t TicksFromUnix(int64_t seconds, uint32_t nanoseconds);

// Writes a pack to a stream: the magic at construction, one entry per Add, the end word at
// Finish. A failed Add writes nothing and leaves the writer usable.
class Writer {
public:
    explicit Writer(std::ostream& out);

    bool Add(const Item& item, std::string& error);
    // Adds an item whose content is the file's (item.data is not used), read in pieces, so a
    // file of any size up to 4 GiB costs a few hundred KiB of memory. The output stream must
    // be seekable. After a failed AddFile the pack is to be abandoned.
    bool AddFile(const Item& item, toolio::InputFile& file, std::string& error);
    bool Finish(std::string& error);
    // Bytes written so far.
    uint64_t Size() const { return m_size; }

private:
    bool Put(const std::string& bytes, std::string& error);
    bool Seek(uint64_t position, std::string& error);

    std::ostream& m_out;
    uint64_t m_size = 0;
    ZlibCopy m_copy; // its buffers serve every item of the pack
};

// A whole pack in memory; throws std::runtime_error when an item cannot be written.
std::string BuildPack(const std::vector<Item>& items);

// The entry bytes of one item, or an empty string and a reason.
std::string EncodeEntry(const Item& item, std::string& error);

} // namespace packw
