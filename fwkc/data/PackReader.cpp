/*
 * Walks the entries of a pack in memory, decodes their names and puts its faults into words. A
 * Walker takes entries from a published index when FindIndex knows the block, and otherwise checks
 * each one in place with detail::ReadEntry; either way it moves one position and one count of
 * bytes left. Validate checks the magic, runs a Walker over the rest and adds the test of the
 * name's length, which ReadEntry leaves out.
 */
#include "fwkc/data/PackReader.h"

#include "fwkc/data/PackEntryRead.h"
#include "fwkc/data/PackIndex.h"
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

namespace {

// The bytes of a block in memory: every offset the checks ask for lies inside it.
struct MemoryBytes {
    const unsigned char* base;
    const unsigned char* At(uint64_t offset, size_t) const { return base + offset; }
    static const char* KeepName(const unsigned char* p) { return reinterpret_cast<const char*>(p); }
};

} // namespace

// A null block leaves m_left at 0, so the first Next reports NoEndWord without reading anything.
Walker::Walker(const unsigned char* entries, size_t bytes)
    : m_p(entries)
    , m_left(entries ? bytes : 0)
{
    // m_row is set by the lookup, after the members' own initialisers have run.
    if (entries)
        m_index = FindIndex(entries, bytes, &m_row);
}

// False means the end word or a fault, and stays so in later calls; Failed tells the two apart.
bool Walker::Next(Entry& entry)
{
    if (m_fault != Fault::None || m_done)
        return false;
    if (m_index) {
        if (m_row == m_index->Count()) {
            m_done = true;
            return false;
        }
        // The name points into the index, which this walker keeps alive through m_index.
        entry = m_index->At(m_row++);
    } else {
        MemoryBytes bytes { m_p };
        bool end = false;
        m_fault = detail::ReadEntry(bytes, 0, m_left, entry, end);
        if (m_fault != Fault::None)
            return false;
        if (end) {
            m_done = true;
            return false;
        }
        entry.start = m_p;
        entry.data = m_p + entry.headerLength;
    }
    // Reached only for an accepted entry, so after a fault m_p still marks the faulty one, whose
    // offset Validate reports.
    m_p += entry.entryLength;
    m_left -= entry.entryLength;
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
    // A name that is too long is cut to kNameChars - 1 characters, so out is ended within its
    // bounds either way.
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
