#pragma once
// Little-endian byte writing and reading for the array's byte forms (stream puts and gets, the
// packed form, the serial form). Values are written and read field by field, so the bytes are
// the same on every host.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace arybytes {

inline void PutU16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void PutU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline uint16_t GetU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const unsigned char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline uint64_t GetU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// A cursor over a block of known length. A read that does not fit sets a sticky error flag and
// yields 0, so a parser reads its whole header and checks Failed() once.
class Reader {
public:
    Reader(const unsigned char* p, size_t length)
        : m_p(p)
        , m_left(p ? length : 0)
    {
    }

    uint16_t U16() { return Take(2) ? GetU16(m_p - 2) : 0; }
    uint32_t U32() { return Take(4) ? GetU32(m_p - 4) : 0; }

    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_left; }
    const unsigned char* Here() const { return m_p; }

private:
    bool Take(size_t n)
    {
        if (m_failed || n > m_left) {
            m_failed = true;
            return false;
        }
        m_p += n;
        m_left -= n;
        return true;
    }

    const unsigned char* m_p;
    size_t m_left;
    bool m_failed = false;
};

} // namespace arybytes
