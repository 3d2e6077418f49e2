// Unicode conversions: UTF-32 to and from UTF-8 for strings, byte arrays and raw buffers, plain
// 8-bit widening and narrowing, and comparisons and wildcards of 8-bit and UTF-8 text. Decoding
// replaces every ill-formed part with U+FFFD and goes on (WideText::Utf8DecodeReplacing); a 0
// byte ends the text, since a wide text cannot hold one.

#include "fwkc/system/CServices.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/text/WideText.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Characters before the 0 of text, looking at no more than count of them (0: no limit).
template <class Char> size_t BoundedLength(const Char* text, uint32_t count)
{
    size_t n = 0;
    if (text)
        while ((count == 0 || n < count) && text[n])
            ++n;
    return n;
}

// A new string with the decoded text of n UTF-8 bytes, or null when memory runs out.
IStr* StrFromUtf8(const char* bytes, size_t n)
{
    std::unique_ptr<wchar_t[]> chars(new (std::nothrow) wchar_t[n ? n : 1]);
    if (!chars)
        return nullptr;
    size_t decoded = bytes ? WideText::Utf8DecodeReplacing(bytes, n, chars.get(), n) : 0;
    return MakeStr(chars.get(), static_cast<unsigned int>(decoded));
}

} // namespace

MRESULT CServices::OnToUnicode(void* param)
{
    auto* rec = static_cast<MSGS_SvcToUnicode*>(param);
    if (!rec || !rec->output)
        return 0;
    size_t n = BoundedLength(rec->input, rec->count);
    for (size_t i = 0; i < n; ++i)
        rec->output[i] = static_cast<unsigned char>(rec->input[i]);
    rec->output[n] = 0;
    return static_cast<MRESULT>(n);
}

MRESULT CServices::OnFromUnicode(void* param)
{
    auto* rec = static_cast<MSGS_SvcFromUnicode*>(param);
    if (!rec || !rec->output)
        return 0;
    size_t n = BoundedLength(rec->input, rec->count);
    return static_cast<MRESULT>(WideText::Narrow(rec->input ? rec->input : L"", n, rec->output));
}

MRESULT CServices::OnCmpUtf8(void* param)
{
    return OnStCmp(param); // UTF-8 bytes compare by value, a to z folded
}

MRESULT CServices::OnCmpUtf8CS(void* param)
{
    return OnStCmpCS(param);
}

MRESULT CServices::OnMatchUtf8(void* param)
{
    auto* rec = static_cast<MSGS_SvcMatchUtf8*>(param);
    if (!rec || !rec->pattern || !rec->text)
        return 0;
    size_t n = std::strlen(rec->text);
    std::wstring text(n, L'\0');
    text.resize(WideText::Utf8DecodeReplacing(rec->text, n, text.data(), n));
    return WideText::Match(rec->pattern, text.c_str()) ? 1 : 0;
}

MRESULT CServices::OnStrToUtf8(void* param)
{
    auto* str = static_cast<IMObject*>(param);
    if (!str)
        return 0;
    auto* text = reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr));
    size_t n = static_cast<size_t>(str->Msg(STR_GET_COUNT, nullptr));
    size_t bytes = WideText::Utf8Size(text, n) + 1; // the 0 byte included
    if (!text || bytes > UINT32_MAX)
        return 0;
    Ref<IArray> utf8(MakeArray(1, 1024, 1));
    if (!utf8 || !utf8->Msg(ARY_SET_COUNT, MsgParam(bytes)))
        return 0;
    auto* data = reinterpret_cast<char*>(utf8->Msg(ARY_DATA_PTR, nullptr));
    WideText::Utf8Encode(text, n, data, bytes);
    utf8->Msg(ARY_EXACT_FIT, nullptr);
    return reinterpret_cast<MRESULT>(utf8.leak());
}

MRESULT CServices::OnUtf8ToStr(void* param)
{
    auto* bytes = static_cast<IMObject*>(param);
    if (!bytes)
        return 0;
    auto* data = reinterpret_cast<const char*>(bytes->Msg(ARY_DATA_PTR, nullptr));
    auto n = static_cast<size_t>(bytes->Msg(ARY_COUNT, nullptr));
    return reinterpret_cast<MRESULT>(StrFromUtf8(data, data ? n : 0));
}

MRESULT CServices::OnUtf8ToStrN(void* param)
{
    auto* rec = static_cast<MSGS_SvcUtf8N*>(param);
    if (!rec)
        return 0;
    return reinterpret_cast<MRESULT>(StrFromUtf8(rec->bytes, rec->bytes ? rec->byteCount : 0));
}

MRESULT CServices::OnWToUtf8(void* param)
{
    auto* rec = static_cast<MSGS_SvcWToUtf8*>(param);
    if (!rec || !rec->buffer || rec->byteSize == 0)
        return 0;
    const wchar_t* text = rec->text ? rec->text : L"";
    return static_cast<MRESULT>(
        WideText::Utf8Encode(text, WideText::Length(text), rec->buffer, rec->byteSize));
}

MRESULT CServices::OnUtf8ToW(void* param)
{
    auto* rec = static_cast<MSGS_SvcUtf8ToW*>(param);
    if (!rec || !rec->output || rec->capacity == 0)
        return 0;
    size_t written = 0;
    if (rec->input) {
        size_t n = rec->byteCount ? rec->byteCount : std::strlen(rec->input);
        written = WideText::Utf8DecodeReplacing(rec->input, n, rec->output, rec->capacity - 1);
    }
    rec->output[written] = 0;
    return static_cast<MRESULT>(written);
}
