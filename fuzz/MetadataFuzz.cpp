// Reads the input (as wide text, see WideInput.h; the first line feed splits a property name from
// its text) into a small object with properties of many types: imported into the named property and
// into one property chosen by the first character, then loaded as saved text, saved and loaded
// again.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

const wchar_t kNames[] = L"red\0green\0blue\0";
const int32_t kValues[] = { 10, 20, 30, -1 }; // one per name, ended by -1

struct Values {
    uint8_t b10;
    int8_t i11;
    uint8_t u12;
    int16_t i13;
    uint16_t u14;
    int32_t i15;
    uint32_t u16;
    int64_t i17;
    uint64_t u18;
    uint32_t e19, ip20, f21, bits23;
    float f30;
    double d31, d32;
    double p40[2], p41[3], p42[2], p43[3], m52[16], q53[4];
    IStr* s50;
    IArray* a205;
    IArray* a206;
    wchar_t w55[8];
    uint32_t c60, u64, u67;
    alignas(8) unsigned char ts202[44];
    MdmDimStyle ds203;
    double view207[15];
};

struct Prop {
    const wchar_t* name;
    size_t offset;
    uint32_t type;
};
#define P(field, type)                                                                             \
    {                                                                                              \
        L## #field, offsetof(Values, field), type                                                  \
    }
const Prop kProps[] = { P(b10, 10), P(i11, 11), P(u12, 12), P(i13, 13), P(u14, 14), P(i15, 15),
    P(u16, 16), P(i17, 17), P(u18, 18), P(e19, 19), P(ip20, 20), P(f21, 21), P(bits23, 23),
    P(f30, 30), P(d31, 31), P(d32, 32), P(p40, 40), P(p41, 41), P(p42, 42), P(p43, 43), P(m52, 52),
    P(q53, 53), P(s50, 50), P(a205, 205), P(a206, 206), P(w55, 55), P(c60, 60), P(u64, 64),
    P(u67, 67), P(ts202, 202), P(ds203, 203), P(view207, 207) };

// Reports every property of kProps over its own Values.
class Provider : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == MDM_HAS_DATA)
            return 1;
        if (msg != MDM_ENUM_DATA)
            return 0;
        auto* rec = static_cast<MSGS_MdmEnumData*>(param);
        for (const Prop& p : kProps) {
            uintptr_t extra = p.type == 19 ? reinterpret_cast<uintptr_t>(kValues)
                : p.type == 23             ? 0x4
                : p.type == 55             ? 8
                                           : 0;
            MSGS_MdmRecord record { rec->context, p.name, reinterpret_cast<char*>(&v) + p.offset,
                p.type, p.type == 19 ? kNames : nullptr, extra, nullptr, 0 };
            rec->target->Msg(MDM_ENUM_METADATA_CB, &record);
        }
        return 0;
    }
    Values v {};
};

void Load(IMObject* mdm, Provider& obj, const std::wstring& text)
{
    Ref<IStr> str(MakeStr(text.c_str()));
    MSGS_MdmStr load { &obj, str.get() };
    mdm->Msg(MDM_LOAD_STR, &load);
    Ref<IStr> saved(MakeStr());
    MSGS_MdmStr save { &obj, saved.get() };
    mdm->Msg(MDM_SAVE_STR, &save);
    load.text = saved.get();
    mdm->Msg(MDM_LOAD_STR, &load);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        Ref<IMObject> mdm(MakeMetadataMgr());
        Provider obj;
        obj.v.a205 = MakeArray(16, 4, 8);
        obj.v.a206 = MakeArray(24, 4, 8);
        obj.v.a205->Msg(ARY_SET_COUNT, MsgParam(2u));
        obj.v.a206->Msg(ARY_SET_COUNT, MsgParam(1u));
        std::wstring text = WideInput(data, size);
        size_t cut = text.find(L'\n');
        std::wstring name = text.substr(0, cut),
                     value = cut == text.npos ? L"" : text.substr(cut + 1);
        MSGS_MdmImport import { &obj, name.c_str(), value.c_str() };
        mdm->Msg(MDM_OBJ_IMPORT, &import);
        // The whole text also goes into one property chosen by the input's first character, so
        // that every type reads it without the fuzzer having to spell the property's name.
        // (Into all of them per input was a fifth of the time: each import looks its property
        // up among all of them.)
        if (!text.empty()) {
            const Prop& chosen = kProps[static_cast<uint32_t>(text[0]) % std::size(kProps)];
            MSGS_MdmImport each { &obj, chosen.name, text.c_str() };
            mdm->Msg(MDM_OBJ_IMPORT, &each);
        }
        Load(mdm.get(), obj, text);
        IStr* fmtText = obj.v.ds203.fmttext; // made when its line was loaded
        for (IMObject* held :
            { static_cast<IMObject*>(obj.v.s50), static_cast<IMObject*>(obj.v.a205),
                static_cast<IMObject*>(obj.v.a206), static_cast<IMObject*>(fmtText) })
            if (held)
                held->Release();
    }
    return 0;
}
