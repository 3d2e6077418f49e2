/*
 * Tells whether a control description is a dialog and opens one, checking it for clashing ids
 * before handing back its window.
 */
#include "tools/ctlprobe/DialogCommands.h"

#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "tools/ctlprobe/CtlDescription.h"
#include "tools/ctlprobe/NotifyLog.h"

#include <cwctype>

bool IsDialogText(const std::wstring& text)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(L"\r\n", at);
        std::wstring line = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        at = end == std::wstring::npos ? text.size() : end + 1;
        // A CRLF pair leaves an empty line, skipped here.
        if (line.empty() || line.rfind(L"//", 0) == 0)
            continue;
        // Cuts at the first separator: "dialog(10" gives DIALOG, while a header with leading
        // blanks gives an empty keyword and false.
        std::wstring keyword = line.substr(0, line.find_first_of(L", \t("));
        for (wchar_t& c : keyword)
            c = wchar_t(std::towupper(wint_t(c)));
        return keyword == L"DIALOG" || keyword == L"DIALOG2";
    }
    return false;
}

IMObject* OpenDialog(std::wstring& text, NotifyLog& owner, std::string& idClash)
{
    IControl* dialog = MakeDlgCtl(&owner, text.data(), nullptr);
    if (!dialog)
        return nullptr;
    // Left unchanged when the dialog was not built.
    idClash = CtlDescription::DialogIdClash(reinterpret_cast<IMObject*>(dialog));
    return reinterpret_cast<IMObject*>(dialog->Msg(CTL_WINDOW, nullptr));
}
