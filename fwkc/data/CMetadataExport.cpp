// The metadata manager: every property of an object sent as text to a receiver (MDM_OBJ_EXPORT),
// in the forms that MDM_OBJ_IMPORT reads back.

#include "fwkc/data/CMetadata.h"

#include "fwkc/data/MetadataTypes.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/StrFormat.h"

#include <cstring>

using FormatText::TextPiece;
using MetadataTypes::Export;

namespace {

// The bytes are copied out rather than read through a cast pointer, so the address need not be
// aligned for T. The pointer itself must not be null; ExportText checks that before it calls a
// reader.
template <class T> T Load(const void* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void AddInteger(TextPiece& out, const void* data, const MetadataTypes::Rule& rule)
{
    // The rule's size picks how many bytes are read, and each size other than 1 and 2 is read as
    // four. The sign matters as much: a byte 0xFF goes out as -1 under a signed rule and as 255
    // otherwise.
    switch (rule.size) {
    case 1:
        if (rule.isSigned)
            FormatText::AddInt(out, Load<int8_t>(data));
        else
            FormatText::AddUInt(out, Load<uint8_t>(data));
        break;
    case 2:
        if (rule.isSigned)
            FormatText::AddInt(out, Load<int16_t>(data));
        else
            FormatText::AddUInt(out, Load<uint16_t>(data));
        break;
    default:
        if (rule.isSigned)
            FormatText::AddInt(out, Load<int32_t>(data));
        else
            FormatText::AddUInt(out, Load<uint32_t>(data));
        break;
    }
}

// "%#.6f", every digit: 1e300 has 301 of them before the point.
void AddFixed(TextPiece& out, double value)
{
    FormatText::AddDoubleFixed(out, value, 6);
}

// Rows of four values separated by blanks, each row ended by CR LF.
void AddRows(TextPiece& out, const void* data, int values)
{
    // With 16 values the line ends follow indexes 3, 7, 11 and 15, so the text itself ends with CR
    // LF and has no blank before it.
    for (int i = 0; i < values; ++i) {
        AddFixed(out, Load<double>(static_cast<const double*>(data) + i));
        if (i % 4 != 3) {
            out.Add(L' ');
        } else {
            out.Add(L'\r');
            out.Add(L'\n');
        }
    }
}

const wchar_t* StringText(const void* data)
{
    // The property's data is the address of a string pointer, not of characters. A null string
    // gives empty text, so its item still goes out.
    auto* s = Load<IStr*>(data);
    const auto* text = s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    return text ? text : L"";
}

// The text of a value in the piece or, for the text types, the text itself. False: no item.
bool ExportText(const MSGS_MdmRecord& rec, TextPiece& piece, const wchar_t** text)
{
    const MetadataTypes::Rule& rule = MetadataTypes::Find(rec.type);
    if (rule.exp == Export::None)
        return false;
    *text = piece.data();
    // This comes before the data check, so a property of such a type is reported with a null text
    // even when its provider gave no data.
    if (rule.exp == Export::NoText) {
        *text = nullptr;
        return true;
    }
    const void* data = rec.data;
    if (!data)
        return false;
    switch (rule.exp) {
    case Export::Int:
        AddInteger(piece, data, rule);
        break;
    case Export::Text:
    // Nothing is copied here: the receiver is handed the property's own characters.
    case Export::WideText:
        *text = static_cast<const wchar_t*>(data);
        break;
    case Export::Bool:
        piece.Add(Load<uint8_t>(data) ? L"yes" : L"no");
        break;
    // A value without a name is exported as empty text, not as its number.
    case Export::Enum: {
        const wchar_t* name = MetadataOps::EnumName(rec.names, rec.extra, Load<uint32_t>(data));
        *text = name ? name : L"";
        break;
    }
    // The mask comes in extra: with mask 4, a word of 6 gives yes and a word of 3 gives no.
    case Export::Bit:
        piece.Add((Load<uint32_t>(data) & static_cast<uint32_t>(rec.extra)) ? L"yes" : L"no");
        break;
    case Export::Fixed:
        AddFixed(piece, Load<double>(data));
        break;
    case Export::Point:
        // The size is in bytes, eight to a coordinate: 24 gives three numbers with two commas
        // between them.
        for (int i = 0; i < rule.size / 8; ++i) {
            if (i)
                piece.Add(L',');
            AddFixed(piece, Load<double>(static_cast<const double*>(data) + i));
        }
        break;
    case Export::Rows:
        AddRows(piece, data, rule.size / 8);
        break;
    case Export::String:
        *text = StringText(data);
        break;
    case Export::Hex: {
        // "%#x": 0 has no prefix.
        auto value = Load<uint32_t>(data);
        if (value)
            FormatText::AddHex(piece, value, 0);
        else
            piece.Add(L'0');
        break;
    }
    case Export::IPv4:
        FormatText::AddIpAddress(piece, Load<uint32_t>(data));
        break;
    default:
        return false;
    }
    return true;
}

} // namespace

MRESULT CMetadata::OnObjExport(void* param)
{
    auto* rec = static_cast<MSGS_MdmExport*>(param);
    if (!rec || !rec->object || !rec->receiver)
        return 0;
    // The receiver travels in the context's object member, where OnObjExportCb picks it up. The
    // context lives on this stack frame, so the provider has to send its answers before
    // MDM_ENUM_DATA returns.
    MSGS_MdmContext context { nullptr, 0, 0, 0, rec->receiver, MDM_OBJ_EXPORT_CB, 0 };
    MSGS_MdmEnumData enumData { &context, this };
    rec->object->Msg(MDM_ENUM_DATA, &enumData);
    return 0;
}

MRESULT CMetadata::OnObjExportCb(void* param)
{
    auto* rec = static_cast<MSGS_MdmRecord*>(param);
    if (!rec || !rec->context || !rec->context->object)
        return 0;
    // The item's text may point into this piece, so the piece has to live until the receiver has
    // returned.
    TextPiece piece;
    const wchar_t* text = nullptr;
    if (!ExportText(*rec, piece, &text))
        return 0;
    MSGS_MdmExportItem item { rec->name, text, rec->type };
    rec->context->object->Msg(MDM_OBJ_EXPORT_ITEM, &item);
    return 0;
}
