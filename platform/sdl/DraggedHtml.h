#pragma once
// Dragged HTML as UTF-8. Browsers give it as UTF-8, or as UTF-16 (Firefox), with a byte order
// mark or, little-endian, without one: its ASCII then shows as every other byte 0. A surrogate
// without its partner becomes U+FFFD. Plain bytes: platform/sdl/SdlXdnd.h reads them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

std::string DraggedHtmlAsUtf8(const uint8_t* data, size_t n);

} // namespace platform
