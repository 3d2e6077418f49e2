// The metadata manager: one property set from text (MDM_OBJ_IMPORT). The text comes from outside
// (a file, a user), so a property that does not exist, a type that cannot be set from text and a
// value that does not read completely as the type are refused with one log line, and the
// property keeps its value.

#include "fwkc/data/CMetadata.h"

#include "fwkc/data/MetadataTypes.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

using MetadataTypes::Import;

namespace {

bool IsWhite(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// After a scanner: the delimiter it passed over must end the value, and only white space may
// follow.
bool OnlyWhiteFollows(const wchar_t* cursor, uint32_t delimiter)
{
    if (delimiter && !IsWhite(static_cast<wchar_t>(delimiter)))
        return false;
    while (IsWhite(*cursor))
        ++cursor;
    return *cursor == 0;
}

template <class T> void Store(void* data, T value)
{
    std::memcpy(data, &value, sizeof value);
}

// An integer of size bytes, checked against the range of the type.
bool ReadInt(const wchar_t* text, const MetadataTypes::Rule& rule, void* data)
{
    const wchar_t* cursor = text;
    int64_t value = 0;
    uint32_t delimiter = 0;
    MSGS_SvcScanInt64 scan { &cursor, &value, &delimiter };
    if (!GPSend(GP_SERVICES, SVC_SCAN_INT64, &scan) || !OnlyWhiteFollows(cursor, delimiter))
        return false;
    int bits = rule.size * 8;
    int64_t low = rule.isSigned ? -(int64_t(1) << (bits - 1)) : 0;
    int64_t high = rule.isSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1;
    if (value < low || value > high)
        return false;
    switch (rule.size) {
    case 1:
        Store(data, static_cast<uint8_t>(value));
        break;
    case 2:
        Store(data, static_cast<uint16_t>(value));
        break;
    default:
        Store(data, static_cast<uint32_t>(value));
        break;
    }
    return true;
}

// n finite numbers separated by white space or ','.
bool ReadDoubles(const wchar_t* text, double* values, int n)
{
    const wchar_t* cursor = text;
    uint32_t delimiter = 0;
    for (int i = 0; i < n; ++i) {
        MSGS_SvcScanDbl scan { &cursor, &values[i], &delimiter };
        if (!GPSend(GP_SERVICES, SVC_SCAN_DBL, &scan) || !std::isfinite(values[i]))
            return false;
        bool last = i + 1 == n;
        if (!last && delimiter != L',' && !IsWhite(static_cast<wchar_t>(delimiter)))
            return false;
    }
    return OnlyWhiteFollows(cursor, delimiter);
}

bool ReadPoint(const wchar_t* text, double* point, int n)
{
    const wchar_t* cursor = text;
    uint32_t delimiter = 0;
    MSGS_SvcScanPoint scan { &cursor, point, &delimiter };
    unsigned int msg = n == 2 ? SVC_SCAN_POINT2 : SVC_SCAN_POINT3;
    if (GPSend(GP_SERVICES, msg, &scan) != n || !OnlyWhiteFollows(cursor, delimiter))
        return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(point[i]))
            return false;
    return true;
}

bool ReadIPv4(const wchar_t* text, void* data)
{
    const wchar_t* cursor = text;
    uint32_t address = 0;
    uint32_t delimiter = 0;
    MSGS_SvcScanUInt scan { &cursor, &address, &delimiter };
    if (!GPSend(GP_SERVICES, SVC_SCAN_IP_ADR, &scan) || !OnlyWhiteFollows(cursor, delimiter))
        return false;
    Store(data, address);
    return true;
}

bool ReadString(const wchar_t* text, void* data)
{
    auto*& target = *static_cast<IStr**>(data);
    if (!target)
        target = MakeStr();
    if (!target)
        return false;
    target->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(text));
    return true;
}

// Reads text into the property found; false leaves the value unchanged.
bool ReadValue(const MdmFindOut& found, const wchar_t* text)
{
    const MetadataTypes::Rule& rule = MetadataTypes::Find(found.type);
    void* data = found.data;
    switch (rule.import) {
    case Import::Bool:
        Store(data, static_cast<uint8_t>(std::wcscmp(text, L"yes") == 0));
        return true;
    case Import::Bit: {
        uint32_t word;
        std::memcpy(&word, data, sizeof word);
        auto mask = static_cast<uint32_t>(found.extra);
        Store(data, std::wcscmp(text, L"yes") == 0 ? word | mask : word & ~mask);
        return true;
    }
    case Import::Int:
        return ReadInt(text, rule, data);
    case Import::Enum: {
        uint32_t value;
        if (!MetadataOps::EnumValue(found.names, found.extra, text, &value))
            return false;
        Store(data, value);
        return true;
    }
    case Import::Float: {
        double value;
        if (!ReadDoubles(text, &value, 1) || std::fabs(value) > 3.4028234663852886e38)
            return false;
        Store(data, static_cast<float>(value));
        return true;
    }
    case Import::Doubles: {
        double values[16];
        int n = rule.size / 8;
        if (!ReadDoubles(text, values, n))
            return false;
        std::memcpy(data, values, n * sizeof(double));
        return true;
    }
    case Import::Point: {
        double point[3];
        int n = rule.size / 8;
        if (!ReadPoint(text, point, n))
            return false;
        std::memcpy(data, point, n * sizeof(double));
        return true;
    }
    case Import::String:
        return ReadString(text, data);
    case Import::WideText: {
        size_t n = WideText::Length(text);
        if (n >= MetadataTypes::WideTextCapacity(found.extra))
            return false;
        std::memcpy(data, text, (n + 1) * sizeof(wchar_t));
        return true;
    }
    case Import::IPv4:
        return ReadIPv4(text, data);
    default:
        return false;
    }
}

// The name as it may stand in a log line: it comes from outside, so control characters (a line
// feed would forge a line of its own) become '?' and a long name is cut.
std::wstring LoggedName(const wchar_t* name)
{
    constexpr size_t kMaxLogged = 100;
    std::wstring out;
    for (size_t i = 0; name && name[i] && out.size() < kMaxLogged; ++i)
        out += static_cast<uint32_t>(name[i]) < 0x20 || name[i] == 0x7f ? L'?' : name[i];
    return out;
}

} // namespace

MRESULT CMetadata::OnObjImport(void* param)
{
    auto* rec = static_cast<MSGS_MdmImport*>(param);
    if (!rec || !rec->object)
        return 0;
    // Nothing that is refused changes the object, so the object is not told of a change either.
    MdmFindOut found;
    if (!FindProperty(rec->object, rec->name, found)) {
        MetadataOps::Log(L"Import refused, no property named: ", LoggedName(rec->name).c_str());
        return 0;
    }
    if (MetadataTypes::Find(found.type).import == Import::None || !found.data) {
        MetadataOps::Log(
            L"Import refused, property cannot be set from text: ", LoggedName(rec->name).c_str());
        return 0;
    }
    if (!ReadValue(found, rec->text ? rec->text : L"")) {
        MetadataOps::Log(L"Import refused, bad value for property: ", LoggedName(rec->name).c_str());
        return 0;
    }
    MetadataOps::NotifyChanged(rec->object, found.data);
    return 0;
}
