// One-call zlib streams for the items that install packages store compressed. zlib does the
// work; its own initialisers check the library version and stream size.

#include "fwkc/sdk/IServices.h"

#include <zlib.h>

unsigned int CompressZLib(const unsigned char* source, unsigned int sourceSize,
    unsigned char* target, unsigned int targetSize)
{
    if ((!source && sourceSize) || !target || targetSize == 0)
        return 0;
    z_stream stream {};
    if (deflateInit(&stream, 4) != Z_OK)
        return 0;
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = sourceSize;
    stream.next_out = target;
    stream.avail_out = targetSize;
    deflate(&stream, Z_SYNC_FLUSH);
    bool ended = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    unsigned int written = static_cast<unsigned int>(stream.total_out);
    deflateEnd(&stream);
    return ended ? written : 0;
}

unsigned int UnCompressZLib(const unsigned char* source, unsigned int sourceSize,
    unsigned char* target, unsigned int targetSize)
{
    if (!source || sourceSize == 0 || !target || targetSize == 0)
        return 0;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = sourceSize;
    stream.next_out = target;
    stream.avail_out = targetSize;
    // One call over the whole source: only a stream that ends inside the target succeeds.
    bool ended = inflate(&stream, Z_SYNC_FLUSH) == Z_STREAM_END;
    unsigned int inflated = static_cast<unsigned int>(stream.total_out);
    inflateEnd(&stream);
    return ended ? inflated : 0;
}
