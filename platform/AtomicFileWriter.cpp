// The new file's name and mode, the writes and the final rename.

#include "platform/AtomicFileWriter.h"

#include "platform/SaveTarget.h"
#include "platform/WriteFully.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates a new, private file beside target, ".NAME.XXXXXXXX.part" (the short form
// ".XXXXXXXX.part" for a name too long for that); its name goes to temp.
int CreateTemp(const std::string& target, std::string& temp)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = target.substr(folder.size());
    if (name.size() + 15 > NAME_MAX)
        name.clear();
    // Unguessable names: one planted ahead at every name tried would keep the save from happening.
    std::random_device entropy;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(entropy()));
        temp = folder + "." + name + suffix;
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Fail(int error)
{
    if (m_reason.empty())
        m_reason = std::strerror(error);
    Discard();
    m_failed = true;
    errno = error;
    return false;
}

bool AtomicFileWriter::Open(const std::string& target)
{
    Discard();
    m_failed = false;
    m_reason.clear();
    platform::SaveTarget where;
    if (int error = platform::FindSaveTarget(target, where, m_reason))
        return Fail(error);
    m_target = where.path;
    std::string temp;
    m_fd = CreateTemp(m_target, temp);
    if (m_fd < 0)
        return Fail(errno);
    m_temp = temp;
    if (fchmod(m_fd, where.mode) != 0)
        return Fail(errno);
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t n)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (int error = platform::WriteFully(m_fd, data, n))
        return Fail(error);
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (m_fd < 0 || m_failed)
        return Fail(m_failed ? errno : EBADF);
    if (fsync(m_fd) != 0)
        return Fail(errno);
    // The result of close counts: a delayed write error shows there.
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 || rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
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
