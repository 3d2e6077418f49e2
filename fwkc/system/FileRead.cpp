#include "fwkc/system/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, uint64_t maxSize, uint32_t* size)
{
    if (path.empty() || !size)
        return -1;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0
        || static_cast<uint64_t>(st.st_size) > maxSize || static_cast<uint64_t>(st.st_size) > UINT32_MAX) {
        close(fd);
        return -1;
    }
    *size = static_cast<uint32_t>(st.st_size);
    return fd;
}

bool ReadAll(int fd, unsigned char* at, size_t n)
{
    while (n > 0) {
        ssize_t got = read(fd, at, n);
        if (got > 0) {
            at += got;
            n -= static_cast<size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}
