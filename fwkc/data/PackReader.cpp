#include "fwkc/data/PackReader.h"

#include "fwkc/object/CArrayBytes.h"
#include "fwkc/text/WideText.h"

#include <cstring>

namespace pack {

const char* FaultText(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "no fault";
    case Fault::TooShort:
        return "too short to be a pack";
    case Fault::Magic:
        return "no \"pack\" magic";
    case Fault::EntryLength:
        return "bad entry length";
    case Fault::HeaderLength:
        return "bad header length";
    case Fault::NameEnd:
        return "item name not ended within its header";
    case Fault::NameTooLong:
        return "item name too long";
    case Fault::DataSize:
        return "item data runs past its entry";
    case Fault::NoEndWord:
        return "no end word";
    }
    return "unknown fault";
}

bool Walker::Next(Entry& entry)
{
    using arybytes::GetU16;
    using arybytes::GetU32;
    using arybytes::GetU64;

    if (m_fault != Fault::None || m_done)
        return false;
    if (m_left < 4) {
        m_fault = Fault::NoEndWord;
        return false;
    }
    uint32_t length = GetU32(m_p);
    if (length == kEndWord) {
        m_done = true;
        return false;
    }
    // The entry must leave room for at least the end word after it.
    if (length < kMinEntry || length % 4 != 0 || length > m_left - 4) {
        m_fault = Fault::EntryLength;
        return false;
    }
    uint32_t stored = GetU32(m_p + 4);
    uint16_t header = GetU16(m_p + 20);
    if (header <= kNameOffset || header > length) {
        m_fault = Fault::HeaderLength;
        return false;
    }
    if (!std::memchr(m_p + kNameOffset, 0, header - kNameOffset)) {
        m_fault = Fault::NameEnd;
        return false;
    }
    // A zero byte must follow the data inside the entry: text items are read in place as
    // 0-terminated text.
    uint64_t dataEnd = static_cast<uint64_t>(header) + stored;
    if (dataEnd >= length || m_p[dataEnd] != 0) {
        m_fault = Fault::DataSize;
        return false;
    }
    entry.start = m_p;
    entry.entryLength = length;
    entry.storedSize = stored;
    entry.unpackedSize = GetU32(m_p + 8);
    entry.fileTime = GetU64(m_p + 12);
    entry.headerLength = header;
    entry.command = m_p[26];
    entry.option = m_p[27];
    entry.name = reinterpret_cast<const char*>(m_p + kNameOffset);
    entry.data = m_p + header;
    m_p += length;
    m_left -= length;
    return true;
}

bool DecodeName(const Entry& entry, wchar_t (&out)[kNameChars])
{
    size_t bytes = std::strlen(entry.name); // ended inside the header, checked by the walk
    // One character more than fits tells a name that is too long.
    wchar_t probe[kNameChars + 1];
    size_t n = WideText::Utf8DecodeReplacing(entry.name, bytes, probe, kNameChars);
    bool fits = n < kNameChars;
    if (!fits)
        n = kNameChars - 1;
    std::memcpy(out, probe, n * sizeof(wchar_t));
    out[n] = 0;
    return fits;
}

Fault Validate(const unsigned char* block, size_t size, size_t* offset)
{
    auto fail = [&](Fault fault, size_t at) {
        if (offset)
            *offset = at;
        return fault;
    };
    if (!block || size < kMagicSize + 4)
        return fail(Fault::TooShort, 0);
    if (std::memcmp(block, "pack", kMagicSize) != 0)
        return fail(Fault::Magic, 0);
    Walker walk(block + kMagicSize, size - kMagicSize);
    Entry entry;
    wchar_t name[kNameChars];
    while (walk.Next(entry)) {
        if (!DecodeName(entry, name))
            return fail(Fault::NameTooLong, static_cast<size_t>(entry.start - block));
    }
    if (walk.Failed() != Fault::None)
        return fail(walk.Failed(), static_cast<size_t>(walk.Here() - block));
    return Fault::None;
}

} // namespace pack
