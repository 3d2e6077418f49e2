#include "fwkc/system/MappedFile.h"

#include "fwkc/system/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A live mapping: its bytes, and the file they are read through, as it was when mapped.
struct Mapping {
    Mapping(uint32_t n, int own, const struct timespec& when)
        : size(n)
        , fd(own)
        , modified(when)
    {
    }
    ~Mapping() { close(fd); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    const unsigned char* data = nullptr;
    uint32_t size;
    int fd; // this mapping's own descriptor of the file
    struct timespec modified;
};

std::mutex g_lock;
// Few mappings live at once (the packs a program loads): a list serves.
std::vector<std::shared_ptr<const Mapping>> g_mappings;

std::shared_ptr<const Mapping> MappingOf(const unsigned char* p)
{
    std::lock_guard<std::mutex> hold(g_lock);
    for (const auto& m : g_mappings) {
        if (p >= m->data && p < m->data + m->size)
            return m;
    }
    return nullptr;
}

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Why the file of m no longer holds what was mapped; empty when it still may.
std::string Changed(const Mapping& m)
{
    struct stat st { };
    if (fstat(m.fd, &st) != 0)
        return std::strerror(errno);
    if (st.st_size < static_cast<off_t>(m.size))
        return "the file was cut to " + std::to_string(st.st_size) + " of its "
            + std::to_string(m.size) + " bytes";
    if (st.st_size != static_cast<off_t>(m.size) || !SameTime(st.st_mtim, m.modified))
        return "the file was written to while it was in use";
    return {};
}

} // namespace

const unsigned char* MapFileReadOnly(const std::string& path, uint32_t* size)
{
    uint32_t n = 0;
    int fd = OpenRegularFile(path, UINT32_MAX, &n);
    if (fd < 0 || !size)
        return nullptr;
    const unsigned char* data = MapFileReadOnly(fd, n);
    close(fd); // the mapping keeps a descriptor of its own
    if (data)
        *size = n;
    return data;
}

const unsigned char* MapFileReadOnly(int fd, uint32_t size)
{
    struct stat st { };
    if (!size || fstat(fd, &st) != 0)
        return nullptr;
    int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return nullptr;
    auto mapping = std::make_shared<Mapping>(size, own, st.st_mtim);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return nullptr;
    mapping->data = static_cast<const unsigned char*>(data);
    std::lock_guard<std::mutex> hold(g_lock);
    g_mappings.push_back(std::move(mapping));
    return static_cast<const unsigned char*>(data);
}

void UnmapFile(const unsigned char* data, uint32_t size)
{
    if (!data)
        return;
    {
        // A read through the file that is under way keeps its descriptor until it ends.
        std::lock_guard<std::mutex> hold(g_lock);
        g_mappings.erase(std::remove_if(g_mappings.begin(), g_mappings.end(),
                             [data](const auto& m) { return m->data == data; }),
            g_mappings.end());
    }
    munmap(const_cast<unsigned char*>(data), size);
}

std::string ReadMappedBytes(const unsigned char* p, size_t n, unsigned char* out)
{
    std::shared_ptr<const Mapping> m = MappingOf(p);
    if (!m) {
        if (n)
            std::memcpy(out, p, n);
        return {};
    }
    if (n > static_cast<size_t>(m->data + m->size - p))
        return "the bytes asked for run past the file's end";
    auto at = static_cast<off_t>(p - m->data);
    for (size_t done = 0; done < n;) {
        ssize_t got = pread(m->fd, out + done, n - done, at + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::strerror(errno);
        if (got == 0) {
            std::string why = Changed(*m);
            return why.empty() ? "the file ended early" : why;
        }
        done += static_cast<size_t>(got);
    }
    // Read after the file was cut or rewritten, the bytes may be another file's.
    return Changed(*m);
}
