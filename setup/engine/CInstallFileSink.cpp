#include "setup/engine/CInstallFileSink.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new file beside target, created exclusively; its name goes to temp. -1 with errno set.
int CreateBeside(const std::string& target, std::string& temp)
{
    static std::atomic<uint64_t> counter { 0 };
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint64_t n = counter.fetch_add(1) + (static_cast<uint64_t>(getpid()) << 40);
        char name[40];
        std::snprintf(name, sizeof name, ".inst%016llx.part", static_cast<unsigned long long>(n));
        temp = folder + name;
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

CInstallFileSink::CInstallFileSink(
    std::string target, uint64_t expected, uint32_t mode, const std::atomic<bool>* stop)
    : m_target(std::move(target))
    , m_expected(expected)
    , m_mode(mode & 0777)
    , m_stop(stop)
{
}

CInstallFileSink::~CInstallFileSink()
{
    Discard();
}

MRESULT CInstallFileSink::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case PIPE_SOURCE:
        return m_link.OnSource(this, param);
    case PIPE_SINK:
        return m_link.OnSink(param);
    case PIPE_RESET:
        return OnReset();
    case PIPE_ERROR:
        return m_link.OnError(param);
    case PIPE_FLUSH:
        return OnFlush();
    case PIPE_SEND:
        return OnSend(param);
    case PIPE_SIZE:
        return m_link.error == PIPE_ERR_NONE ? static_cast<MRESULT>(m_written) : 0;
    default:
        return IMObject::Msg(msg, param);
    }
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
        unlink(m_temp.c_str());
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
    struct stat st { };
    if (lstat(m_target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        Fail(Fault::Link, 0);
        return 0;
    }
    m_fd = CreateBeside(m_target, m_temp);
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
    // The mode is set on the private file, so the target never shows with another one.
    struct stat old { };
    mode_t mode = static_cast<mode_t>(m_mode);
    if (!m_mode && lstat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 0777;
    if (mode && fchmod(m_fd, mode) != 0) {
        Fail(Fault::Write, errno);
        return 0;
    }
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        Fail(Fault::Write, errno);
        return 0;
    }
    if (lstat(m_target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
        Fail(Fault::Link, 0);
        return 0;
    }
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(Fault::Rename, errno);
        return 0;
    }
    m_temp.clear();
    m_committed = true;
    return 0;
}
