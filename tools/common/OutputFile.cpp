/*
 * Buffers what is written to a std::ostream and passes it to an AtomicFileWriter, whose Commit
 * puts the result in place. Create comes first, then writes and seeks through the stream, then
 * Commit; destruction without it discards the new file. The first failed write or seek is kept as
 * text in m_failure, which stops further writes until the next Create, so Commit still reports an
 * early error.
 */
#include "tools/common/OutputFile.h"

#include "tools/common/Printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace toolio {

namespace {

constexpr size_t kBuffer = 64 * 1024;

std::string CannotWrite(const std::string& path, const std::string& reason)
{
    return "cannot write " + Printable(path) + ": " + reason;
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
    m_failure.clear();
    if (!m_file.Open(path)) {
        error = CannotWrite(path, m_file.Reason());
        return false;
    }
    m_buffer.resize(kBuffer);
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    // A failure on an earlier file may have left error bits set, and the stream would then refuse
    // output to this one.
    m_stream.clear();
    return true;
}

bool OutputFile::WriteAll(const char* bytes, size_t n)
{
    // This is tested even when n is 0, so draining an empty buffer still reports an earlier
    // failure.
    if (m_file.Descriptor() < 0 || !m_failure.empty())
        return false;
    if (!m_file.Write(bytes, n))
        m_failure = m_file.Reason();
    return m_failure.empty();
}

bool OutputFile::Drain()
{
    const bool ok = WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return ok;
}

// Reached when the put area has no room; a successful Drain makes room for c. When c is eof there
// is nothing to store, and not_eof turns it into a value that does not read as failure.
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
    // Buffered bytes go first to keep the order: with 10 bytes waiting, a block of 65536 is
    // written after those 10.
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
    // Draining first makes the file offset equal the stream position: with 100 bytes written and
    // 20 buffered, asking for the current position gives 120, not 100.
    if (!(which & std::ios_base::out) || !Drain())
        return pos_type(off_type(-1));
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = lseek(m_file.Descriptor(), static_cast<off_t>(off), whence);
    if (at < 0) {
        m_failure = std::strerror(errno);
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
    if (m_failure.empty())
        return false;
    error = CannotWrite(m_path, m_failure);
    return true;
}

bool OutputFile::Commit(std::string& error)
{
    if (m_file.Descriptor() < 0) {
        error = CannotWrite(m_path, m_failure.empty() ? std::strerror(EBADF) : m_failure);
        return false;
    }
    if (!Drain()) {
        // The reason is copied out of m_failure, which is set whenever Drain fails on an open
        // descriptor.
        WriteFailed(error);
        Discard();
        return false;
    }
    if (!m_file.Commit()) {
        error = CannotWrite(m_path, m_file.Reason());
        Discard();
        return false;
    }
    setp(nullptr, nullptr);
    return true;
}

void OutputFile::Discard()
{
    m_file.Discard();
    setp(nullptr, nullptr);
}

} // namespace toolio
