#include "fwkc/system/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

const unsigned char* MapFileReadOnly(const std::string& path, uint32_t* size)
{
    if (path.empty() || !size)
        return nullptr;
    // Non-blocking, so that a FIFO or device named here cannot stall the caller in open().
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st { };
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && static_cast<uint64_t>(st.st_size) <= UINT32_MAX) {
        data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    close(fd); // the mapping keeps the file's pages
    if (data == MAP_FAILED)
        return nullptr;
    *size = static_cast<uint32_t>(st.st_size);
    return static_cast<const unsigned char*>(data);
}

void UnmapFile(const unsigned char* data, uint32_t size)
{
    if (data)
        munmap(const_cast<unsigned char*>(data), size);
}

void ReleaseMappedPages(const unsigned char* data, size_t n)
{
    // Whole pages round the range: a mapping begins on a page and covers its last page whole,
    // so they are all its own, and a neighbour's page let go is only read again if used.
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto from = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    auto to = (reinterpret_cast<uintptr_t>(data) + n + page - 1) & ~(page - 1);
    if (data && n && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
