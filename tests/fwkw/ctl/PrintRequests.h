#pragma once
// A print manager for the tests of the edits' Command+P: it keeps what each PR_STR_PRINT
// carries, since the text is lent only for the call.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IPrintMgr.h"

#include <cstdint>
#include <string>
#include <vector>

class PrintRequests : public IMObject {
public:
    struct Request {
        std::wstring text, face;
        uint32_t linesPerPage;
    };
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == PR_STR_PRINT && param) {
            auto* rec = static_cast<const MSGS_PrStrPrint*>(param);
            const auto* text = reinterpret_cast<const wchar_t*>(rec->text->Msg(STR_GET_TEXT_W, nullptr));
            const auto count = static_cast<size_t>(rec->text->Msg(STR_GET_COUNT, nullptr));
            requests.push_back({ std::wstring(text, count), rec->face ? rec->face : L"(default)", rec->linesPerPage });
        }
        return 0;
    }
    std::vector<Request> requests;
};
