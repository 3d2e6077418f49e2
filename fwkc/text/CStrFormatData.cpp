// CStr: a typed datum as text (STR_DATA2TEXT), the counterpart of STR_TEXT2DATA. The type code
// says what the data pointer points to; the text is appended, except for a time value, whose
// date and time text replaces the string's text.

#include "fwkc/text/CStr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/StrFormat.h"

#include <cstring>

using FormatText::TextPiece;

namespace {

// Reads a value of type T at p, which need not be aligned.
template <class T> T LoadUnaligned(const void* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

bool IsUnsigned32Type(int32_t type)
{
    switch (type) {
    case 2:
    case 16:
    case 61:
    case 62:
    case 63:
    case 64:
    case 66:
    case 67:
        return true;
    default:
        return false;
    }
}

// The types whose data pointer is itself the value (a text or an object) and may be null.
bool IsPointerType(int32_t type)
{
    return type == 3 || type == 55 || type == 50 || type == 51 || type == 205 || type == 206;
}

// The text of the value types that make one piece; false for a type that is not one of them.
bool NumberPiece(int32_t type, const void* data, uintptr_t mask, TextPiece& piece)
{
    if (IsUnsigned32Type(type)) {
        FormatText::AddUInt(piece, LoadUnaligned<uint32_t>(data));
        return true;
    }
    switch (type) {
    case 10:
        piece.Add(LoadUnaligned<uint8_t>(data) ? L"yes" : L"no");
        return true;
    case 11:
        FormatText::AddInt(piece, LoadUnaligned<int8_t>(data));
        return true;
    case 12:
        FormatText::AddUInt(piece, LoadUnaligned<uint8_t>(data));
        return true;
    case 13:
        FormatText::AddInt(piece, LoadUnaligned<int16_t>(data));
        return true;
    case 14:
        FormatText::AddUInt(piece, LoadUnaligned<uint16_t>(data));
        return true;
    case 15:
        FormatText::AddInt(piece, LoadUnaligned<int32_t>(data));
        return true;
    case 17:
        FormatText::AddInt(piece, LoadUnaligned<int64_t>(data));
        return true;
    case 18:
        FormatText::AddUInt(piece, LoadUnaligned<uint64_t>(data));
        return true;
    case 20:
        FormatText::AddIpAddress(piece, LoadUnaligned<uint32_t>(data));
        return true;
    case 21:
    case 60:
        FormatText::AddHex(piece, LoadUnaligned<uint32_t>(data), 10);
        return true;
    case 23:
        piece.Add((LoadUnaligned<uint32_t>(data) & mask) ? L"yes" : L"no");
        return true;
    case 30:
    case 65:
        FormatText::AddDouble(piece, LoadUnaligned<float>(data));
        return true;
    case 31:
    case 34:
        FormatText::AddDouble(piece, LoadUnaligned<double>(data));
        return true;
    case 32:
    case 33:
        FormatText::AddDegrees(piece, LoadUnaligned<double>(data));
        return true;
    case 40:
    case 42:
    case 41:
    case 43: {
        int dims = (type == 40 || type == 42) ? 2 : 3;
        double coords[3];
        std::memcpy(coords, data, sizeof(double) * dims);
        FormatText::AddPoint(piece, coords, dims);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

MRESULT CStr::OnStrData2Text(void* param)
{
    auto* datum = static_cast<const MSGS_StrDatum*>(param);
    if (!datum)
        return 0;
    int32_t type = datum->type;
    const void* data = datum->data;
    if (!data && !IsPointerType(type))
        return 0; // no value to show

    TextPiece piece;
    if (NumberPiece(type, data, datum->extra, piece)) {
        AppendPiece(piece);
        return TextResult();
    }
    switch (type) {
    case 3:
    case 55:
        OnStrAppendW(const_cast<void*>(data));
        break;
    case 19:
        return AppendDatumEnum(*datum);
    case 22:
        SendTimeText(SVC_STR_DATE_TIME, const_cast<void*>(data));
        break;
    case 50:
    case 51:
        if (auto* s = static_cast<IStr*>(const_cast<void*>(data)))
            AppendQuoted(reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)));
        break;
    case 52:
    case 53: {
        // A 4 x 4 matrix by rows, one line per row; or one row of four without a line end.
        int values = type == 52 ? 16 : 4;
        for (int i = 0; i < values; ++i) {
            TextPiece value;
            FormatText::AddDouble(value, LoadUnaligned<double>(static_cast<const double*>(data) + i));
            value.Add(i % 4 != 3 ? L',' : L'\n');
            if (type == 53 && i == 3)
                AppendChars(value.data(), value.size() - 1);
            else
                AppendPiece(value);
        }
        break;
    }
    case 205:
        return AppendDatumPoints(*datum, 2);
    case 206:
        return AppendDatumPoints(*datum, 3);
    default:
        return 0; // a type without a text form
    }
    return TextResult();
}

MRESULT CStr::AppendDatumEnum(const MSGS_StrDatum& datum)
{
    // The name of the value, looked up by the services toolbox: with an index table the value's
    // position in it, otherwise the value itself, picks the name from the list.
    MSGS_SvcListIndexed rec { LoadUnaligned<int32_t>(datum.data),
        reinterpret_cast<const int32_t*>(datum.extra), datum.names };
    auto* name
        = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_LIST_FIND_INDEXED_STG, &rec));
    if (name)
        OnStrAppendW(const_cast<wchar_t*>(name));
    return TextResult();
}

MRESULT CStr::AppendDatumPoints(const MSGS_StrDatum& datum, int dims)
{
    // One line per record. Only the records that the array's bytes really hold are read.
    auto* array = static_cast<IMObject*>(datum.data);
    if (array) {
        auto count = static_cast<uint64_t>(array->Msg(ARY_COUNT, nullptr));
        auto bytes = static_cast<uint64_t>(array->Msg(ARY_BYTE_SIZE, nullptr));
        auto* records = reinterpret_cast<const unsigned char*>(array->Msg(ARY_DATA_PTR, nullptr));
        size_t recordSize = sizeof(double) * static_cast<size_t>(dims);
        if (count > bytes / recordSize)
            count = bytes / recordSize;
        for (uint64_t i = 0; records && i < count; ++i) {
            double coords[3];
            std::memcpy(coords, records + i * recordSize, recordSize);
            TextPiece line;
            FormatText::AddPoint(line, coords, dims);
            line.Add(L'\n');
            AppendPiece(line);
        }
    }
    return TextResult();
}
