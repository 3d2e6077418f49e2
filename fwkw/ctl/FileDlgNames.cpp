/*
 * Turns text typed in the file-name dialog into a full path. Typed picks a base (the shown folder,
 * an expanded name or none), joins the typed rest to it and hands the result to Folded, which
 * works on the characters alone and asks the disk nothing. Expanded is the one step that calls the
 * services toolbox.
 */
#include "fwkw/ctl/FileDlgNames.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/WideText.h"

#include <vector>

namespace FileDlgNames {

std::wstring Expanded(const std::wstring& name)
{
    wchar_t out[FWK_MAX_PATH] = {};
    if (name.size() >= FWK_MAX_PATH)
        return {};
    MSGS_SvcFullFileName rec { out, name.c_str() };
    return GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) ? std::wstring(out) : std::wstring();
}

std::wstring Folded(const std::wstring& path)
{
    const bool absolute = !path.empty() && path[0] == L'/';
    bool folder = !path.empty() && path.back() == L'/';
    std::vector<std::wstring> parts;
    size_t at = 0;
    while (at < path.size()) {
        size_t end = path.find(L'/', at);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring part = path.substr(at, end - at);
        // Only the last component decides: "/a/b/.." gives "/a/", but "/a/../b" gives "/b".
        folder = end == path.size() ? part == L"." || part == L".." : folder;
        if (part == L"..") {
            // A leading ".." of a relative path has nothing to fold with and stays; at the root of
            // an absolute path it is dropped.
            if (!parts.empty() && parts.back() != L"..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != L".") {
            parts.push_back(std::move(part));
        }
        at = end + 1;
    }
    std::wstring out = absolute ? L"/" : L"";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? L"/" : L"") + parts[i];
    if (folder && !parts.empty())
        out += L'/';
    return out;
}

std::wstring Typed(const std::wstring& folder, const std::wstring& typed)
{
    if (typed.empty())
        return {};
    std::wstring rest = typed;
    std::wstring base;
    // Erasing 11 of the 12 characters keeps the last '/', so rest is absolute and not empty below.
    if (rest.size() >= 12 && WideText::CompareN(rest.c_str(), L"//LOCALHOST/", 12) == 0)
        rest.erase(0, 11);
    if (rest[0] == L'%') {
        const size_t end = rest.find_first_of(L"/\\");
        base = Expanded(rest.substr(0, end));
        rest = end == std::wstring::npos ? std::wstring() : rest.substr(end);
    } else if (rest[0] == L'~') {
        base = Expanded(L"~");
        rest.erase(0, 1);
    } else if (rest[0] != L'/') {
        base = folder;
    }
    // Only the typed rest is converted; a '\' in base may belong to a name on the disk.
    for (wchar_t& c : rest) {
        if (c == L'\\')
            c = L'/';
    }
    if (!base.empty() && base.back() != L'/' && !rest.empty() && rest[0] != L'/')
        base += L'/';
    return Folded(base + rest);
}

} // namespace FileDlgNames
