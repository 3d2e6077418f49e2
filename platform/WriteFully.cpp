/*
 * Moves the pointer and the remaining count past what each write() took, for as long as bytes
 * remain; with n 0 it returns 0 without calling write().
 */
#include "platform/WriteFully.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

int WriteFully(int fd, const void* data, size_t n)
{
    const auto* at = static_cast<const unsigned char*>(data);
    while (n > 0) {
        ssize_t put = write(fd, at, n);
        if (put > 0) {
            at += put;
            n -= static_cast<size_t>(put);
        } else if (put == 0) {
            return ENOSPC;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

} // namespace platform
