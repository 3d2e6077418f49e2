#pragma once
// The document type list text of docprobe: one type a line,
//
//   .ext|category|subcategory|description|flags
//
// an empty category or subcategory standing for none, flags a decimal number (FTM_* of
// IDocMgr.h). Empty lines and lines starting with # are skipped. A bad line is reported and
// skipped; the text is UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DocTypeLine {
    std::wstring extension, category, subcategory, description;
    uint32_t flags = 0;
};

struct DocTypeText {
    std::vector<DocTypeLine> types;
    std::vector<std::string> errors;  // "line N: what"
};

// At most this many types and characters a field are read; more is an error.
constexpr size_t DOC_TYPE_TEXT_MAX_TYPES = 1024;
constexpr size_t DOC_TYPE_TEXT_MAX_FIELD = 259;

DocTypeText ParseDocTypeText(std::string_view utf8);
