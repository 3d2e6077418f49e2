#include "tools/packwriter/ZlibCopy.h"

#include <zlib.h>

namespace packw {

namespace {

constexpr size_t kChunk = 256 * 1024;
// Room for all that one deflate call makes of a piece, so that every call's output is written
// out whole: deflate then always has the room for full 64 KiB stored blocks, and the stream is
// the one a single call over the whole content makes (compress2), byte for byte.
constexpr size_t kOutput = 2 * kChunk;

bool Put(std::ostream& out, const char* bytes, size_t n, std::string& error)
{
    out.write(bytes, static_cast<std::streamsize>(n));
    if (!out) {
        error = "write failed";
        return false;
    }
    return true;
}

// The file held exactly its size at opening: read bytes so far, and nothing more to read.
bool Unchanged(toolio::InputFile& in, uint64_t read, std::string& error)
{
    char probe;
    size_t more = 0;
    if (read == in.Size()) {
        if (!in.Read(&probe, 1, more, error))
            return false;
        if (more == 0)
            return true;
    }
    error = in.Shown() + ": the file changed while it was read";
    return false;
}

} // namespace

// One deflate stream at one level, started once and reset for each item: a reset keeps its
// memory and gives the stream a fresh start.
struct ZlibCopy::Stream {
    z_stream z {};
    bool started = false;
    ~Stream()
    {
        if (started)
            deflateEnd(&z);
    }
};

ZlibCopy::ZlibCopy() = default;
ZlibCopy::~ZlibCopy() = default;

void ZlibCopy::MakeBuffers()
{
    // Not zero-filled: every byte is read or deflated into before it is used.
    if (!m_input)
        m_input.reset(new char[kChunk]);
    if (!m_output)
        m_output.reset(new char[kOutput]);
}

ZlibCopy::Stream* ZlibCopy::StreamFor(int level, std::string& error)
{
    std::unique_ptr<Stream>& slot = level == 0 ? m_level0 : m_default;
    if (!slot)
        slot = std::make_unique<Stream>();
    Stream& s = *slot;
    if (!s.started) {
        s.started = deflateInit(&s.z, level) == Z_OK;
        if (!s.started) {
            error = "zlib cannot start";
            return nullptr;
        }
    } else if (deflateReset(&s.z) != Z_OK) {
        error = "zlib failed";
        return nullptr;
    }
    return &s;
}

bool ZlibCopy::WriteZlib(toolio::InputFile& in, std::ostream& out, int level, uint64_t limit,
    uint64_t& written, bool& fits, std::string& error)
{
    written = 0;
    fits = true;
    Stream* stream = StreamFor(level, error);
    if (!stream)
        return false;
    MakeBuffers();
    z_stream& z = stream->z;
    char* const input = m_input.get();
    char* const output = m_output.get();
    uint64_t read = 0;
    // The last piece is given with Z_FINISH, as the one-call stream ends its last block.
    bool atEnd = in.Size() == 0;
    while (true) {
        if (z.avail_in == 0 && !atEnd) {
            size_t got = 0;
            if (!in.Read(input, kChunk, got, error))
                return false;
            read += got;
            atEnd = got == 0 || read >= in.Size();
            z.next_in = reinterpret_cast<Bytef*>(input);
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = reinterpret_cast<Bytef*>(output);
        z.avail_out = static_cast<uInt>(kOutput);
        int status = deflate(&z, atEnd ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            error = "zlib failed";
            return false;
        }
        const size_t have = kOutput - z.avail_out;
        // The stream never gets shorter: once it reaches the limit it cannot fit.
        if (limit && written + have >= limit) {
            fits = false;
            return true;
        }
        if (!Put(out, output, have, error))
            return false;
        written += have;
        if (status == Z_STREAM_END)
            return Unchanged(in, read, error);
    }
}

bool ZlibCopy::WriteCopy(toolio::InputFile& in, std::ostream& out, std::string& error)
{
    MakeBuffers();
    char* const buffer = m_input.get();
    uint64_t read = 0;
    while (true) {
        size_t got = 0;
        if (!in.Read(buffer, kChunk, got, error))
            return false;
        if (got == 0)
            return Unchanged(in, read, error);
        read += got;
        if (!Put(out, buffer, got, error))
            return false;
    }
}

} // namespace packw
