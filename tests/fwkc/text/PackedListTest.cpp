/*
 * These tests check operations on lists packed into one wide-character buffer: strings laid end to
 * end, each with its terminator, and one more zero closing the list. Find and Contains answer with
 * positions counted from 1, leaving 0 for no match, while GetStr counts from 0. The capacity test
 * carries one buffer through a chain of calls, so each expectation there depends on the calls
 * before it.
 */
#include "fwkc/text/PackedList.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A list buffer of a given size, filled with 0x7F marks beyond the list so that writes past
// the list show.
std::vector<wchar_t> Buffer(const wchar_t* list, size_t length, size_t capacity)
{
    std::vector<wchar_t> buffer(capacity, 0x7F);
    std::copy(list, list + length, buffer.begin());
    return buffer;
}

// The strings take 6 + 5 + 6 + 6 = 23 characters with their terminators; the literal's implicit
// terminator is the 24th and closes the list.
const wchar_t kABC[] = L"alpha\0Beta\0gamma\0delta\0"; // 4 strings, 24 characters

TEST(PackedList, ReadsCountsAndLengths)
{
    EXPECT_EQ(PackedList::Count(L""), 0u);
    // An empty list still occupies its closing zero, so its length is 1 while its count is 0.
    EXPECT_EQ(PackedList::Length(L""), 1u);
    EXPECT_EQ(PackedList::Count(nullptr), 0u);
    EXPECT_EQ(PackedList::Count(kABC), 4u);
    EXPECT_EQ(PackedList::Length(kABC), 24u);
    EXPECT_EQ(std::wstring(PackedList::GetStr(kABC, 2)), L"gamma");
    EXPECT_EQ(PackedList::GetStr(kABC, 4), nullptr);
    EXPECT_EQ(PackedList::GetStr(L"", 0), nullptr);
    EXPECT_EQ(std::wstring(PackedList::Next(kABC)), L"Beta");
    EXPECT_EQ(*PackedList::Next(PackedList::GetStr(kABC, 3)), 0); // the end
    EXPECT_EQ(PackedList::Next(L""), nullptr);
    EXPECT_EQ(PackedList::Find(kABC, L"BETA"), 2u);
    // Find folds case but compares whole strings, so a prefix of "Beta" does not count.
    EXPECT_EQ(PackedList::Find(kABC, L"bet"), 0u);
    EXPECT_EQ(PackedList::Find(L"", L"a"), 0u);
}

TEST(PackedList, AppendsAndConcatenatesWithinTheCapacity)
{
    // The two appends fill the buffer exactly: "a" with its zero, "bb" with its zero, then the
    // closing zero make 2 + 3 + 1 = 6.
    std::vector<wchar_t> list = Buffer(L"", 1, 6);
    EXPECT_EQ(PackedList::Append(list.data(), list.size(), L"a"), 1u);
    EXPECT_EQ(PackedList::Append(list.data(), list.size(), L"bb"), 2u);
    EXPECT_EQ(list, (std::vector<wchar_t> { L'a', 0, L'b', L'b', 0, 0 }));
    EXPECT_EQ(PackedList::Length(list.data()), 6u);
    EXPECT_EQ(PackedList::Append(list.data(), list.size(), L"c"), 0u); // needs 8
    EXPECT_EQ(PackedList::Concat(list.data(), list.size(), L"c"), 0u); // needs 7
    list = Buffer(list.data(), 6, 7);
    // A successful Concat here returns the earlier count plus one (3, and 1 for the empty list
    // below), although joining to "bb" leaves the count at 2.
    EXPECT_EQ(PackedList::Concat(list.data(), list.size(), L"c"), 3u);
    EXPECT_EQ(std::wstring(PackedList::GetStr(list.data(), 1)), L"bbc");
    EXPECT_EQ(PackedList::Count(list.data()), 2u);

    std::vector<wchar_t> empty = Buffer(L"", 1, 4);
    EXPECT_EQ(PackedList::Concat(empty.data(), empty.size(), L"xy"), 1u);
    EXPECT_EQ(std::wstring(PackedList::GetStr(empty.data(), 0)), L"xy");

    std::vector<wchar_t> copy(24, 0x7F);
    // One character short, the copy is refused as a whole: the first mark is still in place.
    EXPECT_FALSE(PackedList::Copy(copy.data(), 23, kABC));
    EXPECT_EQ(copy[0], 0x7F);
    EXPECT_TRUE(PackedList::Copy(copy.data(), 24, kABC));
    EXPECT_EQ(std::wstring(copy.data(), 24), std::wstring(kABC, 24));
}

TEST(PackedList, ContainsMatchesInsideStringsWithWildcards)
{
    struct Case {
        const wchar_t* needle;
        bool evenOnly;
        uint32_t position;
    } cases[] = {
        { L"ET", false, 2 }, // folded: Beta
        { L"a", false, 1 },
        { L"a", true, 2 }, // odd positions skipped
        { L"mm", true, 0 }, // gamma is at position 3
        { L"l?h", false, 1 }, // alpha
        { L"g*a", false, 3 },
        { L"d*t*a", false, 4 },
        { L"", false, 1 },
        { L"xyz", false, 0 },
        { L"*", true, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackedList::Contains(kABC, c.needle, c.evenOnly), c.position)
            << std::string(c.needle, c.needle + std::wcslen(c.needle));
    EXPECT_EQ(PackedList::Contains(kABC, nullptr, false), 0u);
}

TEST(PackedList, FindsTheStringOfAnIndexedKey)
{
    // A key's index in the table picks the string, and -1 ends the table, so 3 at index 1 gives
    // "Beta". With a null table the key itself is the index.
    const int32_t table[] = { 7, 3, 9, -1 };
    EXPECT_EQ(std::wstring(PackedList::FindIndexed(3, table, kABC)), L"Beta");
    EXPECT_EQ(PackedList::FindIndexed(4, table, kABC), nullptr);
    EXPECT_EQ(PackedList::FindIndexed(-1, table, kABC), nullptr);
    EXPECT_EQ(std::wstring(PackedList::FindIndexed(3, nullptr, kABC)), L"delta");
    EXPECT_EQ(PackedList::FindIndexed(4, nullptr, kABC), nullptr);
    EXPECT_EQ(PackedList::FindIndexed(-2, nullptr, kABC), nullptr);
    const int32_t longer[] = { 0, 1, 2, 3, 4, 5, -1 };
    EXPECT_EQ(PackedList::FindIndexed(5, longer, kABC), nullptr); // the list is shorter
}

} // namespace
