// The raw-buffer value texts and SvcStFormat; see ValueFormat.h.

#include "fwkc/text/ValueFormat.h"

#include "fwkc/object/Ref.h"

namespace ValueFormat {

void AddHexByte(FormatText::TextPiece& out, uint32_t value)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    // Masking first keeps both table indexes below 16: 0x1A5 gives "a5" and 7 gives "7", where
    // FormatText::AddHex8 writes "07".
    value &= 0xff;
    if (value >= 16)
        out.Add(kDigits[value >> 4]);
    out.Add(kDigits[value & 0xf]);
}

void AddDoubleG(FormatText::TextPiece& out, double value, int width, int precision)
{
    FormatText::AddDoubleExG(out, value, width, precision);
}

void AddIpAddress(FormatText::TextPiece& out, uint32_t address)
{
    // A byte of 7 is written "7", where FormatText::AddIpAddress writes "007".
    for (int shift = 24; shift >= 0; shift -= 8) {
        FormatText::AddUInt(out, (address >> shift) & 0xff);
        if (shift)
            out.Add(L'.');
    }
}

} // namespace ValueFormat

void SvcStFormat(
    wchar_t* out, unsigned int capacity, const wchar_t* types, const wchar_t* format, ...)
{
    if (!out || capacity == 0)
        return;
    // Done before the string is made, so that out is a valid empty text if that fails.
    out[0] = 0;
    Ref<IStr> text(MakeStr());
    if (!text)
        return;
    va_list args;
    va_start(args, format);
    StrFormatV(text.get(), types, format, args);
    va_end(args);
    // The record carries the full capacity, the place for the terminating 0 included.
    MSGS_StrCopyOut copy { out, capacity };
    text->Msg(STR_GET_TEXT_W_COPY, &copy);
}
