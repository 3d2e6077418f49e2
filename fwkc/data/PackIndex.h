#pragma once
// The entries of a pack file, read and checked through the file with a small window rather
// than through its mapping. Touching a mapped entry header faults in the pages around it, so a
// pack of many items would cost a fault and tens of KiB of memory per item each time it is
// walked; read this way, opening a pack costs the same whatever its item count, and walks over
// the mapping (pack::Walker) take the entries from the published index instead.

#include "fwkc/data/PackReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pack {

class Index {
public:
    // Reads and checks the entries of the pack file open at fd, of size bytes (magic
    // included), as Validate checks a block in memory: the same faults, and *offset (when
    // given) the offset of the entry or field at fault. Reads only; fd stays open.
    Fault Read(int fd, size_t size, size_t* offset = nullptr);
    // The block the file is mapped at: entries then point into it (nothing reads there).
    void SetBlock(const unsigned char* block) { m_block = block; }
    const unsigned char* Block() const { return m_block; }
    size_t Size() const { return m_size; }

    size_t Count() const { return m_rows.size(); }
    // Entry i; its name lies in the index.
    Entry At(size_t i) const;
    // The row of the entry that begins at p, or Count() for the end word; false when no
    // entry begins there.
    bool RowAt(const unsigned char* p, size_t* row) const;

private:
    struct Row {
        uint32_t offset; // of the entry from the block's start
        uint32_t entryLength;
        uint32_t storedSize;
        uint32_t unpackedSize;
        uint64_t fileTime;
        uint32_t nameAt; // in m_names
        uint16_t headerLength;
        uint8_t command;
        uint8_t option;
        uint8_t lead[2];
    };
    const unsigned char* m_block = nullptr;
    size_t m_size = 0;
    std::vector<Row> m_rows;
    std::string m_names; // every name with its 0 byte
};

// Reads and checks the entries of the pack file open at fd, of size bytes (magic included), as
// Validate checks a block in memory, and hands each entry that passed to each, in pack order,
// with its offset from the file's start. Memory stays small whatever the pack's size or item
// count: nothing is kept, the entry's start and data are null (nothing is mapped) and its name
// lasts until the next call. The first fault ends the read, with *offset as Index::Read gives it.
Fault ReadFileEntries(int fd, uint64_t size, size_t* offset,
    const std::function<void(uint64_t offset, const Entry& entry)>& each);

// Makes an index known to every walk over its block, until it is withdrawn (before the block is
// unmapped).
void PublishIndex(std::shared_ptr<const Index> index);
void WithdrawIndex(const unsigned char* block);
// The published index of the block that holds the span [entries, entries + bytes) to its end,
// when an entry (or the end word) begins at entries; *row receives its row.
std::shared_ptr<const Index> FindIndex(const unsigned char* entries, size_t bytes, size_t* row);

} // namespace pack
