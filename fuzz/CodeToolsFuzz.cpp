// Scans the input (as wide text, see WideInput.h) as source text: its first line is a name (of a
// class, a section, a text to match), the rest the source. Lines, tokens and matches are walked to
// the end of the text; the interface, its inline functions, the file banner and the section are
// looked for; each line is parsed as a handler declaration and turned into a structure.

#include "fuzz/FuzzSupport.h"
#include "fuzz/WideInput.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ICodeTools.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

namespace {

// A source document over one string: finds texts in it and hands it out.
class Document : public IMObject {
public:
    explicit Document(IStr* text)
        : rec { 0, text }
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        auto* all = reinterpret_cast<const wchar_t*>(rec.text->Msg(STR_GET_TEXT_W, nullptr));
        if (msg == SRCDOC_FIND)
            return all && std::wcsstr(all, static_cast<const wchar_t*>(param));
        return msg == SRCDOC_GET_TEXT ? reinterpret_cast<MRESULT>(&rec) : 0;
    }
    SrcDocText rec;
};

class Caller : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void*) override { return found += msg == CT_INLINE_FOUND; }
    MRESULT found = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGlobals globals;
    {
        Ref<IServices> services(MakeServices());
        Ref<IMObject> ct(MakeCodeTools());
        std::wstring input = WideInput(data, size);
        size_t cut = input.find(L'\n');
        std::wstring name = input.substr(0, cut);
        std::wstring text = cut == input.npos ? L"" : input.substr(cut + 1);
        Ref<IStr> source(MakeStr(text.c_str())), out(MakeStr()), a(MakeStr()), b(MakeStr()),
            c(MakeStr()), d(MakeStr());
        uint32_t counter = 0;
        for (uint8_t skip : { 0, 1 }) {
            const wchar_t* pos = text.c_str();
            MSGS_CtScanLine line { &pos, out.get(), &counter, skip };
            for (size_t i = 0; i <= text.size() && ct->Msg(CT_SCAN_LINE, &line); ++i) { }
        }
        for (unsigned int msg : { CT_GET_TOKEN, CT_MATCH_TEXT, CT_MATCH_TOKEN, CT_SKIP_UNTIL }) {
            const wchar_t* pos = text.c_str();
            MSGS_CtGetToken token { &pos, out.get() };
            MSGS_CtMatch match { &pos, name.c_str() };
            void* param = msg == CT_GET_TOKEN ? static_cast<void*>(&token) : &match;
            for (size_t i = 0; i <= text.size() && *pos; ++i) {
                if (ct->Msg(msg, param) || !*pos)
                    continue;
                // A skip that failed searched the rest of the line: retrying it one character on
                // would only search the same line again (quadratic in the line's length).
                const wchar_t* next = msg == CT_SKIP_UNTIL ? std::wcschr(pos, L'\n') : nullptr;
                pos = next ? next + 1 : msg == CT_SKIP_UNTIL ? pos + std::wcslen(pos) : pos + 1;
            }
        }
        const wchar_t* pos = text.c_str();
        MSGS_CtFindSection section { &pos, name.c_str() };
        while (ct->Msg(CT_FIND_SECTION, &section)) { }
        MSGS_CtFileInfo info { source.get(), a.get(), b.get(), c.get() };
        ct->Msg(CT_FIND_FILE_INFO, &info);
        ct->Msg(CT_ASK_LIBRARY, source.get());
        Document doc(source.get());
        SrcDocText* found = nullptr;
        MSGS_CtFindInterface find { &doc, name.c_str(), &found };
        MRESULT at = ct->Msg(CT_FIND_INTERFACE, &find);
        Caller caller;
        MSGS_CtFindInlines inlines { &caller, source.get(), a.get(), b.get(), c.get(), d.get(),
            at == CT_NOT_FOUND ? 0u : static_cast<uint32_t>(at) };
        ct->Msg(CT_FIND_INLINES, &inlines);
        Ref<IArray> types(MakeObjArray(4, true)), names(MakeObjArray(4, true));
        for (size_t from = 0; from <= text.size();) {
            size_t end = std::min(text.find(L'\n', from), text.size());
            Ref<IStr> decl(MakeStr(text.substr(from, end - from).c_str()));
            MSGS_CtGetParms parms { decl.get(), types.get(), names.get() };
            ct->Msg(CT_GET_PARMS, &parms);
            ct->Msg(CT_FUNC_TO_STRUCT, decl.get());
            from = end + 1;
        }
    }
    return 0;
}
