#include "tools/common/OutputFile.h"

#include "tools/common/Printable.h"
#include "platform/WriteFully.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace toolio {

namespace {

constexpr size_t kBuffer = 64 * 1024;

std::string CannotWrite(const std::string& path, int error)
{
    return "cannot write " + Printable(path) + ": " + std::strerror(error);
}

} // namespace

OutputFile::OutputFile()
    : m_stream(this)
{
}

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Create(const std::string& path, std::string& error)
{
    Discard();
    m_path = path;
    m_errno = 0;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = path.substr(folder.size());
    // ".NAME.XXXXXXXX.part" tells whose it is; a name too long for that gets the short form.
    if (name.size() + 15 > NAME_MAX)
        name.clear();
    // Unguessable names: one planted ahead at every name tried would keep the tool from writing.
    std::random_device entropy;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(entropy()));
        const std::string temp = folder + "." + name + suffix;
        m_fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temp = temp;
            m_buffer.resize(kBuffer);
            setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
            m_stream.clear();
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = CannotWrite(path, errno);
    return false;
}

bool OutputFile::WriteAll(const char* bytes, size_t n)
{
    if (m_fd < 0 || m_errno)
        return false;
    m_errno = platform::WriteFully(m_fd, bytes, n);
    return m_errno == 0;
}

bool OutputFile::Drain()
{
    const bool ok = WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return ok;
}

int OutputFile::overflow(int c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputFile::xsputn(const char* bytes, std::streamsize n)
{
    // What does not fit the buffer goes to the file at once, without a copy.
    if (n < static_cast<std::streamsize>(m_buffer.size()))
        return std::streambuf::xsputn(bytes, n);
    if (!Drain() || !WriteAll(bytes, static_cast<size_t>(n)))
        return 0;
    return n;
}

int OutputFile::sync()
{
    return Drain() ? 0 : -1;
}

OutputFile::pos_type OutputFile::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    if (!(which & std::ios_base::out) || !Drain())
        return pos_type(off_type(-1));
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = lseek(m_fd, static_cast<off_t>(off), whence);
    if (at < 0) {
        m_errno = errno;
        return pos_type(off_type(-1));
    }
    return pos_type(static_cast<off_type>(at));
}

OutputFile::pos_type OutputFile::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool OutputFile::WriteFailed(std::string& error) const
{
    if (m_errno == 0)
        return false;
    error = CannotWrite(m_path, m_errno);
    return true;
}

bool OutputFile::Commit(std::string& error)
{
    if (m_fd < 0) {
        error = CannotWrite(m_path, EBADF);
        return false;
    }
    if (!Drain()) {
        WriteFailed(error);
        Discard();
        return false;
    }
    // The result of close counts: a delayed write error shows there.
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        error = CannotWrite(m_path, errno);
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}

void OutputFile::Discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
    setp(nullptr, nullptr);
}

} // namespace toolio
