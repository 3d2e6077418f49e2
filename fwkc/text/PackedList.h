#pragma once
// Pure functions over packed string lists: wide strings, each ended by a 0 character, followed
// by one more 0 (an empty list is a single 0, and a string inside a list is never empty). The
// string list, the name list and the services toolbox share them. Readers take a null list as
// empty; writers are given the buffer's capacity in characters and never write past it.

#include <cstddef>
#include <cstdint>

namespace PackedList {

// Characters of the list, every terminator and the final end included (1 for an empty list).
size_t Length(const wchar_t* list);
// Number of strings.
uint32_t Count(const wchar_t* list);
// The string at a 0-based position, or null when the list has no string there.
const wchar_t* GetStr(const wchar_t* list, uint32_t position);
// The string after str (which may be the end of the list), or null when str is empty.
const wchar_t* Next(const wchar_t* str);
// The 1-based position of the first string equal to str with a to z folded; 0 when absent.
uint32_t Find(const wchar_t* list, const wchar_t* str);
// The 1-based position of the first string that contains str (str may hold the wildcards * and
// ?; a to z folded). With evenOnly, only the strings at positions 2, 4, ... are tested. 0: none.
uint32_t Contains(const wchar_t* list, const wchar_t* str, bool evenOnly);
// Without a table, the string at 0-based position key; with a table of numbers ended by a
// negative one, the string at the position where key stands in it. Null when there is none.
const wchar_t* FindIndexed(int32_t key, const int32_t* table, const wchar_t* list);

// Copies the whole list with its end into dest; false (dest untouched) when it does not fit.
bool Copy(wchar_t* dest, size_t capacity, const wchar_t* source);
// Writes str and a new end after the last string. Returns the number of strings before, plus 1;
// 0 (nothing written) when the list is null or the result does not fit.
uint32_t Append(wchar_t* list, size_t capacity, const wchar_t* str);
// Appends str to the text of the last string (on an empty list, str becomes the first string)
// and writes a new end. Returns the number of strings plus 1; 0 (nothing written) when the
// list is null or the result does not fit.
uint32_t Concat(wchar_t* list, size_t capacity, const wchar_t* str);

} // namespace PackedList
