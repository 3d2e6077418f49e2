#include "platform/PixelBlock.h"

#include "platform/PagePrefault.h"

#include <cstdlib>
#include <sys/mman.h>
#include <utility>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a block is not worth a mapping of its own: rounding it up to a huge page would
// waste more than half of it.
constexpr size_t kMappedFrom = size_t(1) << 20;

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// A mapping of `length` bytes (a multiple of the huge page) that starts on a huge-page
// boundary, so that the kernel can give it whole huge pages; null when refused.
uint8_t* MapAligned(size_t length)
{
    size_t reserve = length + kHugePage;
    void* raw = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto* first = static_cast<uint8_t*>(raw);
    auto* start = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(first), kHugePage));
    // The slack before and after the aligned part goes back at once.
    if (start > first)
        munmap(first, size_t(start - first));
    uint8_t* end = start + length;
    if (first + reserve > end)
        munmap(end, size_t(first + reserve - end));
    return start;
}

} // namespace

PixelBlock::PixelBlock(PixelBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{
}

PixelBlock& PixelBlock::operator=(PixelBlock&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

bool PixelBlock::Allocate(size_t bytes)
{
    Reset();
    if (bytes == 0)
        return false;
    if (bytes >= kMappedFrom) {
        size_t length = RoundUp(bytes, kHugePage);
        if (uint8_t* block = MapAligned(length)) {
            // Where huge pages are refused the advice fails or is ignored, and the pages
            // below come in small, mapped in one call all the same. A fresh mapping reads as
            // zero.
            madvise(block, length, MADV_HUGEPAGE);
            PrefaultPages(block, bytes);
            m_data = block;
            m_size = bytes;
            m_mapped = length;
            return true;
        }
    }
    // calloc leaves pages fresh from the system as they come (already zero) and clears only
    // what it reuses.
    m_data = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!m_data)
        return false;
    PrefaultPages(m_data, bytes);
    m_size = bytes;
    return true;
}

void PixelBlock::Reset()
{
    if (m_mapped)
        munmap(m_data, m_mapped);
    else
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

} // namespace platform
