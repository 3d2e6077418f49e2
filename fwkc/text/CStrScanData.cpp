// CStr: STR_TEXT2DATA, a typed datum read from the text at the scan position (the counterpart of
// STR_DATA2TEXT). Each type code reads with one of the scanners and stores into the datum's value.

#include "fwkc/text/CStr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/text/LineChars.h"
#include "fwkc/text/WideText.h"

#include <cstring>
#include <string>

namespace {

// szBoolValues: a term found at position 2 ("yes") is true.
const wchar_t kBoolValues[] = L"no\0yes\0";

template <class T> void StoreUnaligned(void* data, T value)
{
    std::memcpy(data, &value, sizeof value); // the datum's value need not be aligned
}

} // namespace

MRESULT CStr::OnStrText2Data(void* param)
{
    auto* rec = static_cast<MSGS_StrDatum*>(param);
    if (!rec || !rec->data)
        return 0;
    void* data = rec->data;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    double d = 0;
    switch (rec->type) {
    case 2:
    case 16:
    case 21:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 66:
    case 67: {
        bool ok = ScanUnsigned(u64);
        StoreUnaligned(data, static_cast<uint32_t>(u64));
        return ok;
    }
    case 11:
    case 13:
    case 15:
    case 17: {
        bool ok = ScanSigned(i64);
        if (rec->type == 11)
            StoreUnaligned(data, static_cast<int8_t>(i64));
        else if (rec->type == 13)
            StoreUnaligned(data, static_cast<int16_t>(i64));
        else if (rec->type == 15)
            StoreUnaligned(data, static_cast<int32_t>(i64));
        else
            StoreUnaligned(data, i64);
        return ok;
    }
    case 12:
    case 14:
    case 18: {
        bool ok = ScanUnsigned(u64);
        if (rec->type == 12)
            StoreUnaligned(data, static_cast<uint8_t>(u64));
        else if (rec->type == 14)
            StoreUnaligned(data, static_cast<uint16_t>(u64));
        else
            StoreUnaligned(data, u64);
        return ok;
    }
    case 10:
    case 19:
    case 23: {
        // A term up to the next ',', line end or the end, looked up with a to z folded.
        SkipScanWhite();
        uint32_t start = m_scanPos;
        while (m_scanPos < m_length && m_text[m_scanPos] != L',' && m_text[m_scanPos] != kLF
            && m_text[m_scanPos] != kCR)
            ++m_scanPos;
        std::wstring term(m_text + start, m_scanPos - start);
        const wchar_t* names = rec->type == 10 ? kBoolValues : rec->names;
        uint32_t found = names ? WideText::ListFind(names, term.c_str()) : 0;
        if (!found)
            return 0;
        if (rec->type == 10) {
            StoreUnaligned(data, static_cast<uint8_t>(found == 2)); // the value is a one-byte boolean
        } else if (rec->type == 23) {
            uint32_t flags = 0;
            std::memcpy(&flags, data, sizeof flags);
            auto mask = static_cast<uint32_t>(rec->extra);
            StoreUnaligned(data, found == 1 ? flags & ~mask : flags | mask);
        } else if (const auto* table = reinterpret_cast<const int32_t*>(rec->extra)) {
            // The table ends at its first negative entry; a name beyond it has no value.
            for (uint32_t k = 0; k + 1 < found; ++k)
                if (table[k] < 0)
                    return 0;
            if (table[found - 1] < 0)
                return 0;
            StoreUnaligned(data, static_cast<uint32_t>(table[found - 1]));
        } else {
            StoreUnaligned(data, found - 1);
        }
        return 1;
    }
    case 20:
        return OnStrScanIpAdr(data);
    case 22:
        return OnStrScanTime(data);
    case 30:
    case 65:
        if (!ScanDouble(d))
            return 0;
        StoreUnaligned(data, static_cast<float>(d));
        return 1;
    case 31:
    case 34:
        return OnStrScanDbl(data);
    case 32:
    case 33:
        return OnStrScanBrng(data);
    case 40:
    case 42:
        return OnStrScanPoint(data, 2);
    case 41:
    case 43:
        return OnStrScanPoint(data, 3);
    case 50:
    case 51: {
        // As in STR_DATA2TEXT, data is the string itself.
        auto* target = static_cast<IStr*>(data);
        if (target == this)
            return 0;
        MSGS_StrScanOut out { target };
        return rec->type == 50 ? OnStrScanQText(&out) : OnStrScanFileName(&out);
    }
    case 52:
    case 53: {
        auto* values = static_cast<double*>(data);
        int n = rec->type == 52 ? 16 : 4;
        for (int k = 0; k < n; ++k) {
            if (!ScanDouble(values[k]))
                return 0;
            OnStrScanMatchChr(MsgParam(L','));
        }
        return 1;
    }
    case 55: {
        // The buffer's capacity comes with the datum; text that does not fit is not cut.
        Ref<IStr> temp(MakeStr());
        MSGS_StrScanOut out { temp.get() };
        if (!temp || !OnStrScanQText(&out))
            return 0;
        auto capacity = static_cast<uint32_t>(rec->extra);
        auto n = static_cast<uint32_t>(temp->Msg(STR_GET_COUNT, nullptr));
        if (n >= capacity)
            return 0;
        MSGS_StrCopyOut copy { static_cast<wchar_t*>(data), capacity };
        temp->Msg(STR_GET_TEXT_W_COPY, &copy);
        return 1;
    }
    case 205:
    case 206: {
        auto* points = static_cast<IArray*>(data);
        int n = rec->type == 205 ? 2 : 3;
        auto count = static_cast<uint32_t>(points->Msg(ARY_COUNT, nullptr));
        auto recLength = static_cast<size_t>(points->Msg(ARY_GET_REC_LEN, nullptr));
        if (count == 0 || recLength < n * sizeof(double))
            return 0;
        for (uint32_t k = 0; k < count; ++k) {
            double point[3] = {};
            if (!OnStrScanPoint(point, n))
                return 0;
            if (auto* record
                = reinterpret_cast<unsigned char*>(points->Msg(ARY_ITEM_PTR, MsgParam(k))))
                std::memcpy(record, point, n * sizeof(double));
            OnStrScanMatchChr(MsgParam(L','));
        }
        return 1;
    }
    default:
        return 0;
    }
}
