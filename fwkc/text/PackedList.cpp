/*
 * Walks and edits packed lists in the caller's buffers. The readers step from string to string by
 * length plus terminator until they meet an empty string, which is the end. The writers measure
 * the list the same way on every call, check the room, then overwrite the old end and write a new
 * one.
 */
#include "fwkc/text/PackedList.h"

#include "fwkc/text/WideText.h"

#include <cstring>
#include <string>

namespace PackedList {
namespace {

// Offset of the list's final 0.
size_t EndOffset(const wchar_t* list)
{
    // Needs a non-null list: for null, Length gives 0 and the subtraction would wrap.
    return Length(list) - 1;
}

} // namespace

size_t Length(const wchar_t* list)
{
    if (!list)
        return 0;
    const wchar_t* p = list;
    while (*p)
        p += WideText::Length(p) + 1;
    // For "ab", "c" the walk stops at offset 5, so the length is 6.
    return static_cast<size_t>(p - list) + 1;
}

uint32_t Count(const wchar_t* list)
{
    uint32_t n = 0;
    if (list)
        for (const wchar_t* p = list; *p; p += WideText::Length(p) + 1)
            ++n;
    return n;
}

const wchar_t* GetStr(const wchar_t* list, uint32_t position)
{
    if (!list)
        return nullptr;
    const wchar_t* p = list;
    for (uint32_t i = 0; *p; p += WideText::Length(p) + 1, ++i)
        if (i == position)
            return p;
    return nullptr;
}

const wchar_t* Next(const wchar_t* str)
{
    if (!str || *str == 0)
        return nullptr;
    return str + WideText::Length(str) + 1;
}

uint32_t Find(const wchar_t* list, const wchar_t* str)
{
    return WideText::ListFind(list, str);
}

uint32_t Contains(const wchar_t* list, const wchar_t* str, bool evenOnly)
{
    if (!list || !str)
        return 0;
    const WideText::ContainsSearch search(str);
    // The loop header advances the position, so strings skipped by evenOnly are still counted.
    uint32_t position = 1;
    for (const wchar_t* p = list; *p; p += WideText::Length(p) + 1, ++position) {
        if (evenOnly && position % 2 != 0)
            continue;
        if (search.In(p))
            return position;
    }
    return 0;
}

const wchar_t* FindIndexed(int32_t key, const int32_t* table, const wchar_t* list)
{
    // A negative key must stop here, as the cast would turn it into a huge position.
    if (!table)
        return key < 0 ? nullptr : GetStr(list, static_cast<uint32_t>(key));
    for (uint32_t i = 0; table[i] >= 0; ++i)
        if (table[i] == key)
            return GetStr(list, i);
    return nullptr;
}

bool Copy(wchar_t* dest, size_t capacity, const wchar_t* source)
{
    size_t n = Length(source);
    if (!dest || n == 0 || n > capacity)
        return false;
    std::memmove(dest, source, n * sizeof(wchar_t));
    return true;
}

uint32_t Append(wchar_t* list, size_t capacity, const wchar_t* str)
{
    if (!list || !str)
        return 0;
    // Count, end and length are all taken before the first write, which destroys the old end.
    uint32_t count = Count(list);
    size_t end = EndOffset(list);
    size_t n = WideText::Length(str);
    // Two more characters are needed: the string's terminator and the new end.
    if (end + n + 2 > capacity)
        return 0;
    std::memmove(list + end, str, n * sizeof(wchar_t));
    list[end + n] = 0;
    list[end + n + 1] = 0;
    return count + 1;
}

uint32_t Concat(wchar_t* list, size_t capacity, const wchar_t* str)
{
    if (!list || !str)
        return 0;
    // An empty list has no last terminator, so the offset below would wrap.
    if (*list == 0)
        return Append(list, capacity, str);
    uint32_t count = Count(list);
    // Writing over that terminator joins the texts: "ab", "c" with "d" becomes "ab", "cd".
    size_t at = EndOffset(list) - 1; // the last string's terminator
    size_t n = WideText::Length(str);
    if (at + n + 2 > capacity)
        return 0;
    std::memmove(list + at, str, n * sizeof(wchar_t));
    list[at + n] = 0;
    list[at + n + 1] = 0;
    return count + 1;
}

} // namespace PackedList
