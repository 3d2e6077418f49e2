// Windows icons. Read: one entry of the directory (the rule in ChooseEntry), 1, 4, 8, 24 or 32
// bits with the transparency mask. Written: one entry whose palette holds the image's distinct
// pixel values, at 1, 4 or 8 bits, with the standard height field (twice the height) so that
// other programs read it; images that the format cannot hold (a side of 0 or over 255 pixels,
// over 256 values) are refused instead of written wrong.

#include "fwkc/image/ImgCodecs.h"
#include "fwkc/image/ImgLayout.h"
#include "fwkc/object/CArrayBytes.h"
#include "fwkc/object/SysMem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t ICO_HEADER = 6;
constexpr uint32_t DIR_ENTRY = 16;
constexpr uint32_t ICO_INFO_HEADER = 40;

// What the decoder takes from one directory entry. The sizes here set the picture's sides, while
// depth only ranks entries against each other: DecodeEntry goes by the bit count in the entry's
// own info header.
struct DirEntry {
    uint32_t width; // 0 stands for 256 and is never chosen
    uint32_t height;
    uint32_t colorCount;
    uint32_t depth; // from the colour count, or the bits-per-pixel field
    // Counted from the start of the icon file, not from the directory.
    uint32_t offset;
};

// Bitmap rows are padded to a multiple of four bytes, so the bits are rounded up to whole 32-bit
// units. 10 pixels at 24 bits are 240 bits: (240 + 31) / 32 = 8 units, or 32 bytes for 30 used.
uint32_t RowBytes(uint32_t width, uint32_t bits)
{
    return static_cast<uint32_t>((uint64_t(width) * bits + 31) / 32 * 4);
}

DirEntry ReadEntry(const unsigned char* p)
{
    DirEntry e;
    e.width = p[0];
    e.height = p[1] ? p[1] : 256;
    e.colorCount = p[2];
    uint32_t bits = arybytes::GetU16(p + 6);
    // A colour count of 16 or 2 settles the depth whatever the bits field says; with both fields 0
    // the entry ranks as 8 bits.
    if (e.colorCount == 16)
        e.depth = 4;
    else if (e.colorCount == 2)
        e.depth = 1;
    else if (e.colorCount == 0 && bits == 0)
        e.depth = 8;
    else
        e.depth = bits;
    e.offset = arybytes::GetU32(p + 12);
    return e;
}

// A 16-pixel-wide entry is preferred; otherwise (and among 16-wide ones) the deeper one.
bool ChooseEntry(const unsigned char* dir, uint32_t count, DirEntry& chosen)
{
    bool have = false;
    for (uint32_t i = 0; i < count; ++i) {
        DirEntry e = ReadEntry(dir + i * DIR_ENTRY);
        bool take;
        if (!have)
            take = true;
        else if (chosen.width == 16)
            take = e.depth > chosen.depth;
        else if (e.width == 16)
            take = true;
        else
            take = e.depth > chosen.depth;
        if (take) {
            chosen = e;
            have = chosen.width != 0;
        }
    }
    return have;
}

void PutIcoPixel(unsigned char* p, uint32_t value)
{
    arybytes::PutU32(p, value);
}

// The palette index of pixel x in a row of 1, 4 or 8 bits.
uint32_t IndexAt(const unsigned char* row, uint32_t x, uint32_t bits)
{
    // The leftmost pixel sits in the highest bits. At 4 bits even x is the high nibble; at 1 bit,
    // x = 10 is bit 5 of byte 1.
    switch (bits) {
    case 8:
        return row[x];
    case 4:
        return (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    default:
        return (row[x / 8] >> (7 - (x & 7))) & 1;
    }
}

// Decodes the bitmap at the entry's offset: info header, palette (up to 8 bits), colour rows, then
// the mask rows. Returns null for a form it does not handle or for data that do not fit in the
// block.
IImage* DecodeEntry(const unsigned char* block, uint32_t size, const DirEntry& e)
{
    // The offset is compared first, because size - e.offset would wrap around for an offset past
    // the end.
    if (e.offset > size || size - e.offset < ICO_INFO_HEADER)
        return nullptr;
    arybytes::Reader in(block + e.offset, size - e.offset);
    uint32_t headerSize = in.U32();
    in.U32();
    in.U32(); // width and the doubled height: the directory's sizes count
    uint32_t planes = in.U16();
    uint32_t bits = in.U16();
    uint32_t compression = in.U32();
    in.U32();
    in.U32();
    in.U32();
    uint32_t colorsUsed = in.U32();
    if (headerSize != ICO_INFO_HEADER || planes != 1 || compression != 0)
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    uint32_t w = e.width;
    uint32_t h = e.height;
    uint32_t paletteCount = 0;
    if (bits <= 8) {
        // A count of 0, or one larger than the depth can index, means a full palette: 2, 16 or 256
        // entries.
        paletteCount = (colorsUsed && colorsUsed <= (1u << bits)) ? colorsUsed : (1u << bits);
    }
    uint64_t colorBytes = uint64_t(RowBytes(w, bits)) * h;
    // 32-bit entries carry their own alpha, so no mask is required or read for them.
    uint64_t maskBytes = bits == 32 ? 0 : uint64_t(RowBytes(w, 1)) * h;
    // Summed in 64 bits and checked once before the image is made; the pointers and loops below
    // rely on it instead of checking each row.
    uint64_t need = ICO_INFO_HEADER + 4ull * paletteCount + colorBytes + maskBytes;
    if (need > size - e.offset)
        return nullptr;
    const unsigned char* palette = block + e.offset + ICO_INFO_HEADER;
    const unsigned char* colors = palette + 4 * paletteCount;
    const unsigned char* mask = colors + colorBytes;
    IImage* image = MakeImage(w, h);
    if (!image)
        return nullptr;
    const IMGINFO* info = ImgInfoOf(image);
    for (uint32_t r = 0; r < h; ++r) {
        // Rows go across in the same order without a flip, since the image stores its rows
        // bottom-up too.
        const unsigned char* src = colors + size_t(r) * RowBytes(w, bits);
        unsigned char* dst = info->pixels + size_t(r) * w * 4;
        for (uint32_t x = 0; x < w; ++x, dst += 4) {
            if (bits == 32) {
                std::memcpy(dst, src + 4 * x, 4);
            } else if (bits == 24) {
                std::memcpy(dst, src + 3 * x, 3);
                dst[3] = 0xFF;
            } else {
                uint32_t index = IndexAt(src, x, bits);
                // An index past a shortened palette gives 0, which becomes opaque black. The
                // fourth byte of a palette entry is overridden with alpha 255.
                uint32_t value = index < paletteCount ? arybytes::GetU32(palette + 4 * index) : 0;
                PutIcoPixel(dst, value | 0xFF000000);
            }
            // A set mask bit clears alpha only; the colour bytes stay as decoded.
            if (maskBytes && IndexAt(mask + size_t(r) * RowBytes(w, 1), x, 1))
                dst[3] = 0;
        }
    }
    return image;
}

// Sorted by blue, then green, red and alpha: the bytes in memory order.
bool ByBytes(uint32_t a, uint32_t b)
{
    for (int k = 0; k < 4; ++k) {
        uint32_t x = (a >> (8 * k)) & 0xFF;
        uint32_t y = (b >> (8 * k)) & 0xFF;
        if (x != y)
            return x < y;
    }
    return false;
}

// The counterpart of IndexAt. Below 8 bits it ORs into the byte, so the row must start zeroed,
// each pixel may be put only once and index must fit in bits. At 4 bits, index 5 at x = 0 and 3 at
// x = 1 give 0x53.
void PutIndex(unsigned char* row, uint32_t x, uint32_t bits, uint32_t index)
{
    switch (bits) {
    case 8:
        row[x] = static_cast<unsigned char>(index);
        break;
    case 4:
        row[x / 2] |= static_cast<unsigned char>((x & 1) ? index : index << 4);
        break;
    default:
        row[x / 8] |= static_cast<unsigned char>(index << (7 - (x & 7)));
        break;
    }
}

} // namespace

IImage* LoadIcoMem(const void* data, unsigned int size)
{
    auto* block = static_cast<const unsigned char*>(data);
    if (!block || size < ICO_HEADER)
        return nullptr;
    uint32_t reserved = arybytes::GetU16(block);
    uint32_t type = arybytes::GetU16(block + 2);
    uint32_t count = arybytes::GetU16(block + 4);
    // The whole directory must lie within the block, since ChooseEntry walks it without a length.
    if (reserved != 0 || type != 1 || count == 0 || uint64_t(count) * DIR_ENTRY > size - ICO_HEADER)
        return nullptr;
    DirEntry chosen {};
    if (!ChooseEntry(block + ICO_HEADER, count, chosen))
        return nullptr;
    return DecodeEntry(block, size, chosen);
}

unsigned int SaveIcoMem(IImage* image, void** out)
{
    const IMGINFO* info = ImgInfoOf(image);
    if (!out || !ImgInfoUsable(info))
        return 0;
    const uint32_t w = info->width;
    const uint32_t h = info->height;
    if (w == 0 || h == 0 || w > 255 || h > 255)
        return 0;
    std::vector<uint32_t> values(size_t(w) * h);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = arybytes::GetU32(info->pixels + 4 * i);
    std::vector<uint32_t> palette = values;
    // Sorting brings equal values together for std::unique and lets the pixel loop below find
    // indexes by binary search. Values count as distinct by all 32 bits, so one colour with two
    // alphas takes two entries.
    std::sort(palette.begin(), palette.end(), ByBytes);
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    const auto n = static_cast<uint32_t>(palette.size());
    if (n > 256)
        return 0;
    const uint32_t bits = n <= 2 ? 1 : n <= 16 ? 4 : 8;
    const uint32_t colorRow = RowBytes(w, bits);
    const uint32_t maskRow = RowBytes(w, 1);
    // For 16 x 16 pixels with 3 values: 4 bits, colour rows of 8 bytes and mask rows of 4, so 40 +
    // 12 + 12 * 16 = 244 bytes, and 266 with the header and directory.
    const uint32_t entrySize = ICO_INFO_HEADER + 4 * n + (colorRow + maskRow) * h;
    const uint32_t total = ICO_HEADER + DIR_ENTRY + entrySize;
    auto* block = static_cast<unsigned char*>(SysMemAlloc(total));
    if (!block)
        return 0;
    // PutIndex needs zeroed rows; the fields not set below, the row padding and the mask bits of
    // visible pixels also stay 0.
    std::memset(block, 0, total);
    arybytes::PutU16(block + 2, 1);
    arybytes::PutU16(block + 4, 1);
    unsigned char* dir = block + ICO_HEADER;
    dir[0] = static_cast<unsigned char>(w);
    dir[1] = static_cast<unsigned char>(h);
    // 256 values wrap to 0 here; ReadEntry then takes the depth from the bits field, which is 8.
    dir[2] = static_cast<unsigned char>(n);
    arybytes::PutU16(dir + 6, static_cast<uint16_t>(bits));
    arybytes::PutU32(dir + 8, entrySize);
    arybytes::PutU32(dir + 12, ICO_HEADER + DIR_ENTRY);
    unsigned char* hdr = dir + DIR_ENTRY;
    arybytes::PutU32(hdr, ICO_INFO_HEADER);
    arybytes::PutU32(hdr + 4, w);
    arybytes::PutU32(hdr + 8, 2 * h); // colour and mask bitmaps, as every icon reader expects
    arybytes::PutU16(hdr + 12, 1);
    arybytes::PutU16(hdr + 14, static_cast<uint16_t>(bits));
    // The palette holds just n entries, so the count must be stated: with 0 here, DecodeEntry
    // would assume a full palette and look for the colour rows too far on.
    arybytes::PutU32(hdr + 32, n);
    arybytes::PutU32(hdr + 36, n);
    unsigned char* pal = hdr + ICO_INFO_HEADER;
    for (uint32_t i = 0; i < n; ++i)
        arybytes::PutU32(pal + 4 * i, palette[i]);
    unsigned char* colors = pal + 4 * n;
    unsigned char* mask = colors + colorRow * h;
    for (uint32_t r = 0; r < h; ++r) {
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t value = values[size_t(r) * w + x];
            // The value is certain to be found, as the palette was built from these same pixels;
            // the search must use the ordering of the sort.
            auto at = std::lower_bound(palette.begin(), palette.end(), value, ByBytes);
            PutIndex(colors + r * colorRow, x, bits, static_cast<uint32_t>(at - palette.begin()));
            // Only alpha 0 sets the mask bit.
            if ((value >> 24) == 0)
                PutIndex(mask + r * maskRow, x, 1, 1);
        }
    }
    *out = block;
    return total;
}
