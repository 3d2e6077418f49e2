#include "tools/packwriter/PackWriter.h"

#include "tools/common/Printable.h"
#include "tools/common/Utf8.h"
#include "tools/packwriter/ZlibCopy.h"

#include <stdexcept>
#include <zlib.h>

namespace packw {

namespace {

constexpr uint64_t kTicksTo1970 = 116444736000000000ULL;
constexpr size_t kNameOffset = 28;
// The record that keeps a pack's size holds 32 bits.
constexpr uint64_t kMaxPackSize = 0xFFFFFFFFULL;

void PutU16(std::string& s, size_t at, uint16_t v)
{
    s[at] = static_cast<char>(v & 0xff);
    s[at + 1] = static_cast<char>(v >> 8);
}

void PutU32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void PutU64(std::string& s, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The number of characters of well-formed UTF-8 text, or -1 when it is not well formed
// (bad or short sequences, overlong forms, surrogates, values above U+10FFFF, 0 bytes).
long Utf8Chars(const std::string& text)
{
    long chars = 0;
    for (size_t i = 0; i < text.size(); ++chars) {
        uint32_t value = 0;
        size_t n = toolio::Utf8Sequence(text, i, value);
        if (n == 0 || value == 0)
            return -1;
        i += n;
    }
    return chars;
}

// The zlib stream of data at a level, or an empty string when it cannot be made.
std::string ZlibStream(const std::string& data, int level)
{
    if (data.size() > 0xFFFFFFFFULL)
        return {};
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), level)
        != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

// The zlib stream of data when it is smaller than data, else an empty string.
std::string DeflateIfSmaller(const std::string& data)
{
    if (data.empty())
        return {};
    std::string out = ZlibStream(data, Z_DEFAULT_COMPRESSION);
    // Equal sizes would read as "stored as is", so only a strictly smaller stream is kept.
    return out.size() < data.size() ? out : std::string();
}

// The bytes an item stores: its content as is, or a zlib stream of it.
std::string StoredBytes(const Item& item)
{
    std::string deflated = item.deflate ? DeflateIfSmaller(item.data) : std::string();
    if (!deflated.empty() || !item.checked)
        return deflated;
    // Level 0 adds a few bytes per 64 KiB block, so the stored size always differs from the
    // content's and the item reads as a stream.
    return ZlibStream(item.data, 0);
}

// The name must be well-formed UTF-8 of at most kMaxNameChars characters, and the content must
// fit the 32-bit unpacked size.
bool CheckItem(const std::string& name, uint64_t size, std::string& error)
{
    long chars = Utf8Chars(name);
    if (chars < 0) {
        error = "item name is not well-formed UTF-8: " + toolio::Printable(name);
        return false;
    }
    if (static_cast<size_t>(chars) > kMaxNameChars) {
        error = "item name longer than " + std::to_string(kMaxNameChars)
            + " characters: " + toolio::Printable(name);
        return false;
    }
    if (size > 0xFFFFFFFFULL) {
        error = "item too large for a pack: " + toolio::Printable(name);
        return false;
    }
    return true;
}

uint64_t HeaderLength(const std::string& name)
{
    return kNameOffset + ((name.size() + 1 + 3) & ~uint64_t(3));
}

// The data is followed by 1 to 4 zero bytes, up to a multiple of 4.
uint64_t EntryLength(uint64_t header, uint64_t stored)
{
    return (header + stored + 4) & ~uint64_t(3);
}

// The entry's header bytes, the name and its zero fill included.
std::string EntryHeader(const Item& item, uint64_t stored, uint64_t unpacked)
{
    const uint64_t header = HeaderLength(item.name);
    std::string bytes(static_cast<size_t>(header), '\0');
    PutU32(bytes, 0, static_cast<uint32_t>(EntryLength(header, stored)));
    PutU32(bytes, 4, static_cast<uint32_t>(stored));
    PutU32(bytes, 8, static_cast<uint32_t>(unpacked));
    PutU64(bytes, 12, item.fileTime);
    PutU16(bytes, 20, static_cast<uint16_t>(header));
    bytes[26] = static_cast<char>(item.command);
    bytes[27] = static_cast<char>(item.option);
    bytes.replace(kNameOffset, item.name.size(), item.name);
    return bytes;
}

} // namespace

uint64_t TicksFromUnix(int64_t seconds, uint32_t nanoseconds)
{
    return static_cast<uint64_t>(seconds * 10000000LL) + nanoseconds / 100 + kTicksTo1970;
}

std::string EncodeEntry(const Item& item, std::string& error)
{
    if (!CheckItem(item.name, item.data.size(), error))
        return {};
    std::string deflated = StoredBytes(item);
    if (item.checked && deflated.empty()) {
        error = "item cannot be made a zlib stream: " + toolio::Printable(item.name);
        return {};
    }
    const std::string& stored = deflated.empty() ? item.data : deflated;
    const uint64_t header = HeaderLength(item.name);
    const uint64_t length = EntryLength(header, stored.size());
    if (length > kMaxPackSize) {
        error = "item too large for a pack: " + toolio::Printable(item.name);
        return {};
    }
    std::string entry = EntryHeader(item, stored.size(), item.data.size());
    entry += stored;
    entry.resize(static_cast<size_t>(length), '\0');
    return entry;
}

Writer::Writer(std::ostream& out)
    : m_out(out)
{
    std::string error;
    Put("pack", error);
}

bool Writer::Put(const std::string& bytes, std::string& error)
{
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!m_out) {
        error = "write failed";
        return false;
    }
    m_size += bytes.size();
    return true;
}

bool Writer::Add(const Item& item, std::string& error)
{
    std::string entry = EncodeEntry(item, error);
    if (entry.empty())
        return false;
    // The end word must still fit after this entry.
    if (m_size + entry.size() + 4 > kMaxPackSize) {
        error = "pack would exceed 4 GiB at item " + toolio::Printable(item.name);
        return false;
    }
    return Put(entry, error);
}

bool Writer::Seek(uint64_t position, std::string& error)
{
    m_out.seekp(static_cast<std::streamoff>(position));
    if (!m_out) {
        error = "cannot seek in the pack";
        return false;
    }
    return true;
}

bool Writer::AddFile(const Item& item, toolio::InputFile& file, std::string& error)
{
    const uint64_t size = file.Size();
    if (!CheckItem(item.name, size, error))
        return false;
    const uint64_t start = m_size;
    const uint64_t data = start + HeaderLength(item.name);
    // The data goes first, after room for the header, which is written once the stored size is
    // known.
    uint64_t stored = 0;
    bool fits = false;
    if (!Seek(data, error))
        return false;
    if (item.deflate && size > 0) {
        // Equal sizes would read as "stored as is", so only a strictly smaller stream is kept;
        // deflating stops as soon as it cannot be, and the content is then written again over
        // the part written, from the file's start.
        if (!m_copy.WriteZlib(file, m_out, Z_DEFAULT_COMPRESSION, size, stored, fits, error))
            return false;
        if (!fits && (!Seek(data, error) || !file.Rewind(error)))
            return false;
    }
    if (!fits && item.checked) {
        // Level 0 adds a few bytes per 64 KiB block, so the stored size always differs from the
        // content's and the item reads as a stream.
        if (!m_copy.WriteZlib(file, m_out, 0, 0, stored, fits, error))
            return false;
    } else if (!fits) {
        if (!m_copy.WriteCopy(file, m_out, error))
            return false;
        stored = size;
    }
    const uint64_t length = EntryLength(data - start, stored);
    if (start + length + 4 > kMaxPackSize) {
        error = "pack would exceed 4 GiB at item " + toolio::Printable(item.name);
        return false;
    }
    const std::string fill(static_cast<size_t>(start + length - data - stored), '\0');
    if (!Put(fill, error) || !Seek(start, error))
        return false;
    m_out.write(EntryHeader(item, stored, size).data(), static_cast<std::streamsize>(data - start));
    if (!m_out || !Seek(start + length, error)) {
        error = "write failed";
        return false;
    }
    m_size = start + length;
    return true;
}

bool Writer::Finish(std::string& error)
{
    if (!Put(std::string(4, '\xff'), error))
        return false;
    m_out.flush();
    if (!m_out) {
        error = "write failed";
        return false;
    }
    return true;
}

std::string BuildPack(const std::vector<Item>& items)
{
    std::string bytes = "pack";
    std::string error;
    for (const Item& item : items) {
        std::string entry = EncodeEntry(item, error);
        if (entry.empty())
            throw std::runtime_error(error);
        bytes += entry;
    }
    bytes += std::string(4, '\xff');
    return bytes;
}

} // namespace packw
