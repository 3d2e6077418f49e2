/*
 * Reads a pack file's entries through pread, checks each with detail::ReadEntry and keeps them as
 * compact rows that can stand in for a walk over the mapped block. ReadFileEntries drives the read
 * and hands each passed entry to its callback; Index::Read collects them there. The index then
 * needs SetBlock before PublishIndex, which ignores one without a block, and from then on
 * FindIndex can offer it to a walk. The published list is shared under g_lock, and a found index
 * stays alive through its shared_ptr even after WithdrawIndex.
 */
#include "fwkc/data/PackIndex.h"

#include "fwkc/data/PackEntryRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace pack {

namespace {

// A pack file read through one window: an entry's header and the byte after its data each
// cost at most one read, and the byte after a large item's data comes with the next header.
class FileBytes {
public:
    static constexpr size_t kRead = 8192;
    static constexpr size_t kSkipRead = 1024;

    FileBytes(int fd, uint64_t origin, uint64_t size)
        : m_fd(fd)
        , m_origin(origin)
        , m_size(size)
    {
    }

    const unsigned char* At(uint64_t offset, size_t n)
    {
        uint64_t at = m_origin + offset;
        if (at >= m_from && at + n <= m_from + m_have)
            return m_window.data() + (at - m_from);
        if (n > m_window.size() || at + n > m_size)
            return nullptr;
        // A few pages, enough for the next headers of small items; past a large item (the
        // read skips more than a window), only what its neighbour's header needs, so a package
        // of many large items copies little per item.
        size_t chunk = m_have && at > m_from + m_have + kRead ? kSkipRead : kRead;
        // At least n, which the check above has found to lie within the file, and at most what
        // remains: with n = 28 and 300 bytes left, want is min(8192, 300) = 300.
        size_t want = static_cast<size_t>(std::min<uint64_t>(std::max(n, chunk), m_size - at));
        size_t got = 0;
        // pread may return fewer bytes than asked, so the rest is asked for again, as after EINTR.
        // End of file or another error ends the loop, and the call still succeeds when the first n
        // bytes came.
        while (got < want) {
            ssize_t r
                = pread(m_fd, m_window.data() + got, want - got, static_cast<off_t>(at + got));
            if (r > 0)
                got += static_cast<size_t>(r);
            else if (!(r < 0 && errno == EINTR))
                break;
        }
        m_from = at;
        m_have = got;
        return got >= n ? m_window.data() : nullptr;
    }

    const char* KeepName(const unsigned char* p)
    {
        // ReadEntry calls At again after this, which may overwrite the window the name lies in, so
        // the name is copied.
        m_name.assign(reinterpret_cast<const char*>(p));
        return m_name.c_str();
    }

private:
    int m_fd;
    uint64_t m_origin; // the first entry's offset in the file
    uint64_t m_size;
    // The longest request is a whole header, whose 16-bit length is at most 65535; the 81920 bytes
    // here hold it.
    std::vector<unsigned char> m_window = std::vector<unsigned char>(size_t { 80 } << 10);
    uint64_t m_from = 0;
    size_t m_have = 0;
    std::string m_name;
};

std::mutex g_lock;
std::vector<std::shared_ptr<const Index>> g_published;

} // namespace

Fault ReadFileEntries(int fd, uint64_t size, size_t* offset,
    const std::function<void(uint64_t offset, const Entry& entry)>& each)
{
    auto fail = [&](Fault fault, uint64_t at) {
        if (offset)
            *offset = static_cast<size_t>(at);
        return fault;
    };
    if (size < kMagicSize + 4)
        return fail(Fault::TooShort, 0);
    FileBytes bytes(fd, 0, size);
    const unsigned char* magic = bytes.At(0, kMagicSize);
    if (!magic)
        return fail(Fault::TooShort, 0);
    if (std::memcmp(magic, "pack", kMagicSize) != 0)
        return fail(Fault::Magic, 0);
    FileBytes entries(fd, kMagicSize, size);
    wchar_t name[kNameChars];
    // ReadEntry accepts an entry only when at least 4 bytes remain after it, so left never falls
    // below 4 and cannot wrap.
    for (uint64_t at = 0, left = size - kMagicSize;;) {
        Entry e {};
        bool end = false;
        Fault fault = detail::ReadEntry(entries, at, left, e, end);
        if (fault != Fault::None)
            return fail(fault, at + kMagicSize);
        if (end)
            return Fault::None;
        if (!DecodeName(e, name))
            return fail(Fault::NameTooLong, at + kMagicSize);
        each(at + kMagicSize, e);
        at += e.entryLength;
        left -= e.entryLength;
    }
}

Fault Index::Read(int fd, size_t size, size_t* offset)
{
    // After a fault the rows accepted before it remain, so the result must be looked at before the
    // index is published.
    m_rows.clear();
    m_names.clear();
    m_size = size;
    return ReadFileEntries(fd, size, offset, [this](uint64_t at, const Entry& e) {
        m_rows.push_back({ static_cast<uint32_t>(at), e.entryLength, e.storedSize, e.unpackedSize,
            e.fileTime, static_cast<uint32_t>(m_names.size()), e.headerLength, e.command, e.option,
            { e.lead[0], e.lead[1] } });
        // Rows hold a position in m_names, not a pointer, because appending can move the buffer.
        // Names "a.txt" and "b" get positions 0 and 6.
        m_names.append(e.name, std::strlen(e.name) + 1);
    });
}

Entry Index::At(size_t i) const
{
    const Row& r = m_rows[i];
    Entry e {};
    e.start = m_block + r.offset;
    e.entryLength = r.entryLength;
    e.storedSize = r.storedSize;
    e.unpackedSize = r.unpackedSize;
    e.fileTime = r.fileTime;
    e.headerLength = r.headerLength;
    e.command = r.command;
    e.option = r.option;
    e.name = m_names.data() + r.nameAt;
    e.data = e.start + r.headerLength;
    e.lead[0] = r.lead[0];
    e.lead[1] = r.lead[1];
    return e;
}

bool Index::RowAt(const unsigned char* p, size_t* row) const
{
    if (!m_block || p < m_block + kMagicSize || p >= m_block + m_size)
        return false;
    auto offset = static_cast<uint32_t>(p - m_block);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), offset,
        [](const Row& r, uint32_t o) { return r.offset < o; });
    // The end word has no row: with a size of 100 it is at 96, and a search that runs off the rows
    // is right only there; *row is then Count().
    if (it == m_rows.end() ? offset != m_size - 4 : it->offset != offset)
        return false;
    *row = static_cast<size_t>(it - m_rows.begin());
    return true;
}

void PublishIndex(std::shared_ptr<const Index> index)
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (index && index->Block())
        g_published.push_back(std::move(index));
}

void WithdrawIndex(const unsigned char* block)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::erase_if(g_published, [&](const auto& index) { return index->Block() == block; });
}

std::shared_ptr<const Index> FindIndex(const unsigned char* entries, size_t bytes, size_t* row)
{
    std::lock_guard<std::mutex> hold(g_lock);
    for (const auto& index : g_published) {
        // Only a walk to the block's very end: a shorter span is the caller's own bound.
        if (entries + bytes == index->Block() + index->Size() && index->RowAt(entries, row))
            return index;
    }
    return nullptr;
}

} // namespace pack
