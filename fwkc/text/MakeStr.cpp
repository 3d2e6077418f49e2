// The string factories. Each makes an empty CStr (its first granule allocated) and sets its text
// through the string's own messages.

#include "fwkc/object/Ref.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/CStr.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

struct SysMemDeleter {
    void operator()(void* block) const { SysMemFree(block); }
};

// A new string after msg with param, or null when the string can't be made.
IStr* MakeStrWith(unsigned int msg, void* param)
{
    IStr* s = new (std::nothrow) CStr;
    if (s && param)
        s->Msg(msg, param);
    return s;
}

} // namespace

IStr* MakeStr()
{
    return new (std::nothrow) CStr;
}

IStr* MakeStr(const char* utf8)
{
    return MakeStrWith(STR_SET_TEXT_A, const_cast<char*>(utf8));
}

IStr* MakeStr(const wchar_t* text)
{
    return MakeStrWith(STR_SET_TEXT_W, const_cast<wchar_t*>(text));
}

IStr* MakeStr(const char* utf8, unsigned int n)
{
    MSGS_StrTextAN rec { utf8, n };
    return MakeStrWith(STR_SET_TEXT_AN, utf8 ? &rec : nullptr);
}

IStr* MakeStr(const wchar_t* text, unsigned int n)
{
    MSGS_StrTextWN rec { text, n };
    return MakeStrWith(STR_SET_TEXT_WN, text ? &rec : nullptr);
}

IStr* MakeSubStr(const wchar_t* text, unsigned int i, unsigned int n)
{
    // A start beyond the text gives an empty string rather than a read past its end.
    if (!text || i >= WideText::Length(text))
        return MakeStr();
    return MakeStr(text + i, n);
}

IStr* MakeSubStr(IStr* s, unsigned int i, unsigned int n)
{
    if (!s)
        return MakeStr();
    auto* text = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    auto length = static_cast<unsigned int>(s->Msg(STR_GET_COUNT, nullptr));
    if (!text || i >= length)
        return MakeStr();
    return MakeStr(text + i, std::min(n, length - i));
}

IStr* MakeStr(IStr* s)
{
    if (!s)
        return MakeStr();
    if (!s->Msg(STR_GET_TEXT_W, nullptr))
        return nullptr;
    return MakeStrWith(STR_SET_TEXT, s);
}

IStr* MakeStr(unsigned int capacity)
{
    return MakeStrWith(STR_CHECK_SIZE, MsgParam(capacity));
}

IStr* MakeStr(IArray* stream)
{
    return MakeStrWith(OBJ_DESERIALIZE, stream);
}

IStr* MakeStr16(const unsigned short* units, unsigned int n)
{
    if (!units)
        return MakeStr();
    if (n == 0)
        return MakeStrWith(STR_LOAD_TEXT, const_cast<unsigned short*>(units));
    // n units, 0 units included: decode aside, then append exactly the characters they gave.
    Ref<IStr> s(MakeStr());
    std::unique_ptr<wchar_t, SysMemDeleter> chars(
        static_cast<wchar_t*>(SysMemAlloc(size_t(n) * sizeof(wchar_t))));
    if (!s || !chars)
        return nullptr;
    MSGS_StrTextWN rec { chars.get(),
        static_cast<uint32_t>(WideText::Utf16Decode(units, n, chars.get())) };
    s->Msg(STR_APPEND_WN, &rec);
    return s.leak();
}

IStr* MakeStrBase64(const unsigned char* bytes, unsigned int n)
{
    Ref<IArray> text(MakeArrayToBase64(bytes, n));
    if (!text)
        return nullptr;
    auto* data = reinterpret_cast<const char*>(text->Msg(ARY_DATA_PTR, nullptr));
    auto count = static_cast<unsigned int>(text->Msg(ARY_COUNT, nullptr));
    return data ? MakeStr(data, count) : MakeStr();
}

IStr* MakeStrFile(const wchar_t* name)
{
    return reinterpret_cast<IStr*>(
        GPSend(GP_SERVICES, SVC_LOAD_TEXT_FILE, const_cast<wchar_t*>(name)));
}
