#include "setup/engine/CInstallFileSink.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls make with fresh temporary names in a folder until one is not taken; the name used goes
// to temp. make answers -1 with errno set when it fails.
template <class Make> int WithTempName(std::string& temp, Make make)
{
    static std::atomic<uint64_t> counter { 0 };
    // Read once: a package of many small files would otherwise pay a system call per file.
    static const uint64_t pid = static_cast<uint64_t>(getpid());
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint64_t n = counter.fetch_add(1) + (pid << 40);
        char name[40];
        std::snprintf(name, sizeof name, ".inst%016llx.part", static_cast<unsigned long long>(n));
        temp = name;
        int result = make(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// A new file in folder, created exclusively; its name goes to temp. -1 with errno set.
int CreateIn(int folder, std::string& temp)
{
    return WithTempName(temp, [folder](const char* name) {
        return openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
}

// A new file in folder that has no name until it is linked in (O_TMPFILE): a writer that dies
// leaves nothing behind. -1 with errno set; EOPNOTSUPP, EISDIR and EINVAL when the file system
// or the kernel has no such files, and ENOENT when /proc, through which it is linked, is missing.
int CreateUnnamedIn(int folder)
{
    static const bool proc = access("/proc/self/fd", X_OK) == 0;
    if (!proc) {
        errno = ENOENT;
        return -1;
    }
    return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file fd the name in folder; fails with EEXIST when something stands there.
int LinkIn(int fd, int folder, const char* name)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW);
}

} // namespace

CInstallFileSink::CInstallFileSink(
    int folder, std::string name, uint64_t expected, uint32_t mode, uint32_t umask,
    const std::atomic<bool>* stop)
    : m_folder(folder)
    , m_target(std::move(name))
    , m_expected(expected)
    , m_mode(mode & 0777)
    , m_umask(umask & 0777)
    , m_stop(stop)
{
}

CInstallFileSink::~CInstallFileSink()
{
    Discard();
}

bool CInstallFileSink::IsLinkIn(int folder, const std::string& name, struct stat& st)
{
    return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The bytes written so far, none once the pipe has failed.
MRESULT CInstallFileSink::OnSize()
{
    return m_link.error == PIPE_ERR_NONE ? static_cast<MRESULT>(m_written) : 0;
}

void CInstallFileSink::Fail(Fault fault, int error)
{
    if (m_fault == Fault::None) {
        m_fault = fault;
        m_errno = error;
    }
    m_link.error = PIPE_ERR_WRITE;
    Discard();
}

void CInstallFileSink::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlinkat(m_folder, m_temp.c_str(), 0);
    m_temp.clear();
}

MRESULT CInstallFileSink::OnReset()
{
    Discard();
    m_written = 0;
    m_committed = false;
    m_fault = Fault::None;
    m_errno = 0;
    m_link.error = PIPE_ERR_NONE;
    if (m_folder < 0) {
        Fail(Fault::Create, EBADF);
        return 0;
    }
    // A link at the target is looked for once, before the rename (OnFlush): the bytes go to
    // a private file until then, whatever stands at the name.
    m_fd = CreateUnnamedIn(m_folder);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT))
        m_fd = CreateIn(m_folder, m_temp);
    if (m_fd < 0) {
        m_temp.clear();
        Fail(Fault::Create, errno);
    }
    return 0;
}

MRESULT CInstallFileSink::OnSend(void* param)
{
    auto* rec = static_cast<MSGS_PipeSend*>(param);
    if (m_link.error != PIPE_ERR_NONE || m_fd < 0 || !rec || !rec->data || rec->n == 0)
        return 0;
    if (rec->n > m_expected - m_written) {
        Fail(Fault::TooLong, 0);
        return 0;
    }
    auto* at = static_cast<const unsigned char*>(rec->data);
    size_t left = rec->n;
    while (left > 0) {
        if (m_stop && m_stop->load()) {
            Fail(Fault::Stopped, 0);
            return 0;
        }
        ssize_t put = write(m_fd, at, left < kChunk ? left : kChunk);
        if (put > 0) {
            at += put;
            left -= static_cast<size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            Fail(Fault::Write, put < 0 ? errno : ENOSPC);
            return 0;
        }
    }
    m_written += rec->n;
    return rec->n;
}

MRESULT CInstallFileSink::OnFlush()
{
    if (m_link.error != PIPE_ERR_NONE || m_fd < 0)
        return 0;
    if (m_written != m_expected) {
        Fail(Fault::TooShort, 0);
        return 0;
    }
    // One look at the target, just before the rename: a link put there while the file was
    // written is refused, and a replaced file's mode is kept, cut by the umask as a new
    // file's is. The mode is set on the private file, so the target never shows with another
    // one.
    struct stat old { };
    if (IsLinkIn(m_folder, m_target, old)) {
        Fail(Fault::Link, 0);
        return 0;
    }
    const bool keep = !m_mode && S_ISREG(old.st_mode);
    const mode_t mode = keep ? old.st_mode & 0777 & ~m_umask : static_cast<mode_t>(m_mode);
    if ((keep || mode) && fchmod(m_fd, mode) != 0) {
        Fail(Fault::Write, errno);
        return 0;
    }
    if (m_temp.empty()) {
        // An unnamed file: where nothing stands at the target it takes the name at once,
        // complete; else it gets a temporary name and is renamed over the old file below.
        if (!old.st_mode && LinkIn(m_fd, m_folder, m_target.c_str()) == 0) {
            int fd = m_fd;
            m_fd = -1;
            if (close(fd) != 0) {
                int error = errno;
                unlinkat(m_folder, m_target.c_str(), 0);
                Fail(Fault::Write, error);
                return 0;
            }
            m_committed = true;
            return 0;
        }
        if (old.st_mode == 0 && errno != EEXIST) {
            Fail(Fault::Rename, errno);
            return 0;
        }
        if (WithTempName(m_temp, [this](const char* name) { return LinkIn(m_fd, m_folder, name); })
            != 0) {
            m_temp.clear();
            Fail(Fault::Rename, errno);
            return 0;
        }
    }
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        Fail(Fault::Write, errno);
        return 0;
    }
    if (renameat(m_folder, m_temp.c_str(), m_folder, m_target.c_str()) != 0) {
        Fail(Fault::Rename, errno);
        return 0;
    }
    m_temp.clear();
    m_committed = true;
    return 0;
}
