#pragma once
// The type list of a file-name dialog: pairs of (entry text, pattern) built from the registered
// document types for one kind of dialog. Entry texts begin with a level digit and "+" or "-"
// ("0-All Files", "0+All Pictures", "1+Bitmap image"); types are sorted by category, then
// subcategory, then description (a-z folded, a missing field first, ties in registration
// order), and a category or subcategory of two or more types is led by an "All" entry that
// lists the patterns of its members.

#include "fwkw/sdk/IDocMgr.h"

#include <string>
#include <vector>

struct DocTypeEntry {
    std::wstring text;
    std::wstring pattern;
    bool operator==(const DocTypeEntry&) const = default;
};

// saveAsMgr: for FDLG_SAVE_AS only the types of that type manager are listed. allFiles: the
// first entry's text for every kind but save as.
std::vector<DocTypeEntry> BuildDocTypeList(const std::vector<FTMREGDATA>& types, FDLGTYPE kind,
    const IMObject* saveAsMgr, const wchar_t* allFiles);

// The index of the first entry whose pattern holds the file type (a-z folded), 0 when none.
int32_t DocTypeFilterIndex(const std::vector<DocTypeEntry>& list, const wchar_t* fileType);

// a-z folded comparison of two texts; a null text sorts before any text.
int CompareFolded(const wchar_t* a, const wchar_t* b);
