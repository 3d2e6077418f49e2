// Strings stored in a byte block as 16-bit units, little-endian, ended by a 16-bit 0.

#include "fwkc/object/CDbObject.h"

#include "fwkc/sdk/IStr.h"

unsigned int CDbObject::SizeText(IStr* s)
{
    auto length = static_cast<unsigned int>(SendMsg(s, STR_GET_COUNT));
    // Must agree with what SaveText writes: 3 characters take 3 * 2 + 2 = 8 bytes.
    return length * 2 + 2;
}

// The block needs room for SizeText bytes. *pos ends up behind the terminator, so consecutive
// calls pack strings back to back.
void CDbObject::SaveText(unsigned char** pos, IStr* s)
{
    unsigned char* out = *pos;
    auto length = static_cast<unsigned int>(SendMsg(s, STR_GET_COUNT));
    const auto* text = reinterpret_cast<const wchar_t*>(SendMsg(s, STR_GET_TEXT_W));
    for (unsigned int i = 0; i < length && text; ++i) {
        auto unit = static_cast<uint16_t>(text[i]);
        *out++ = static_cast<unsigned char>(unit & 0xff);
        *out++ = static_cast<unsigned char>(unit >> 8);
    }
    *out++ = 0;
    *out++ = 0;
    *pos = out;
}

void CDbObject::LoadText(unsigned char** pos, IStr* s)
{
    const unsigned char* in = *pos;
    SendMsg(s, STR_EMPTY);
    for (;;) {
        auto unit = static_cast<uint16_t>(in[0] | (in[1] << 8));
        in += 2;
        // The terminator is the sole end condition, so the block must contain one; it is consumed
        // but not appended.
        if (unit == 0)
            break;
        SendMsg(s, STR_APPEND_C, MsgParam(unit));
    }
    *pos = const_cast<unsigned char*>(in);
}
