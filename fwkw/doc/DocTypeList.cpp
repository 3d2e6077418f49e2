/*
 * Builds a file dialog's type list in one pass over sorted copies of the registered types. Types
 * that do not suit the dialog kind are dropped, the rest are sorted so that equal categories and
 * subcategories become neighbours, and the ends of each run are flagged. The final loop turns
 * those flags into "All" entries and level digits. Sorting must come before marking, and marking
 * before the loop.
 */
#include "fwkw/doc/DocTypeList.h"

#include <algorithm>

namespace {

// Only a to z change, so b (98) becomes B (66) while accented letters keep their own values.
wchar_t Fold(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c;
}

bool Eligible(const FTMREGDATA& t, FDLGTYPE kind, const IMObject* saveAsMgr)
{
    switch (kind) {
    case FDLG_CREATE:
        return (t.flags & FTM_CREATE) && !(t.flags & FTM_NO_CREATE);
    case FDLG_OPEN:
    case FDLG_SWITCH:
        return !(t.flags & FTM_NO_OPEN);
    case FDLG_SAVE_AS:
        return !(t.flags & FTM_NO_SAVE_AS) && t.typeMgr == saveAsMgr;
    default:
        return true;
    }
}

// Two missing keys do not match here, although CompareFolded calls them equal; otherwise all types
// without a category would form a group.
bool SameGroupKey(const wchar_t* a, const wchar_t* b)
{
    return a && b && CompareFolded(a, b) == 0;
}

enum : uint32_t { FIRST_CAT = 1, FIRST_SUB = 2, LAST_CAT = 4, LAST_SUB = 8 };

// Marks runs [i, j) of sorted types with equal keys of two or more members.
template <class SameFn>
void MarkGroups(std::vector<FTMREGDATA>& sorted, SameFn same, uint32_t first, uint32_t last)
{
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i + 1;
        while (j < sorted.size() && same(sorted[i], sorted[j]))
            ++j;
        // A run of one gets no marks. For categories Pictures, Pictures, Text the first mark goes
        // to index 0, the last mark to index 1, and Text stays plain.
        if (j - i >= 2) {
            sorted[i].groupFlags |= first;
            sorted[j - 1].groupFlags |= last;
        }
        i = j;
    }
}

std::wstring Text(const wchar_t* s)
{
    return s ? std::wstring(s) : std::wstring();
}

std::wstring Pattern(const FTMREGDATA& t)
{
    // A missing extension leaves a bare "*".
    return L"*" + Text(t.extension);
}

// The patterns of the group that starts at i, joined by ";".
template <class SameFn>
std::wstring GroupPatterns(const std::vector<FTMREGDATA>& sorted, size_t i, SameFn same)
{
    // Stops at the first type that differs, so it relies on the sort having put the members side
    // by side.
    std::wstring out = Pattern(sorted[i]);
    for (size_t j = i + 1; j < sorted.size() && same(sorted[i], sorted[j]); ++j)
        out += L";" + Pattern(sorted[j]);
    return out;
}

} // namespace

int CompareFolded(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return a ? 1 : b ? -1 : 0;
    for (;; ++a, ++b) {
        wchar_t x = Fold(*a), y = Fold(*b);
        // A text that ends first meets a letter with its zero and sorts first: "Doc" against
        // "Docs" gives -1. This also keeps the loop from reading past the shorter text.
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
}

std::vector<DocTypeEntry> BuildDocTypeList(const std::vector<FTMREGDATA>& types, FDLGTYPE kind,
    const IMObject* saveAsMgr, const wchar_t* allFiles)
{
    std::vector<DocTypeEntry> list;
    if (kind != FDLG_SAVE_AS)
        list.push_back({ Text(allFiles), L"*.*" });

    std::vector<FTMREGDATA> sorted;
    for (const FTMREGDATA& t : types) {
        if (Eligible(t, kind, saveAsMgr)) {
            sorted.push_back(t);
            // MarkGroups only adds bits, so marks carried in from the source must go first.
            sorted.back().groupFlags = 0;
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const FTMREGDATA& a, const FTMREGDATA& b) {
        if (int c = CompareFolded(a.category, b.category))
            return c < 0;
        if (int c = CompareFolded(a.subcategory, b.subcategory))
            return c < 0;
        return CompareFolded(a.description, b.description) < 0;
    });

    auto sameCat = [](const FTMREGDATA& a, const FTMREGDATA& b) { return SameGroupKey(a.category, b.category); };
    // A subcategory groups types of one category only.
    auto sameSub = [&](const FTMREGDATA& a, const FTMREGDATA& b) {
        // The category test accepts two missing categories as equal; the subcategory must be
        // present in both.
        return CompareFolded(a.category, b.category) == 0 && SameGroupKey(a.subcategory, b.subcategory);
    };
    MarkGroups(sorted, sameCat, FIRST_CAT, LAST_CAT);
    MarkGroups(sorted, sameSub, FIRST_SUB, LAST_SUB);

    // The digit is the level of the next plain entry. Take Pictures with A, which has no
    // subcategory, and B and C in Raster: the levels run 0 for All Pictures, 1 for A, 1 for All
    // Raster Pictures, then 2 for B and C.
    wchar_t digit = L'0';
    for (size_t i = 0; i < sorted.size(); ++i) {
        const FTMREGDATA& t = sorted[i];
        if (kind != FDLG_CREATE) {
            if (t.groupFlags & FIRST_CAT) {
                list.push_back({ L"0+All " + Text(t.category), GroupPatterns(sorted, i, sameCat) });
                digit = L'1';
            }
            if (t.groupFlags & FIRST_SUB) {
                list.push_back({ L"1+All " + Text(t.subcategory) + L" " + Text(t.category),
                    GroupPatterns(sorted, i, sameSub) });
                digit = L'2';
            }
        }
        list.push_back({ std::wstring(1, digit) + L"+" + Text(t.description), Pattern(t) });
        // The subcategory is closed before the category, so a type that ends both leaves the digit
        // at 0.
        if (t.groupFlags & LAST_SUB)
            digit = L'1';
        if (t.groupFlags & LAST_CAT)
            digit = L'0';
    }
    return list;
}

int32_t DocTypeFilterIndex(const std::vector<DocTypeEntry>& list, const wchar_t* fileType)
{
    if (!fileType || !*fileType)
        return 0;
    std::wstring needle(fileType);
    for (wchar_t& c : needle)
        c = Fold(c);
    for (size_t i = 0; i < list.size(); ++i) {
        std::wstring hay = list[i].pattern;
        for (wchar_t& c : hay)
            c = Fold(c);
        // The first hit wins, so a group entry comes before its members: ".bmp" in "*.*",
        // "*.bmp;*.png", "*.bmp" gives 1.
        if (hay.find(needle) != std::wstring::npos)
            return static_cast<int32_t>(i);
    }
    return 0;
}
