/*
 * Opens regular files for reading and reads from their descriptors, with the sized open built on
 * the plain one and ReadAll built on ReadUpTo.
 */
#include "fwkc/system/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, uint64_t* size)
{
    if (path.empty() || !size)
        return -1;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

int OpenRegularFile(const std::string& path, uint64_t maxSize, uint32_t* size)
{
    uint64_t n = 0;
    int fd = size ? OpenRegularFile(path, &n) : -1;
    // The descriptor is already open here, so a refused length must close it. The UINT32_MAX test
    // keeps the cast below from cutting the length when maxSize is larger.
    if (fd >= 0 && (n == 0 || n > maxSize || n > UINT32_MAX)) {
        close(fd);
        return -1;
    }
    if (fd >= 0)
        *size = static_cast<uint32_t>(n);
    return fd;
}

bool ReadAll(int fd, unsigned char* at, size_t n)
{
    return ReadUpTo(fd, at, n) == static_cast<int64_t>(n);
}

int64_t ReadUpTo(int fd, unsigned char* at, size_t n)
{
    size_t done = 0;
    while (done < n) {
        // A read may deliver less than asked, so the loop continues behind the bytes already
        // stored; an interrupted call is simply repeated.
        ssize_t got = read(fd, at + done, n - done);
        if (got > 0)
            done += static_cast<size_t>(got);
        else if (got == 0)
            break;
        else if (errno != EINTR)
            return -1;
    }
    return static_cast<int64_t>(done);
}
