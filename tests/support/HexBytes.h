#pragma once
// Known-answer vectors are printed as hex text; tests compare bytes.

#include <string>
#include <vector>

// The bytes that the hex text spells, two digits a byte (a last odd digit is ignored).
inline std::vector<unsigned char> Hex(const std::string& hex)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}
