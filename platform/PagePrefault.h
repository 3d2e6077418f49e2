#pragma once
// Maps in the pages of a large block that is about to be written whole (a window's image, its
// saved copy, a headless window's surface) with one call, instead of one page fault per page
// as the writes reach them; on a virtual machine each fault is costly. The contents are not
// changed. Where the kernel cannot do it, the pages come in on first touch as before.

#include <cstddef>

namespace platform {

void PrefaultPages(void* block, size_t bytes);

} // namespace platform
