#pragma once
// Decoding UTF-8 one character at a time, strictly: no overlong forms, no surrogates, nothing
// above U+10FFFF, no short sequences.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace toolio {

// The byte length of the well-formed sequence at text[at] with its value, or 0 when the bytes
// there are not one.
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& value);

} // namespace toolio
