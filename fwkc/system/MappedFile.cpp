#include "fwkc/system/MappedFile.h"

#include "fwkc/system/FileRead.h"

#include <sys/mman.h>
#include <unistd.h>

const unsigned char* MapFileReadOnly(const std::string& path, uint32_t* size)
{
    uint32_t n = 0;
    int fd = OpenRegularFile(path, UINT32_MAX, &n);
    if (fd < 0 || !size)
        return nullptr;
    const unsigned char* data = MapFileReadOnly(fd, n);
    close(fd); // the mapping keeps the file's pages
    if (data)
        *size = n;
    return data;
}

const unsigned char* MapFileReadOnly(int fd, uint32_t size)
{
    void* data = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    return data == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(data);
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
