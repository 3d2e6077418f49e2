// The framework's own image format ".pfimg": a 64-byte header and the pixel block as a zlib
// stream, run through the data pipes (memory source, deflate or inflate stage, memory sink).
//
//   0  "pcfi"          4  u16 0x0100      6  u8 1        7..23  zero
//   24 u32 width       28 u32 height      32 i32 origin x         36 i32 origin y
//   40 u32 length of the zlib stream      44..63 zero    64 the stream
//
// The pixels keep their exact 32 bits, alpha and the colour of transparent pixels included.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/CArrayBytes.h"
#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/IDStream.h"

#include <cstring>
#include <zlib.h>

namespace {

constexpr uint32_t PFIMG_HEADER = 64;
// The deflate stage ends its one send with a sync flush, a few bytes that a single deflate call
// (what deflateBound counts) would not write.
constexpr uint32_t FLUSH_SLACK = 64;
// The most bytes that one byte of a deflate stream can stand for (258 bytes per 2-bit code, with
// room for the stream's own bytes).
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

// Room for any zlib stream of n bytes, incompressible noise included. compressBound is the bound
// of a stream with zlib's default window and memory, which the deflate stage uses; it needs no
// stream of its own (starting one only to ask would allocate a quarter megabyte).
uint64_t StreamBound(uint32_t n)
{
    return compressBound(n) + FLUSH_SLACK;
}

// Runs n bytes at data through the stage into a sink of capacity bytes at out; the bytes the sink
// took, or -1 when any stage failed.
int64_t RunPipe(
    const void* data, uint32_t n, IDStream* stage, unsigned char* out, uint32_t capacity)
{
    Ref<IDStream> source(MakeDSMemSource(const_cast<void*>(data), n, false));
    Ref<IMObject> sink(MakeDSMemSink(out, capacity));
    if (!source || !stage || !sink)
        return -1;
    stage->Msg(PIPE_SOURCE, source.get());
    sink->Msg(PIPE_SOURCE, stage);
    source->Msg(PIPE_RESET, nullptr);
    if (sink->Msg(PIPE_ERROR, nullptr) != PIPE_ERR_NONE)
        return -1;
    return sink->Msg(PIPE_SIZE, nullptr);
}

} // namespace

unsigned int SavePFImgMem(IImage* image, void** out)
{
    const IMGINFO* info = ImgInfoOf(image);
    if (!out || !ImgInfoUsable(info))
        return 0;
    uint32_t pixelBytes = info->width * info->height * 4;
    uint64_t capacity = StreamBound(pixelBytes);
    auto* block = capacity ? static_cast<unsigned char*>(SysMemAlloc(PFIMG_HEADER + capacity)) : nullptr;
    if (!block)
        return 0;
    std::memset(block, 0, PFIMG_HEADER);
    std::memcpy(block, "pcfi", 4);
    arybytes::PutU16(block + 4, 0x0100);
    block[6] = 1;
    arybytes::PutU32(block + 24, info->width);
    arybytes::PutU32(block + 28, info->height);
    arybytes::PutU32(block + 32, static_cast<uint32_t>(info->originX));
    arybytes::PutU32(block + 36, static_cast<uint32_t>(info->originY));
    Ref<IDStream> deflate(MakeCompressZLib());
    int64_t length = RunPipe(
        info->pixels, pixelBytes, deflate.get(), block + PFIMG_HEADER, static_cast<uint32_t>(capacity));
    if (length < 0) {
        SysMemFree(block);
        return 0;
    }
    arybytes::PutU32(block + 40, static_cast<uint32_t>(length));
    uint32_t total = PFIMG_HEADER + static_cast<uint32_t>(length);
    if (void* fitted = SysMemResize(block, total))
        block = static_cast<unsigned char*>(fitted);
    *out = block;
    return total;
}

IImage* LoadPFImgMem(const void* data, unsigned int size)
{
    auto* block = static_cast<const unsigned char*>(data);
    if (!block || size < PFIMG_HEADER || std::memcmp(block, "pcfi", 4) != 0)
        return nullptr;
    uint32_t width = arybytes::GetU32(block + 24);
    uint32_t height = arybytes::GetU32(block + 28);
    uint32_t length = arybytes::GetU32(block + 40);
    uint32_t pixelBytes = 0;
    if (length > size - PFIMG_HEADER || !ImgPixelBytes(width, height, pixelBytes))
        return nullptr;
    // Deflate packs at most about 1032 bytes into one: a stream too short for the declared pixels
    // is refused before the picture is made.
    if (pixelBytes > uint64_t(length) * MAX_INFLATE_RATIO)
        return nullptr;
    Ref<IImage> image(MakeImageToFill(width, height));
    if (!image)
        return nullptr;
    IMGINFO* info = ImgInfoOf(image.get());
    info->originX = static_cast<int32_t>(arybytes::GetU32(block + 32));
    info->originY = static_cast<int32_t>(arybytes::GetU32(block + 36));
    // No more than the pixel block may come out (which keeps the stage's buffer to its size).
    Ref<IDStream> inflate(MakeUncompressZLib(pixelBytes));
    // The stream must give exactly the pixel block: a corrupt, short or long stream is no image.
    if (RunPipe(block + PFIMG_HEADER, length, inflate.get(), info->pixels, pixelBytes) != pixelBytes)
        return nullptr;
    return image.leak();
}
