// The builder: dialog description text into a tree of controls. Each line is copied into a
// bounded buffer and handled on its own; the first character decides whether it opens or
// closes a level, is a comment, or is a keyword line for a factory. A build that fails leaves
// nothing behind.

#include "fwkw/win/CMakeMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWindow.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// One log line naming the failed line's number and why it failed.
void LogFailure(unsigned int line, const wchar_t* why)
{
    char number[32];
    std::snprintf(number, sizeof number, "%u: ", line);
    std::wstring text = L"***Dialog description failed at line ";
    for (const char* p = number; *p; ++p)
        text.push_back(static_cast<wchar_t>(*p));
    text += why;
    SysLogW(text.c_str(), L"");
}

bool IsEnd(const wchar_t* token)
{
    MSGS_SvcCmp cmp { token, L"END" };
    return GPSend(GP_SERVICES, SVC_CMP_UNICODE, &cmp) == 0;
}

} // namespace

MRESULT CMakeMgr::OnBuild(void* param)
{
    auto* rec = static_cast<const MSGS_MakeBuild*>(param);
    if (!rec || !rec->text || !*rec->text)
        return 0;
    auto* given = reinterpret_cast<IMObject*>(rec->parent);
    IMObject* parents[MAKE_MAX_PARENTS] = { given };
    uint32_t depth = 1;
    IMObject* last = given;
    IMObject* first = nullptr;
    // The controls made directly under the given parent: what a failed build takes back.
    std::vector<IMObject*> made;
    wchar_t line[MAKE_MAX_LINE + 1];
    wchar_t token[MAKE_MAX_TOKEN + 1];
    const wchar_t* next = rec->text;
    unsigned int number = 0;
    auto fail = [&](const wchar_t* why) {
        LogFailure(number, why);
        Discard(made);
        return MRESULT(0);
    };
    while (*next) {
        const wchar_t* start = next;
        auto length = static_cast<size_t>(GPSend(GP_SERVICES, SVC_NEXT_LINE_W, &next));
        ++number;
        if (next == start)
            return fail(L"the text cannot be split into lines");
        if (length > MAKE_MAX_LINE)
            return fail(L"line longer than 4095 characters");
        std::wmemcpy(line, start, length);
        line[length] = 0;
        if (length == 0 || (line[0] == L'/' && line[1] == L'/'))
            continue;
        if (line[0] == L'{') {
            if (depth == MAKE_MAX_PARENTS)
                return fail(L"more than 63 open levels");
            parents[depth++] = last;
            continue;
        }
        if (line[0] == L'}') {
            if (depth == 1)
                return fail(L"\"}\" without its \"{\"");
            --depth;
            continue;
        }
        const wchar_t* cursor = line;
        uint32_t delimiter = 0;
        MSGS_SvcScanText scan { &cursor, token, &delimiter, MAKE_MAX_TOKEN + 1 };
        if (!GPSend(GP_SERVICES, SVC_SCAN_TOKEN, &scan))
            return fail(L"no keyword, or one longer than 511 characters");
        if (IsEnd(token))
            return reinterpret_cast<MRESULT>(first);
        CtlTextFactory factory = Lookup(token);
        if (!factory)
            return fail(L"unknown keyword");
        auto* parent = reinterpret_cast<IControl*>(parents[depth - 1]);
        auto* control = reinterpret_cast<IMObject*>(factory(const_cast<wchar_t**>(&cursor), &parent));
        if (!control)
            return fail(L"a field does not scan");
        if (depth == 1)
            made.push_back(control);
        if (!first)
            first = control;
        last = control;
    }
    return fail(L"the text ends without an END line");
}

void CMakeMgr::Discard(const std::vector<IMObject*>& made)
{
    // Latest first, so that a later control never outlives one it may refer to.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        IMObject* obj = *it;
        const MRESULT type = obj->Msg(OBJ_TYPE_CODE, nullptr);
        if (type == WINDOW_TYPE_CODE) {
            obj->Msg(WIN_CLOSE, nullptr);
        } else if (type == CTLTYPE_DIALOG) {
            // The dialog is its window's child: closing the window releases both.
            auto* window = reinterpret_cast<IMObject*>(obj->Msg(CTL_WINDOW, nullptr));
            if (window && window != obj)
                window->Msg(WIN_CLOSE, nullptr);
            else
                obj->Release();
        } else {
            obj->Release();
        }
    }
}
