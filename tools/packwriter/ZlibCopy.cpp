#include "tools/packwriter/ZlibCopy.h"

#include <memory>
#include <vector>
#include <zlib.h>

namespace packw {

namespace {

constexpr size_t kChunk = 256 * 1024;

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

bool WriteZlib(toolio::InputFile& in, std::ostream& out, int level, uint64_t limit,
    uint64_t& written, bool& fits, std::string& error)
{
    written = 0;
    fits = true;
    z_stream z {};
    if (deflateInit(&z, level) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, deflateEnd);
    // Room for all that one call makes of a piece, so that every call's output is written out
    // whole: deflate then always has the room for full 64 KiB stored blocks, and the stream is
    // the one a single call over the whole content makes (compress2), byte for byte.
    std::vector<char> input(kChunk), output(2 * kChunk);
    uint64_t read = 0;
    // The last piece is given with Z_FINISH, as the one-call stream ends its last block.
    bool atEnd = in.Size() == 0;
    while (true) {
        if (z.avail_in == 0 && !atEnd) {
            size_t got = 0;
            if (!in.Read(input.data(), kChunk, got, error))
                return false;
            read += got;
            atEnd = got == 0 || read >= in.Size();
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = reinterpret_cast<Bytef*>(output.data());
        z.avail_out = static_cast<uInt>(output.size());
        int status = deflate(&z, atEnd ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            error = "zlib failed";
            return false;
        }
        const size_t have = output.size() - z.avail_out;
        // The stream never gets shorter: once it reaches the limit it cannot fit.
        if (limit && written + have >= limit) {
            fits = false;
            return true;
        }
        if (!Put(out, output.data(), have, error))
            return false;
        written += have;
        if (status == Z_STREAM_END)
            return Unchanged(in, read, error);
    }
}

bool WriteCopy(toolio::InputFile& in, std::ostream& out, std::string& error)
{
    std::vector<char> buffer(kChunk);
    uint64_t read = 0;
    while (true) {
        size_t got = 0;
        if (!in.Read(buffer.data(), kChunk, got, error))
            return false;
        if (got == 0)
            return Unchanged(in, read, error);
        read += got;
        if (!Put(out, buffer.data(), got, error))
            return false;
    }
}

} // namespace packw
