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

bool SameSize(const toolio::InputFile& in, uint64_t read, std::string& error)
{
    if (read == in.Size())
        return true;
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
    std::vector<char> input(kChunk), output(kChunk);
    z.next_out = reinterpret_cast<Bytef*>(output.data());
    z.avail_out = kChunk;
    uint64_t read = 0;
    bool atEnd = false;
    while (true) {
        if (z.avail_in == 0 && !atEnd) {
            size_t got = 0;
            if (!in.Read(input.data(), kChunk, got, error))
                return false;
            atEnd = got == 0;
            read += got;
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(got);
        }
        int status = deflate(&z, atEnd ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) {
            error = "zlib failed";
            return false;
        }
        const size_t have = kChunk - z.avail_out;
        if (z.avail_out == 0 || status == Z_STREAM_END) {
            // The stream never gets shorter: once it reaches the limit it cannot fit.
            if (limit && written + have >= limit) {
                fits = false;
                return true;
            }
            if (!Put(out, output.data(), have, error))
                return false;
            written += have;
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = kChunk;
        }
        if (status == Z_STREAM_END)
            return SameSize(in, read, error);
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
            return SameSize(in, read, error);
        read += got;
        if (!Put(out, buffer.data(), got, error))
            return false;
    }
}

} // namespace packw
