// Loads an array from the input in its packed form, its serial form, as a whole file and as
// Base64 text. Every load that is accepted is read through and saved back, and the saved form
// must load again to the same records.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads every byte of every record, so a bad pointer or count is caught.
unsigned Touch(IArray* a)
{
    auto n = static_cast<uint32_t>(a->Msg(ARY_COUNT, nullptr));
    auto len = static_cast<uint32_t>(a->Msg(ARY_GET_REC_LEN, nullptr));
    unsigned sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (auto* p = reinterpret_cast<const unsigned char*>(a->Msg(ARY_ITEM_PTR, MsgParam(i))))
            for (uint32_t k = 0; k < len; ++k)
                sum += p[k];
    return sum;
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void Packed(const uint8_t* data, size_t size)
{
    Ref<IArray> a(MakeArray(1, 0, 0));
    std::vector<unsigned char> in(data, data + size);
    MSGS_AryDataPos pos { in.data(), in.data() + in.size() };
    if (!a || !a->Msg(ARY_LOAD_DATA, &pos))
        return;
    Touch(a.get());
    size_t used = static_cast<size_t>(pos.pos - in.data());
    std::vector<unsigned char> out(static_cast<size_t>(a->Msg(ARY_SIZE_DATA, nullptr)));
    MSGS_AryDataPos save { out.data(), out.data() + out.size() };
    Check(a->Msg(ARY_SAVE_DATA, &save) == 1 && out.size() == used);
    // The grow step and alignment of 0 are stored as what they stand for.
    Check(std::memcmp(out.data() + 18, data + 18, used - 18) == 0);
}

void Serial(const uint8_t* data, size_t size)
{
    Ref<IArray> stream(MakeArrayCopy(data + 1, static_cast<unsigned>(size - 1)));
    Ref<IArray> a(MakeArray(1 + data[0] % 16, 0, 0));
    if (!stream || !a)
        return;
    a->Msg(OBJ_DESERIALIZE, stream.get());
    Touch(a.get());
    Ref<IArray> again(MakeArray(1 + data[0] % 16, 0, 0));
    Ref<IArray> out(MakeArray(1, 0, 0));
    Check(a->Msg(OBJ_SERIALIZE, out.get()) == 1);
    out->Msg(ARY_SET_IX, MsgParam(0));
    again->Msg(OBJ_DESERIALIZE, out.get());
    Check(again->Msg(ARY_COUNT, nullptr) == a->Msg(ARY_COUNT, nullptr));
    Check(Touch(again.get()) == Touch(a.get()));
    // Typed gets over the same bytes, wherever the cursor stands.
    stream->Msg(ARY_SET_IX, MsgParam(data[0]));
    for (size_t i = 1; i < size; ++i) {
        uint64_t values[3] = {};
        stream->Msg(ARY_IX_GET_UCHAR + 2 * (data[i] % 8), values);
    }
}

void File(const uint8_t* data, size_t size)
{
    static const std::wstring name = ScratchFile("array", "array.bin");
    MSGS_SvcSaveFile save { name.c_str(), data, static_cast<uint32_t>(size) };
    if (!GPSend(GP_SERVICES, SVC_SAVE_FILE, &save))
        return;
    Ref<IArray> a(MakeArray(size ? 1 + data[0] % 7 : 1, 0, 0));
    if (a && a->Msg(ARY_LOAD_FILE, const_cast<wchar_t*>(name.c_str())))
        Touch(a.get());
    Ref<IArray> whole(MakeArrayFromFile(name.c_str()));
    if (whole)
        Check(static_cast<size_t>(whole->Msg(ARY_COUNT, nullptr)) == size);
}

void Base64(const uint8_t* data, size_t size)
{
    Ref<IArray> bytes(MakeArrayFromBase64(data, static_cast<unsigned>(size)));
    if (!bytes)
        return;
    auto n = static_cast<uint32_t>(bytes->Msg(ARY_COUNT, nullptr));
    auto* p = reinterpret_cast<const unsigned char*>(bytes->Msg(ARY_DATA_PTR, nullptr));
    Ref<IArray> text(MakeArrayToBase64(p, n));
    Check(static_cast<bool>(text));
    auto* t = reinterpret_cast<const unsigned char*>(text->Msg(ARY_DATA_PTR, nullptr));
    Ref<IArray> back(MakeArrayFromBase64(t, static_cast<unsigned>(text->Msg(ARY_COUNT, nullptr))));
    Check(back && back->Msg(ARY_COUNT, nullptr) == n);
    Check(n == 0
        || std::memcmp(p, reinterpret_cast<void*>(back->Msg(ARY_DATA_PTR, nullptr)), n) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        Packed(data, size);
        if (size > 0)
            Serial(data, size);
        File(data, size);
        Base64(data, size);
    }
    return 0;
}
