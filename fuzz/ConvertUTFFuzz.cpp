// Converts the input as UTF-8 to UTF-32 and UTF-16 into small targets, then back: every legal
// prefix must come back byte for byte, and no conversion may write past its target.

#include "fwkc/text/ConvertUTF.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t room = size ? data[0] % 64 + 1 : 1; // targets from 1 unit: most conversions fill them
    std::vector<UTF32> wide(room);
    std::vector<UTF16> units(room);
    std::vector<UTF8> back(4 * room);
    const UTF8* src = data;
    UTF32* w = wide.data();
    ConvertUTF8toUTF32(&src, data + size, &w, w + room, lenientConversion);
    size_t taken = static_cast<size_t>(src - data);
    const UTF32* wsrc = wide.data();
    UTF8* b = back.data();
    if (ConvertUTF32toUTF8(&wsrc, w, &b, b + back.size(), strictConversion) != conversionOK
        || static_cast<size_t>(b - back.data()) != taken || std::memcmp(back.data(), data, taken) != 0)
        __builtin_trap();
    src = data;
    UTF16* u = units.data();
    ConvertUTF8toUTF16(&src, data + size, &u, u + room, strictConversion);
    taken = static_cast<size_t>(src - data);
    const UTF16* usrc = units.data();
    b = back.data();
    if (ConvertUTF16toUTF8(&usrc, u, &b, b + back.size(), strictConversion) != conversionOK
        || static_cast<size_t>(b - back.data()) != taken || std::memcmp(back.data(), data, taken) != 0)
        __builtin_trap();
    return 0;
}
