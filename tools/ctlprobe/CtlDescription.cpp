#include "tools/ctlprobe/CtlDescription.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IMLText.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IMenuBar.h"
#include "fwkw/sdk/IProgBar.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IWindow.h"

#include <map>
#include <sstream>
#include <vector>

namespace {

using Factory = IMObject* (*)(wchar_t**, IControl**);

template <class T, T* (*F)(wchar_t**, IControl**)> IMObject* Adapt(wchar_t** cursor, IControl** parent)
{
    return reinterpret_cast<IMObject*>(F(cursor, parent));
}

const std::map<std::wstring, Factory>& Factories()
{
    static const std::map<std::wstring, Factory> table {
        { L"WINDOW", Adapt<IWindow, MakeWindow> },
        { L"CONTAINER", Adapt<IControl, MakeContainer> },
        { L"CONTAINEREX", Adapt<IControl, MakeContainerEx> },
        { L"LABEL", Adapt<IControl, MakeLabelCtl> },
        { L"LABEL2", Adapt<IControl, MakeLabelCtl2> },
        { L"GROUPBOX", Adapt<IControl, MakeGroupBox> },
        { L"BUTTON", Adapt<IControl, MakeButtonCtl> },
        { L"CHECKBOX", Adapt<IControl, MakeCheckBox> },
        { L"PUSHBUTTON", Adapt<IControl, MakePushButton> },
        { L"RADIOBTN", Adapt<IControl, MakeRadioButton> },
        { L"PROGBAR", Adapt<IControl, MakeProgBar> },
        { L"SCROLLBAR", Adapt<IControl, MakeScrollBar> },
        { L"EDIT", Adapt<IControl, MakeEditCtl> },
        { L"MLEDIT", Adapt<IControl, MakeMLEdit> },
        { L"MLTEXT", Adapt<IControl, MakeMLText> },
        { L"MENUBAR", Adapt<IControl, MakeMenuBar> },
    };
    return table;
}

std::string Narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s)
        out.push_back(c < 128 ? char(c) : '?');
    return out;
}

} // namespace

IMObject* CtlDescription::Build(const std::wstring& text, IMObject* parent)
{
    error.clear();
    std::vector<IMObject*> parents { parent };
    IMObject* last = parent;
    IMObject* first = nullptr;
    std::wistringstream in(text);
    std::wstring line;
    int number = 0;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what + ": " + Narrow(line);
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty() || line.rfind(L"//", 0) == 0)
            continue;
        if (line[0] == L'{') {
            parents.push_back(last);
            continue;
        }
        if (line[0] == L'}') {
            if (parents.size() < 2)
                return fail("a closing brace without its opening one");
            parents.pop_back();
            continue;
        }
        const size_t end = line.find_first_of(L", \t(");
        std::wstring keyword = line.substr(0, end);
        for (wchar_t& c : keyword)
            c = std::towupper(c);
        if (keyword == L"END")
            return first;
        auto it = Factories().find(keyword);
        if (it == Factories().end())
            return fail("unknown keyword");
        std::wstring rest = end == std::wstring::npos ? L"" : line.substr(end + 1);
        wchar_t* cursor = rest.data();
        auto* current = reinterpret_cast<IControl*>(parents.back());
        IMObject* made = it->second(&cursor, &current);
        if (!made)
            return fail("a field does not scan");
        if (!first)
            first = made;
        last = made;
        if (this->made)
            this->made(made);
    }
    return fail("no END line");
}
