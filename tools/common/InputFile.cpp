/*
 * Opens a named file for reading, accepts it only if it is a regular file, and hands out its
 * bytes, with failures reported as text. Open has to succeed before Read or Rewind, which share
 * the descriptor and file offset it sets up. ReadInputFile runs the whole sequence on a local
 * object, so the descriptor is closed on each return path.
 */
#include "tools/common/InputFile.h"

#include "tools/common/Printable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolio {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

} // namespace

InputFile::~InputFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool InputFile::Open(const std::string& path, std::string& error)
{
    // Set before anything can fail, since the error texts here and in Read and Rewind start with
    // it.
    m_shown = Printable(path);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        error = m_shown + ": " + Reason(errno);
        return false;
    }
    struct stat st;
    // Asking the descriptor rather than the path describes the very file that was opened, even if
    // the name is replaced meanwhile. The failure returns from here on leave closing to the
    // destructor.
    if (fstat(m_fd, &st) != 0) {
        error = m_shown + ": " + Reason(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = m_shown + (S_ISDIR(st.st_mode) ? ": is a folder, not a file" : ": not a regular file");
        return false;
    }
    int flags = fcntl(m_fd, F_GETFL);
    if (flags < 0 || fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = m_shown + ": " + Reason(errno);
        return false;
    }
    m_size = static_cast<uint64_t>(st.st_size);
    m_mtimeSeconds = st.st_mtim.tv_sec;
    m_mtimeNanoseconds = static_cast<uint32_t>(st.st_mtim.tv_nsec);
    m_device = static_cast<uint64_t>(st.st_dev);
    m_inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool InputFile::Read(char* buffer, size_t cap, size_t& got, std::string& error)
{
    while (true) {
        ssize_t n = read(m_fd, buffer, cap);
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return true;
        }
        // A signal can interrupt read before any byte arrives; that is retried, not reported.
        if (errno != EINTR) {
            error = m_shown + ": cannot read: " + Reason(errno);
            return false;
        }
    }
}

bool InputFile::Rewind(std::string& error)
{
    if (lseek(m_fd, 0, SEEK_SET) != 0) {
        error = m_shown + ": cannot read: " + Reason(errno);
        return false;
    }
    return true;
}

bool ReadInputFile(const std::string& path, std::string& bytes, std::string& error, uint64_t maxBytes)
{
    InputFile file;
    if (!file.Open(path, error))
        return false;
    auto tooLarge = [&](uint64_t size) {
        error = file.Shown() + ": too large (" + std::to_string(size) + " bytes; at most "
            + std::to_string(maxBytes) + ")";
        return false;
    };
    // A file of exactly maxBytes passes: with a limit of 100, 100 bytes are accepted and 101
    // refused. Until this check is passed, the caller's bytes keep their old content.
    if (file.Size() > maxBytes)
        return tooLarge(file.Size());
    bytes.clear();
    char buffer[65536];
    size_t got = 0;
    do {
        if (!file.Read(buffer, sizeof buffer, got, error))
            return false;
        bytes.append(buffer, got);
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() > maxBytes)
            return tooLarge(bytes.size());
    } while (got);
    return true;
}

} // namespace toolio
