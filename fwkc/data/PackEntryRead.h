#pragma once
// The checks of one pack entry, shared by the walk over a pack in memory and the read of a pack
// file's entries through a small window (PackIndex): both must refuse exactly the same bytes.
// Bytes is a source with At(offset, n), the address of n bytes at offset from the first entry,
// valid until the next call (null when they cannot be read), and KeepName(p), a copy of the
// 0-ended name at p that lives as long as the entry is used.

#include "fwkc/data/PackReader.h"
#include "fwkc/object/CArrayBytes.h"

#include <cstring>

namespace pack::detail {

// The entry at offset, with left bytes from it to the end of the block. end is set at the end
// word (the result is then Fault::None and entry is untouched).
template <class Bytes>
Fault ReadEntry(Bytes& bytes, uint64_t offset, uint64_t left, Entry& entry, bool& end)
{
    using arybytes::GetU16;
    using arybytes::GetU32;
    using arybytes::GetU64;

    end = false;
    if (left < 4)
        return Fault::NoEndWord;
    const unsigned char* p = bytes.At(offset, 4);
    if (!p)
        return Fault::TooShort;
    uint32_t length = GetU32(p);
    if (length == kEndWord) {
        end = true;
        return Fault::None;
    }
    // The entry must leave room for at least the end word after it.
    if (length < kMinEntry || length % 4 != 0 || length > left - 4)
        return Fault::EntryLength;
    p = bytes.At(offset, kNameOffset);
    if (!p)
        return Fault::TooShort;
    uint32_t stored = GetU32(p + 4);
    uint16_t header = GetU16(p + 20);
    if (header <= kNameOffset || header > length)
        return Fault::HeaderLength;
    p = bytes.At(offset, header);
    if (!p)
        return Fault::TooShort;
    if (!std::memchr(p + kNameOffset, 0, header - kNameOffset))
        return Fault::NameEnd;
    // A zero byte must follow the data inside the entry: text items are read in place as
    // 0-terminated text.
    uint64_t dataEnd = static_cast<uint64_t>(header) + stored;
    if (dataEnd >= length)
        return Fault::DataSize;
    entry.entryLength = length;
    entry.storedSize = stored;
    entry.unpackedSize = GetU32(p + 8);
    entry.fileTime = GetU64(p + 12);
    entry.headerLength = header;
    entry.command = p[26];
    entry.option = p[27];
    entry.name = bytes.KeepName(p + kNameOffset);
    // The data's first two bytes (a stream's header), read here so that checking them needs no
    // second look at the item; the byte after the data is 0, so two are always there.
    p = bytes.At(offset + header, 2);
    if (!p)
        return Fault::TooShort;
    entry.lead[0] = stored > 0 ? p[0] : 0;
    entry.lead[1] = stored > 1 ? p[1] : 0;
    p = bytes.At(offset + dataEnd, 1);
    if (!p)
        return Fault::TooShort;
    if (*p != 0)
        return Fault::DataSize;
    return Fault::None;
}

} // namespace pack::detail
