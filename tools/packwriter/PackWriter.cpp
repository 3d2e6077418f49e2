#include "tools/packwriter/PackWriter.h"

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
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        unsigned char c = at(i);
        size_t extra;
        uint32_t value;
        if (c == 0)
            return -1;
        if (c < 0x80) {
            extra = 0;
            value = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            value = c & 0x07;
        } else {
            return -1;
        }
        if (i + extra >= text.size())
            return -1;
        for (size_t k = 1; k <= extra; ++k) {
            if ((at(i + k) & 0xC0) != 0x80)
                return -1;
            value = (value << 6) | (at(i + k) & 0x3F);
        }
        if ((extra == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)))
            || (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
            return -1;
        i += extra + 1;
        ++chars;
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

} // namespace

uint64_t TicksFromUnix(int64_t seconds, uint32_t nanoseconds)
{
    return static_cast<uint64_t>(seconds * 10000000LL) + nanoseconds / 100 + kTicksTo1970;
}

std::string EncodeEntry(const Item& item, std::string& error)
{
    long chars = Utf8Chars(item.name);
    if (chars < 0) {
        error = "item name is not well-formed UTF-8: " + item.name;
        return {};
    }
    if (static_cast<size_t>(chars) > kMaxNameChars) {
        error = "item name longer than " + std::to_string(kMaxNameChars)
            + " characters: " + item.name;
        return {};
    }
    std::string deflated = StoredBytes(item);
    if (item.checked && deflated.empty()) {
        error = "item cannot be made a zlib stream: " + item.name;
        return {};
    }
    const std::string& stored = deflated.empty() ? item.data : deflated;
    uint64_t header = kNameOffset + ((item.name.size() + 1 + 3) & ~size_t(3));
    uint64_t length = (header + stored.size() + 4) & ~uint64_t(3);
    if (item.data.size() > 0xFFFFFFFFULL || length > kMaxPackSize) {
        error = "item too large for a pack: " + item.name;
        return {};
    }
    std::string entry(static_cast<size_t>(length), '\0');
    PutU32(entry, 0, static_cast<uint32_t>(length));
    PutU32(entry, 4, static_cast<uint32_t>(stored.size()));
    PutU32(entry, 8, static_cast<uint32_t>(item.data.size()));
    PutU64(entry, 12, item.fileTime);
    PutU16(entry, 20, static_cast<uint16_t>(header));
    entry[26] = static_cast<char>(item.command);
    entry[27] = static_cast<char>(item.option);
    entry.replace(kNameOffset, item.name.size(), item.name);
    entry.replace(static_cast<size_t>(header), stored.size(), stored);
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
        error = "pack would exceed 4 GiB at item " + item.name;
        return false;
    }
    return Put(entry, error);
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
