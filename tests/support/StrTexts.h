#pragma once
// Reading strings back in tests: the text of one string object and the texts of an array of
// them.

#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IStr.h"

#include <string>
#include <vector>

// The text as the string's length counts it; empty for no string.
inline std::wstring StrText(IStr* s)
{
    if (!s)
        return std::wstring();
    auto* t = reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
    return std::wstring(t, static_cast<size_t>(s->Msg(STR_GET_COUNT, nullptr)));
}

// The texts of an array of IStr, "<null>" for an empty slot.
inline std::vector<std::wstring> StrTexts(IArray* array)
{
    std::vector<std::wstring> texts;
    auto n = static_cast<uint32_t>(array->Msg(ARY_COUNT, nullptr));
    for (uint32_t i = 0; i < n; ++i) {
        IMObject* obj = nullptr;
        MSGS_AryGetObj get { i, &obj };
        array->Msg(ARY_GET_OBJ, &get);
        texts.push_back(obj ? StrText(static_cast<IStr*>(obj)) : L"<null>");
    }
    return texts;
}
