/*
 * Converts names between wide characters and UTF-8 and gives tests and doubles direct file access.
 * One wide character is taken as one whole code point in both directions, with no surrogate pairs.
 */
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// A null name gives an empty string. The lead byte carries the top bits and each further byte six
// more: U+00FC becomes 0xC0 | 3 and 0x80 | 0x3C, the bytes C3 BC.
std::string NarrowName(const wchar_t* name)
{
    std::string out;
    for (; name && *name; ++name) {
        char32_t c = static_cast<char32_t>(*name);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring WideName(const std::string& utf8)
{
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        ++i;
        // C3 BC starts as 3 and becomes 3 * 64 + 0x3C = 0xFC. The size test ends a sequence cut
        // short by the end of the string.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        out += static_cast<wchar_t>(c);
    }
    return out;
}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/fwktest-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable buffer. If it fails, the path
    // stays empty and the destructor removes nothing.
    char* made = mkdtemp(templ.data());
    m_path = made ? made : "";
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

std::string ReadFileBytes(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    // Taken before the copy, so ok reports the open alone: an empty file gives true and an empty
    // string.
    if (ok)
        *ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
