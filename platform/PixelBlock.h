#pragma once
// A large zero-filled block of pixels that is written whole soon after it is made: a window's
// offscreen image, a headless window's surface.
//
// A block of a megabyte or more is mapped on its own in whole huge pages (2 MiB), so that the
// kernel maps it with a fault per 2 MiB instead of one per 4 KiB page; on a virtual machine
// each of those small faults costs more than writing the page (a 700x470 window: about 2 ms
// against 0.2 ms). The price is the rest of the last huge page. Smaller blocks, and every block
// where the system gives no huge pages, come from the heap with their pages mapped in one call.

#include <cstddef>
#include <cstdint>

namespace platform {

class PixelBlock {
public:
    PixelBlock() = default;
    ~PixelBlock() { Reset(); }
    PixelBlock(PixelBlock&& other) noexcept;
    PixelBlock& operator=(PixelBlock&& other) noexcept;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    // Replaces the block with a new zero-filled one of `bytes`; false, and empty, when the
    // memory is refused (or bytes is 0).
    bool Allocate(size_t bytes);
    // Gives the memory back; the block is empty.
    void Reset();

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool Empty() const { return m_data == nullptr; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0; // the length of the block's own mapping; 0 when it came from the heap
};

} // namespace platform
