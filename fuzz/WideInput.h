#pragma once
// The fuzz input as wide text, so that the text targets also reach characters above 255: each
// byte is a character 0 to 255, except that 0xFF takes the next four bytes as one character of
// any 32-bit value.

#include <cstddef>
#include <cstdint>
#include <string>

inline std::wstring WideInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    for (size_t i = 0; i < size; ++i) {
        uint32_t c = data[i];
        if (c == 0xFF && size - i > 4) {
            c = data[i + 1] | data[i + 2] << 8 | data[i + 3] << 16 | uint32_t(data[i + 4]) << 24;
            i += 4;
        }
        text += static_cast<wchar_t>(c);
    }
    return text;
}
