#pragma once
// Reading pack archives: the check that a block is a well-formed pack, and a walk over its
// entries. Both read through one bounded cursor, so no read ever leaves the block, whatever the
// bytes say. A pack is the magic "pack", entries back to back, and the end word 0xFFFFFFFF.
//
// Entry (offsets from its first byte, little-endian): u32 entry length, u32 stored size,
// u32 unpacked size, u64 file time, u16 header length, u16 and two u8 reserved, u8 command
// letter, u8 option digit, the UTF-8 name with its 0 byte and zero fill up to the header length,
// the data, then 1 to 4 zero bytes up to the entry length. Stored and unpacked sizes differ when
// the data is a zlib stream.
//
// No function here touches an object or a gp slot, so tools and fuzz targets use them alone.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace pack {

constexpr uint32_t kEndWord = 0xFFFFFFFF;
constexpr size_t kMagicSize = 4;
constexpr size_t kNameOffset = 28;   // the name follows the fixed part of the header
constexpr size_t kMinEntry = 32;     // the fixed part, a 0 name byte and its fill
// Item names are decoded into a buffer of this many wide characters, terminator included.
constexpr size_t kNameChars = 780;

// What is wrong with a block that is not a well-formed pack.
enum class Fault {
    None,
    TooShort,        // fewer bytes than the magic and the end word
    Magic,           // the first four bytes are not "pack"
    EntryLength,     // an entry length below 32, not a multiple of 4, or past the block
    HeaderLength,    // a header length too short for a name, or past the entry
    NameEnd,         // no 0 byte ends the name within the header
    NameTooLong,     // the name does not fit the decoding buffer
    DataSize,        // header and data run past the entry, or no 0 byte follows the data
    NoEndWord,       // the entries run to the end of the block without the end word
};

// A short English description of a fault, for log lines and tool messages.
const char* FaultText(Fault fault);

struct Entry {
    const unsigned char* start;  // the entry's first byte
    uint32_t entryLength;
    uint32_t storedSize;
    uint32_t unpackedSize;
    uint64_t fileTime;  // 100-ns ticks since 1601-01-01 UTC
    uint16_t headerLength;
    uint8_t command;   // install-script command letter, 0 for none
    uint8_t option;    // install-script option digit, 0 for none
    const char* name;  // UTF-8, ended by a 0 byte inside the header (or in a PackIndex)
    const unsigned char* data;
    uint8_t lead[2];   // the data's first two bytes, 0 past the data's end
};

class Index;

// Checks a whole block, magic first. On a fault, *offset (when given) receives the offset of
// the entry or field at fault.
Fault Validate(const unsigned char* block, size_t size, size_t* offset = nullptr);

// Walks the entries that begin at a pack handle. bytes is the span from the handle to the end
// of the block (the pack's size minus the magic). Every step is checked again, so a walk over a
// block that was never validated stops at the first bad entry instead of reading past the end.
// In a mapped pack file whose entries were read into a published Index, the walk takes them
// from there and touches none of the file's pages.
class Walker {
public:
    Walker(const unsigned char* entries, size_t bytes);

    // The next entry; false at the end word or at the first entry that is not well formed
    // (Failed() then tells which).
    bool Next(Entry& entry);
    Fault Failed() const { return m_fault; }
    // Bytes from the first entry to where the walk stands.
    const unsigned char* Here() const { return m_p; }

private:
    const unsigned char* m_p;
    size_t m_left;
    Fault m_fault = Fault::None;
    bool m_done = false;  // the end word was reached
    std::shared_ptr<const Index> m_index;
    size_t m_row = 0;  // the index row of the entry at m_p
};

// Decodes an entry's name as the lookups compare it: into kNameChars wide characters, each
// ill-formed UTF-8 part one U+FFFD. Returns false when the name does not fit (out is then cut).
bool DecodeName(const Entry& entry, wchar_t (&out)[kNameChars]);

} // namespace pack
