// The array factories that build an array from nothing, from a block or from text.

#include "fwkc/object/CArray.h"

#include "fwkc/sdk/IStr.h"

#include <cstring>
#include <cwchar>

IArray* MakeArray(unsigned int recsize, unsigned int grow, unsigned int align)
{
    return CArray::Create(recsize, grow, align);
}

IArray* MakeArray(unsigned int grow)
{
    return CArray::Create(1, grow, 1);
}

IArray* MakeObjArray(unsigned int grow, bool owns)
{
    CArray* a = CArray::Create(sizeof(IMObject*), grow, sizeof(IMObject*));
    if (a)
        a->SetOwns(owns);
    return a;
}

IArray* MakeArray(unsigned char* block, unsigned int n)
{
    return CArray::Adopt(block, n);
}

IArray* MakeArrayCopy(const unsigned char* bytes, unsigned int n)
{
    if (!bytes && n)
        return nullptr;
    CArray* a = CArray::Create(1, 128, 4);
    if (!a)
        return nullptr;
    if (!a->CheckSize(n)) {
        a->Release();
        return nullptr;
    }
    // The bytes lie one after the other at the start of the storage although the stride is 4;
    // the rest of the records' span is zeroed rather than left as the allocator gave it.
    std::memset(a->Data(), 0, static_cast<size_t>(n) * 4);
    if (n)
        std::memcpy(a->Data(), bytes, n);
    a->SetCount(n);
    return a;
}

// An array of the characters as unsigned 16-bit units; the grow step is the text's length.
static IArray* MakeUnits16(const wchar_t* text, uint64_t length)
{
    if (length > UINT32_MAX)
        return nullptr;
    auto n = static_cast<uint32_t>(length);
    CArray* a = CArray::Create(2, n, 2);
    if (!a)
        return nullptr;
    if (!a->CheckSize(n)) {
        a->Release();
        return nullptr;
    }
    for (uint32_t i = 0; i < n; ++i) {
        auto unit = static_cast<uint16_t>(text[i]);
        std::memcpy(a->Data() + 2 * static_cast<size_t>(i), &unit, 2);
    }
    a->SetCount(n);
    return a;
}

IArray* MakeArray(IStr* s)
{
    const wchar_t* text
        = s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    uint64_t length = text ? static_cast<uint32_t>(s->Msg(STR_GET_COUNT, nullptr)) : 0;
    return MakeUnits16(text, length);
}

IArray* MakeArray(const wchar_t* s)
{
    return MakeUnits16(s, s ? std::wcslen(s) : 0);
}
