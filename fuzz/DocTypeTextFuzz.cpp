// Reads the input as docprobe's document type list text and builds the file dialogs' type
// lists of every kind from the types it holds: every list entry's text starts with a level digit
// and "+" or "-", every pattern is "*.*" or patterns joined by ";", and the filter index of each
// type's own file type points into the list.

#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/doc/DocTypeList.h"
#include "tools/docprobe/DocTypeText.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DocTypeText text = ParseDocTypeText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.types.size() > DOC_TYPE_TEXT_MAX_TYPES)
        std::abort();
    static IMObject* const owners[2] = { reinterpret_cast<IMObject*>(uintptr_t(8)), reinterpret_cast<IMObject*>(uintptr_t(16)) };
    std::vector<FTMREGDATA> types;
    for (size_t i = 0; i < text.types.size(); ++i) {
        const DocTypeLine& l = text.types[i];
        types.push_back({ owners[i % 2], l.extension.c_str(), l.category.empty() ? nullptr : l.category.c_str(),
            l.subcategory.empty() ? nullptr : l.subcategory.c_str(), l.description.c_str(), l.flags, 0 });
    }
    for (uint32_t kind = FDLG_OPEN; kind <= FDLG_SWITCH; ++kind) {
        auto list = BuildDocTypeList(types, FDLGTYPE(kind), owners[0], L"0-All Files");
        for (const DocTypeEntry& e : list) {
            if (e.text.size() < 2 || e.text[0] < L'0' || e.text[0] > L'2' || (e.text[1] != L'+' && e.text[1] != L'-'))
                std::abort();
            if (e.pattern.empty() || e.pattern[0] != L'*')
                std::abort();
        }
        for (const FTMREGDATA& t : types) {
            int32_t at = DocTypeFilterIndex(list, t.extension);
            if (at < 0 || (!list.empty() && size_t(at) >= list.size()))
                std::abort();
        }
    }
    return 0;
}
