// Loads the input as a text file (8-bit UTF-8, or 32-bit after a mark) and from memory, saves
// the text and loads it again unchanged, and decodes the input as UTF-8 into small buffers.

#include "fuzz/FuzzSupport.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::wstring Text(IStr* s)
{
    auto* t = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    return std::wstring(t, static_cast<size_t>(s->Msg(STR_GET_COUNT, nullptr)));
}

IStr* LoadText(const std::wstring& name)
{
    return reinterpret_cast<IStr*>(
        GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(name.c_str())));
}

void File(const uint8_t* data, size_t size)
{
    static const std::wstring name = ScratchFile("textfile", "text.txt");
    MSGS_SvcSaveFile save { name.c_str(), data, static_cast<uint32_t>(size) };
    if (!GPSend(GP_SERVICES, SVC_SAVE_FILE, &save))
        return;
    Ref<IStr> text(LoadText(name));
    if (!text)
        return;
    std::wstring loaded = Text(text.get());
    MSGS_SvcSaveTextFile again { name.c_str(), text.get() };
    Check(GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &again) == 1);
    Ref<IStr> back(LoadText(name));
    Check(back ? Text(back.get()) == loaded : loaded.empty());
}

void Memory(const uint8_t* data, size_t size)
{
    // Ended by a 0 character on a 4-byte boundary, which also ends an 8-bit text.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size / 4 * 4 + 8]());
    std::copy(data, data + size, bytes.get());
    Ref<IStr> text(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_LOAD_TEXT_MEM, bytes.get())));
    if (text)
        Text(text.get());
}

void Utf8(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    for (uint32_t capacity = 1; capacity <= 9; capacity += 4) {
        // Exactly the room given, so a write past it is caught.
        std::unique_ptr<wchar_t[]> out(new wchar_t[capacity]);
        MSGS_SvcUtf8ToW counted { out.get(), capacity, input.data(), static_cast<uint32_t>(size) };
        Check(GPSend(GP_SERVICES, SVC_UTF8_TO_W, &counted) < capacity);
        MSGS_SvcUtf8ToW ended { out.get(), capacity, input.c_str(), 0 };
        Check(GPSend(GP_SERVICES, SVC_UTF8_TO_W, &ended) < capacity);
    }
    MSGS_SvcUtf8N rec { input.data(), static_cast<uint32_t>(size) };
    Ref<IStr> str(reinterpret_cast<IStr*>(GPSend(GP_SERVICES, SVC_UTF8_TO_STR_N, &rec)));
    if (str)
        Check(Text(str.get()).size() <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        File(data, size);
        Memory(data, size);
        Utf8(data, size);
    }
    return 0;
}
