// Base64 coding into and out of byte arrays. The text has lines of at most 72 characters,
// each ended by CR LF, and a 0 byte after the last line.

#include "fwkc/object/CArray.h"

#include "fwkc/object/Ref.h"

#include <algorithm>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kLineChars = 72;

// The 6-bit value of a Base64 character, or -1.
int SextetOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Writes characters and ends each full line with CR LF.
class LineWriter {
public:
    explicit LineWriter(unsigned char* out)
        : m_out(out)
    {
    }
    void Char(char c)
    {
        m_out[m_written++] = static_cast<unsigned char>(c);
        if (++m_onLine == kLineChars)
            EndLine();
    }
    void Finish()
    {
        if (m_onLine)
            EndLine();
        m_out[m_written++] = 0;
    }
    uint64_t Written() const { return m_written; }

private:
    void EndLine()
    {
        m_out[m_written++] = 13;
        m_out[m_written++] = 10;
        m_onLine = 0;
    }
    unsigned char* m_out;
    uint64_t m_written = 0;
    uint32_t m_onLine = 0;
};

} // namespace

IArray* MakeArrayToBase64(const unsigned char* bytes, unsigned int n)
{
    if (!bytes && n)
        return nullptr;
    uint64_t chars = (static_cast<uint64_t>(n) + 2) / 3 * 4;
    uint64_t room = chars + 2 * ((chars + kLineChars - 1) / kLineChars) + 1;
    Ref<CArray> a(CArray::Create(1, 256, 1));
    if (!a || !a->CheckSize(room))
        return nullptr;
    LineWriter out(a->Data());
    for (uint64_t i = 0; i < n; i += 3) {
        uint64_t have = std::min<uint64_t>(3, n - i);
        uint32_t group = bytes[i] << 16;
        if (have > 1)
            group |= bytes[i + 1] << 8;
        if (have > 2)
            group |= bytes[i + 2];
        out.Char(kAlphabet[(group >> 18) & 63]);
        out.Char(kAlphabet[(group >> 12) & 63]);
        out.Char(have > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.Char(have > 2 ? kAlphabet[group & 63] : '=');
    }
    out.Finish();
    a->SetCount(static_cast<uint32_t>(out.Written()));
    return a.leak();
}

IArray* MakeArrayFromBase64(const unsigned char* text, unsigned int n)
{
    if (!text && n)
        return nullptr;
    Ref<CArray> a(CArray::Create(1, 256, 1));
    if (!a || !a->CheckSize((static_cast<uint64_t>(n) + 3) / 4 * 3))
        return nullptr;
    unsigned char* out = a->Data();
    uint32_t produced = 0;
    uint32_t bits = 0;
    uint32_t held = 0; // bits in `bits` not yet written out
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        // A 0 byte ends the text like the end of the input: the encoder's own output ends
        // with one, so an encoded array decodes whole, count and all.
        if (c == '=' || c == 0)
            break;
        int sextet = SextetOf(c);
        if (sextet < 0)
            return nullptr;
        bits = (bits << 6) | static_cast<uint32_t>(sextet);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out[produced++] = static_cast<unsigned char>(bits >> held);
        }
        bits &= (1u << held) - 1;
    }
    a->SetCount(produced);
    a->Msg(ARY_EXACT_FIT, nullptr);
    return a.leak();
}
