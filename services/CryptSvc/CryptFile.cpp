// The piece-by-piece file operations: read a chunk, encipher or decipher it where it lies, write
// it; the padding is added to, or checked on, the last chunk only.

#include "services/CryptSvc/CryptFile.h"

#include "platform/AtomicFileWriter.h"
#include "fwkc/system/FileRead.h"
#include "services/CryptSvc/AES.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string.h> // explicit_bzero
#include <unistd.h>

namespace cryptfile {

namespace {

// The source file and the buffer, given back on every way out; the buffer wiped first.
struct Resources {
    explicit Resources(size_t n)
        : size(n)
        , buffer(n % kBlock == 0 && n > 0 ? new (std::nothrow) unsigned char[n] : nullptr)
    {
    }
    ~Resources()
    {
        if (fd >= 0)
            close(fd);
        if (buffer)
            explicit_bzero(buffer.get(), size);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    size_t size;
    std::unique_ptr<unsigned char[]> buffer;
    int fd = -1;
    uint64_t fileBytes = 0;
};

} // namespace

uint32_t PaddingLength(const unsigned char* end)
{
    uint32_t p = end[-1];
    if (p == 0 || p > kBlock)
        return 0;
    for (uint32_t i = 1; i <= p; ++i)
        if (end[-static_cast<int32_t>(i)] != p)
            return 0;
    return p;
}

bool Encrypt(const AES& aes, const std::string& from, const std::string& to, size_t chunk)
{
    Resources res(chunk);
    AtomicFileWriter out;
    if (!res.buffer || (res.fd = OpenRegularFile(from, &res.fileBytes)) < 0 || !out.Open(to))
        return false;
    unsigned char* buf = res.buffer.get();
    unsigned char chain[kBlock] = {};
    for (;;) {
        int64_t got = ReadUpTo(res.fd, buf, chunk);
        if (got < 0)
            return false;
        size_t n = static_cast<size_t>(got);
        if (n == chunk) {
            aes.EncryptCbc(buf, buf, n / kBlock, chain);
            if (!out.Write(buf, n))
                return false;
            continue;
        }
        // The file's end: its last n % 16 bytes and p bytes of value p fill the last block,
        // which fits because a short chunk ends at least one block before the buffer's end.
        size_t p = kBlock - n % kBlock;
        std::memset(buf + n, static_cast<int>(p), p);
        aes.EncryptCbc(buf, buf, (n + p) / kBlock, chain);
        return out.Write(buf, n + p) && out.Commit();
    }
}

bool Decrypt(const AES& aes, const std::string& from, const std::string& to, size_t chunk)
{
    Resources res(chunk);
    AtomicFileWriter out;
    if (!res.buffer || (res.fd = OpenRegularFile(from, &res.fileBytes)) < 0)
        return false;
    if (res.fileBytes == 0 || res.fileBytes % kBlock != 0 || !out.Open(to))
        return false;
    unsigned char* buf = res.buffer.get();
    unsigned char chain[kBlock] = {};
    for (uint64_t left = res.fileBytes; left > 0;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(chunk, left));
        if (!ReadAll(res.fd, buf, n))
            return false;
        left -= n;
        aes.DecryptCbc(buf, buf, n / kBlock, chain);
        // Only the last chunk carries the padding; it is written once the padding is sound.
        uint32_t p = 0;
        if (left == 0 && (p = PaddingLength(buf + n)) == 0)
            return false;
        if (!out.Write(buf, n - p))
            return false;
    }
    return out.Commit();
}

} // namespace cryptfile
