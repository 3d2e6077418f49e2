// Windows bitmaps. Read: 4 and 8 bits with the file's own palette, 8 bits run-length encoded,
// 24 and 32 bits, bottom-up or top-down (negative height); other depths give an opaque black
// image of the declared size. Written: 32 bits with alpha, bottom-up, the pixel block unchanged.
// Every offset, count and run is checked against the block and the image before it is used.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/CArrayBytes.h"
#include "fwkc/object/SysMem.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t FILE_HEADER = 14;
constexpr uint32_t INFO_HEADER = 40;

struct BmpHeader {
    uint32_t headerSize;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t colorsUsed;
};

// Rows of width pixels at bits bits each, padded to 4 bytes.
uint64_t RowBytes(uint64_t width, uint32_t bits)
{
    return (width * bits + 31) / 32 * 4;
}

// Opaque palette colours; an index the file's palette does not hold stays opaque black.
std::vector<uint32_t> ReadPalette(const unsigned char* info, uint32_t size, const BmpHeader& h)
{
    uint32_t count = h.colorsUsed ? h.colorsUsed : (1u << h.bitCount);
    if (count > (1u << h.bitCount))
        count = 1u << h.bitCount;
    std::vector<uint32_t> palette(1u << h.bitCount, 0xFF000000);
    uint64_t start = h.headerSize;
    if (start + uint64_t(count) * 4 > size)
        return {};
    for (uint32_t i = 0; i < count; ++i)
        palette[i] = (arybytes::GetU32(info + start + 4 * i) & 0xFFFFFF) | 0xFF000000;
    return palette;
}

void PutPixel(unsigned char* p, uint32_t value)
{
    arybytes::PutU32(p, value);
}

// Run-length 8-bit data. Runs and literals that reach past the row's end (some encoders pad runs
// to a multiple of 8 pixels) or above the top row are cut there; a jump out of the image and data
// that end before their end-of-bitmap code make the file a failure. put(row, col, index) is called
// for each pixel inside the w x h picture; rowsReached is the count of rows, from the bottom, that
// the codes walk into before they end, codeBytes the bytes of codes up to the end.
template <typename Put>
bool WalkRle8(const unsigned char* bits, uint64_t left, uint32_t w, uint32_t h, Put put,
    uint32_t& rowsReached, uint64_t& codeBytes)
{
    const uint64_t all = left;
    uint32_t row = 0;
    uint32_t col = 0;
    auto pixel = [&](uint8_t index) {
        if (row < h && col < w)
            put(row, col, index);
        if (col < w)
            ++col; // past the end of the row it stays there, so no count can wrap
    };
    while (left >= 2) {
        uint8_t n = bits[0];
        uint8_t v = bits[1];
        bits += 2;
        left -= 2;
        if (n > 0) {
            for (uint32_t i = 0; i < n && col < w; ++i)
                pixel(v);
            continue;
        }
        switch (v) {
        case 0:
            ++row;
            col = 0;
            break;
        case 1:
            rowsReached = row < h ? row + 1 : h;
            codeBytes = all - left;
            return true;
        case 2:
            if (left < 2)
                return false;
            col += bits[0];
            row += bits[1];
            bits += 2;
            left -= 2;
            if (col > w || row > h)
                return false;
            break;
        default: {
            uint32_t padded = v + (v & 1);
            if (left < padded)
                return false;
            for (uint32_t i = 0; i < v; ++i)
                pixel(bits[i]);
            bits += padded;
            left -= padded;
            break;
        }
        }
        if (row > h)
            row = h; // rows past the top stay there, where nothing is written
    }
    return false;
}

// Run-length data must describe the picture it declares before that picture is made: the codes
// must end properly, walk up to its top row, and be enough for its pixels, a code of two bytes
// covering at most 255 of them (one row more is left to an end of line or of the bitmap). A few
// bytes that claim a huge picture, or rows of nothing but ends of lines, describe almost none of
// it. Pixels the codes skip stay opaque black.
bool Rle8Describes(const unsigned char* bits, uint64_t left, uint32_t w, uint32_t h)
{
    uint32_t rowsReached = 0;
    uint64_t codeBytes = 0;
    return WalkRle8(bits, left, w, h, [](uint32_t, uint32_t, uint8_t) { }, rowsReached, codeBytes)
        && rowsReached >= h && uint64_t(w) * h <= codeBytes / 2 * 255 + w;
}

void DecodeRle8(const unsigned char* bits, uint64_t left, const std::vector<uint32_t>& palette,
    const IMGINFO* info)
{
    const uint32_t w = info->width;
    uint32_t rowsReached = 0;
    uint64_t codeBytes = 0;
    WalkRle8(bits, left, w, info->height, [&](uint32_t row, uint32_t col, uint8_t index) {
        PutPixel(info->pixels + (static_cast<size_t>(row) * w + col) * 4, palette[index]);
    }, rowsReached, codeBytes);
}

// Uncompressed rows of 4, 8, 24 or 32 bits; file row r is picture row r from the bottom, or from
// the top when the file is top-down.
void DecodeRows(const unsigned char* bits, uint64_t rowBytes, bool topDown,
    const std::vector<uint32_t>& palette, uint32_t bitCount, const IMGINFO* info)
{
    for (uint32_t r = 0; r < info->height; ++r) {
        const unsigned char* src = bits + r * rowBytes;
        uint32_t memRow = topDown ? info->height - 1 - r : r;
        unsigned char* dst = info->pixels + static_cast<size_t>(memRow) * info->width * 4;
        for (uint32_t x = 0; x < info->width; ++x, dst += 4) {
            switch (bitCount) {
            case 32:
                std::memcpy(dst, src + 4 * x, 4);
                break;
            case 24:
                dst[0] = src[3 * x];
                dst[1] = src[3 * x + 1];
                dst[2] = src[3 * x + 2];
                dst[3] = 0xFF;
                break;
            case 8:
                PutPixel(dst, palette[src[x]]);
                break;
            case 4:
                PutPixel(dst, palette[(x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4)]);
                break;
            }
        }
    }
}

} // namespace

IImage* LoadBmpMem(const void* data, unsigned int size)
{
    auto* block = static_cast<const unsigned char*>(data);
    if (!block || size < FILE_HEADER || block[0] != 'B' || block[1] != 'M')
        return nullptr;
    uint32_t offset = arybytes::GetU32(block + 10);
    if (offset < FILE_HEADER)
        return nullptr;
    uint32_t bitsOffset = offset - FILE_HEADER;
    // 0 would mean "right after the info header"; a file that says so puts the bits there too.
    return LoadBmpMem2(
        block + FILE_HEADER, size - FILE_HEADER, bitsOffset ? bitsOffset : INFO_HEADER);
}

IImage* LoadBmpMem2(const void* data, unsigned int size, unsigned int bitsOffset)
{
    auto* info = static_cast<const unsigned char*>(data);
    arybytes::Reader in(info, info ? size : 0);
    BmpHeader h {};
    h.headerSize = in.U32();
    h.width = static_cast<int32_t>(in.U32());
    h.height = static_cast<int32_t>(in.U32());
    in.U16(); // planes
    h.bitCount = in.U16();
    h.compression = in.U32();
    for (int i = 0; i < 3; ++i)
        in.U32(); // image size, resolution
    h.colorsUsed = in.U32();
    if (in.Failed() || h.headerSize < INFO_HEADER || h.headerSize > size || h.width < 0)
        return nullptr;
    if (bitsOffset == 0)
        bitsOffset = INFO_HEADER;
    if (bitsOffset > size)
        return nullptr;
    bool topDown = h.height < 0;
    uint64_t height = topDown ? -int64_t(h.height) : h.height;
    bool rle = h.bitCount == 8 && h.compression == 1;
    if (rle && topDown)
        return nullptr; // run-length data is bottom-up only
    uint32_t bytes = 0;
    if (!ImgPixelBytes(uint64_t(h.width), height, bytes))
        return nullptr;
    const unsigned char* bits = info + bitsOffset;
    uint64_t left = size - bitsOffset;
    bool known = h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24 || h.bitCount == 32;
    uint64_t rowBytes = RowBytes(uint64_t(h.width), h.bitCount);
    // Depths that are not decoded still give a picture of their size, so their bits must be there
    // too: a few bytes that only claim a large picture make none.
    bool standard = known || h.bitCount == 1 || h.bitCount == 2 || h.bitCount == 16;
    if (!standard || (!rle && rowBytes * height > left))
        return nullptr; // the bits do not hold every row
    if (rle && !Rle8Describes(bits, left, static_cast<uint32_t>(h.width), static_cast<uint32_t>(height)))
        return nullptr;
    std::vector<uint32_t> palette;
    if (h.bitCount == 4 || h.bitCount == 8) {
        palette = ReadPalette(info, bitsOffset, h);
        if (palette.empty())
            return nullptr; // the palette runs into the bits or past the block
    }
    IImage* image = MakeImage(static_cast<uint32_t>(h.width), static_cast<uint32_t>(height));
    if (!image)
        return nullptr;
    const IMGINFO* out = ImgInfoOf(image);
    if (rle) {
        DecodeRle8(bits, left, palette, out);
    } else if (known) {
        DecodeRows(bits, rowBytes, topDown, palette, h.bitCount, out);
    }
    return image;
}

unsigned int SaveBmpMem(IImage* image, void** out, bool noFileHeader)
{
    const IMGINFO* info = ImgInfoOf(image);
    if (!out || !ImgInfoUsable(info))
        return 0;
    uint32_t pixelBytes = info->width * info->height * 4;
    uint32_t header = (noFileHeader ? 0 : FILE_HEADER) + INFO_HEADER;
    auto* block = static_cast<unsigned char*>(SysMemAlloc(header + pixelBytes));
    if (!block)
        return 0;
    std::memset(block, 0, header);
    unsigned char* p = block;
    if (!noFileHeader) {
        p[0] = 'B';
        p[1] = 'M';
        arybytes::PutU32(p + 2, FILE_HEADER + INFO_HEADER + pixelBytes);
        arybytes::PutU32(p + 10, FILE_HEADER + INFO_HEADER);
        p += FILE_HEADER;
    }
    arybytes::PutU32(p, INFO_HEADER);
    arybytes::PutU32(p + 4, info->width);
    arybytes::PutU32(p + 8, info->height);
    arybytes::PutU16(p + 12, 1);
    arybytes::PutU16(p + 14, 32);
    if (pixelBytes)
        std::memcpy(block + header, info->pixels, pixelBytes);
    *out = block;
    return header + pixelBytes;
}
