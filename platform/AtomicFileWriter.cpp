// The temporary file's name and mode, the writes and the final rename.

#include "platform/AtomicFileWriter.h"

#include "platform/WriteFully.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates a new, private file with a fresh name in folder (ending with '/'); its name goes to
// temp.
int CreateTemp(const std::string& folder, std::string& temp)
{
    static std::atomic<uint32_t> serial { 0 };
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, ".fwk%08lx%08x.tmp",
            static_cast<unsigned long>(getpid() ^ time(nullptr)) & 0xffffffffUL,
            serial.fetch_add(1) * 2654435761u);
        temp = folder + name;
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The process's file-creation mask, read without changing it for other threads.
mode_t CreationMask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

// The permission bits the saved file ends with: those of the file it replaces, else 0666 less
// the creation mask.
mode_t FinalMode(const std::string& target)
{
    struct stat old { };
    if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 07777;
    return 0666 & ~CreationMask();
}

} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open(const std::string& target)
{
    Discard();
    m_failed = false;
    m_target = target;
    size_t slash = target.rfind('/');
    std::string folder
        = slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    m_fd = CreateTemp(folder, m_temp);
    if (m_fd < 0)
        return false;
    if (fchmod(m_fd, FinalMode(target)) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(const unsigned char* data, size_t n)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (int error = platform::WriteFully(m_fd, data, n)) {
        errno = error;
        m_failed = true;
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0 || m_failed)
        return false;
    bool synced = fsync(m_fd) == 0;
    // The result of close counts: a delayed write error shows there.
    bool closed = close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed || rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    // The clean-up keeps errno as the step that failed left it, so that a caller can say why.
    const int reason = errno;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
    errno = reason;
}
