// File names: the expansion of named paths and one-character prefixes into full paths, path
// parts, simplification, pattern lists and relative names. Results are built in strings and
// copied into the caller's path buffer only when they fit, so no path is ever cut short or
// written past the buffer; the folders come from the system object (slot 1) and the document
// manager (slot 8).

#include "fwkc/system/CServices.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/text/WideText.h"

#include <algorithm>
#include <string_view>

namespace {

const wchar_t* Text(const void* param)
{
    return static_cast<const wchar_t*>(param);
}

wchar_t FoldNameChar(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? c - (L'a' - L'A') : c;
}

bool IsSlash(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// The value of a named path, the name itself when the system object does not know it, or null
// when there is no system object.
const wchar_t* NamedPath(const wchar_t* name)
{
    MSGS_SysNamedPath rec { name, nullptr };
    return reinterpret_cast<const wchar_t*>(GPSend(GP_SYSTEM, SYSTEM_GET_NAMED_PATH, &rec));
}

// Appends a folder and one '/'. An empty or unknown folder fails: a name under it must not
// become a name under the root of the file system.
bool AddFolder(std::wstring& work, const wchar_t* folder)
{
    if (!folder || !*folder)
        return false;
    work += folder;
    work += L'/';
    return true;
}

bool AddNamedFolder(std::wstring& work, const wchar_t* name)
{
    return AddFolder(work, NamedPath(name));
}

// The current document's folder and one '/' (none when it already ends with '/'); false when
// there is no document manager, no current document or no path.
bool AddDocumentFolder(std::wstring& work)
{
    Ref<IMObject> path(reinterpret_cast<IMObject*>(GPSend(GP_DOC_MGR, STR_CUR_DOC_PATH)));
    auto* text
        = path ? reinterpret_cast<const wchar_t*>(path->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    if (!text || !*text)
        return false;
    work += text;
    if (work.back() != L'/')
        work += L'/';
    return true;
}

// The named path that a one-character prefix stands for ('@' when no base folder is set), or
// null for any other character.
const wchar_t* PrefixFolder(wchar_t c)
{
    switch (c) {
    case L'#':
    case L'@':
        return L"%LogicalPgmPath";
    case L'|':
        return L"%InstalledAt";
    case L'~':
        return L"%Home";
    case L'!':
        return L"%UserAppData";
    default:
        return nullptr;
    }
}

// Copies text into a path buffer; text that does not fit leaves the buffer empty.
bool CopyPath(wchar_t* out, std::wstring_view text)
{
    if (text.size() >= FWK_MAX_PATH) {
        out[0] = 0;
        return false;
    }
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return true;
}

// Removes "./" components and folds "folder/../" back. A '.' or '..' at the very end stays, and a
// '.' that does not begin a component ("a./b", "a../b") is part of the name.
std::wstring Simplify(std::wstring_view in)
{
    std::wstring out;
    size_t i = 0;
    while (i < in.size()) {
        if (in.substr(i, 3) == L"../" && !out.empty() && out.back() == L'/') {
            i += 3;
            // Drop the last folder: back from the character before the final '/', the first
            // '/' or ':' becomes the new end.
            size_t cut = std::wstring::npos;
            for (size_t j = out.size() - 1; j-- > 0;) {
                if (out[j] == L'/' || out[j] == L':') {
                    cut = j;
                    break;
                }
            }
            if (cut == std::wstring::npos) {
                out = L"/";
            } else {
                out.resize(cut + 1);
                out[cut] = L'/';
            }
            continue;
        }
        wchar_t c = in[i++];
        bool startsComponent = out.empty() || out.back() == L'/';
        if (c == L'.' && startsComponent && i < in.size() && in[i] == L'/') {
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

bool CServices::ExpandName(const wchar_t* name, std::wstring& out) const
{
    out.clear();
    if (!name || !*name)
        return true;
    std::wstring_view rest(name);
    if (WideText::CompareN(name, L"//localhost/", 12) == 0)
        rest.remove_prefix(11); // the name goes on with its '/'

    std::wstring work;
    wchar_t c = rest[0];
    if (std::wstring_view(L"!#$%/@\\|~").find(c) != std::wstring_view::npos) {
        // A prefix or an absolute name: nothing in front.
    } else if (rest.size() > 1 && rest[1] == L':') {
        // A drive-style name stands as it is.
    } else if (auto* cur = reinterpret_cast<const wchar_t*>(GPSend(GP_SYSTEM, SYSTEM_CUR_DIR));
               cur && *cur) {
        work = cur;
        if (work.back() != L'/')
            work += L'/';
    }

    if (c == L'%') {
        std::wstring reference(rest.substr(0, rest.find_first_of(L"/\\")));
        const wchar_t* value = NamedPath(reference.c_str());
        if (value && !*value)
            return false; // a named folder that is not known on this machine
        work += value ? value : reference.c_str();
        rest.remove_prefix(reference.size());
    } else if (c == L'$') {
        // Without a current document the name stands as it is, '$' included.
        if (AddDocumentFolder(work))
            rest.remove_prefix(1);
    } else if (const wchar_t* named = PrefixFolder(c)) {
        bool added = c == L'@' && m_baseFolder[0] ? AddFolder(work, m_baseFolder)
                                                  : AddNamedFolder(work, named);
        if (!added)
            return false;
        rest.remove_prefix(1);
    }

    work += rest;
    std::replace(work.begin(), work.end(), L'\\', L'/');
    out = Simplify(work);
    return out.size() < FWK_MAX_PATH;
}

MRESULT CServices::OnFullFileName(void* param)
{
    auto* rec = static_cast<MSGS_SvcFullFileName*>(param);
    if (!rec || !rec->output)
        return 0;
    std::wstring full;
    if (!ExpandName(rec->input, full)) {
        rec->output[0] = 0;
        return 0;
    }
    CopyPath(rec->output, full);
    return reinterpret_cast<MRESULT>(rec->output);
}

MRESULT CServices::OnFileType(void* param)
{
    return reinterpret_cast<MRESULT>(WideText::FileTypeInPath(Text(param)));
}

MRESULT CServices::OnNameInPath(void* param)
{
    return reinterpret_cast<MRESULT>(WideText::NameInPath(Text(param)));
}

MRESULT CServices::OnTruncatePath(void* param)
{
    auto* path = static_cast<wchar_t*>(param);
    if (path)
        path[WideText::NameInPath(path) - path] = 0;
    return reinterpret_cast<MRESULT>(path);
}

MRESULT CServices::OnFileInPgmPath(void* param)
{
    auto* rec = static_cast<MSGS_SvcFileInPgmPath*>(param);
    if (!rec || !rec->output)
        return 0;
    rec->output[0] = 0;
    if (!rec->name)
        return 0;
    std::wstring path;
    if (rec->name[0] == L'/' || (rec->name[0] && rec->name[1] == L':')) {
        path = rec->name;
    } else {
        if (!AddNamedFolder(path, L"%AppPath"))
            return 0;
        if (rec->subFolder) {
            path += rec->subFolder;
            path += L'/';
        }
        path += rec->name;
    }
    CopyPath(rec->output, path);
    return 0;
}

MRESULT CServices::OnSimplifyPath(void* param)
{
    auto* path = static_cast<wchar_t*>(param);
    if (path)
        CopyPath(path, Simplify(path)); // never longer than the path it came from
    return 0;
}

MRESULT CServices::OnPgmNameNewType(void* param)
{
    auto* rec = static_cast<MSGS_SvcPgmNameNewType*>(param);
    if (!rec || !rec->output)
        return 0;
    rec->output[0] = 0;
    const wchar_t* program = NamedPath(L"%AppPath");
    std::wstring path;
    if (!program || !AddNamedFolder(path, L"%LogicalPgmPath"))
        return 0;
    const wchar_t* name = WideText::NameInPath(program);
    path.append(name, WideText::FileTypeInPath(name));
    if (rec->type)
        path += rec->type;
    return CopyPath(rec->output, path) ? reinterpret_cast<MRESULT>(rec->output) : 0;
}

MRESULT CServices::OnChgFileType(void* param)
{
    auto* rec = static_cast<MSGS_SvcChgFileType*>(param);
    if (!rec || !rec->path || !rec->type)
        return 0;
    size_t keep = static_cast<size_t>(WideText::FileTypeInPath(rec->path) - rec->path);
    size_t oldLength = WideText::Length(rec->path);
    size_t newLength = keep + WideText::Length(rec->type);
    // The path buffer holds at least its own text or a path buffer's worth.
    if (newLength >= std::max<size_t>(oldLength + 1, FWK_MAX_PATH))
        return 0;
    std::wstring type(rec->type); // the type may lie inside the path
    std::copy(type.begin(), type.end(), rec->path + keep);
    rec->path[newLength] = 0;
    return 0;
}

MRESULT CServices::OnMatchFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcMatchW*>(param);
    if (!rec || !rec->pattern || !*rec->pattern || !rec->text)
        return 0;
    std::wstring_view list(rec->pattern);
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(L';', start), list.size());
        std::wstring pattern(list.substr(start, end - start));
        if (WideText::Match(pattern.c_str(), rec->text))
            return 1;
        start = end + 1;
    }
    return 0;
}

MRESULT CServices::OnSameFile(void* param)
{
    auto* rec = static_cast<MSGS_SvcCmp*>(param);
    if (!rec || !rec->a || !rec->b)
        return 0;
    const wchar_t* a = rec->a;
    const wchar_t* b = rec->b;
    while (*a && FoldNameChar(*a) == FoldNameChar(*b)) {
        ++a;
        ++b;
    }
    // Equal, or equal but for one trailing '/' on either side.
    return (*a == *b) || (!*a && b[0] == L'/' && !b[1]) || (!*b && a[0] == L'/' && !a[1]) ? 1 : 0;
}

MRESULT CServices::OnMakeRelativeFileName(void* param)
{
    auto* rec = static_cast<MSGS_SvcMakeRelative*>(param);
    if (!rec || !rec->output)
        return 0;
    std::wstring work;
    if (!ExpandName(rec->name, work)) {
        rec->output[0] = 0;
        return 0;
    }
    const wchar_t* base = rec->base ? rec->base : NamedPath(L"%LogicalPgmPath");
    wchar_t prefix = rec->base ? L'$' : L'#';
    size_t n = WideText::Length(base);
    // An unknown base makes nothing relative: every name would "begin" with it.
    if (n > 0 && work.size() > n && WideText::CompareN(work.c_str(), base, n) == 0
        && IsSlash(work[n]))
        work = prefix + work.substr(n + 1);
    CopyPath(rec->output, work);
    return 0;
}

MRESULT CServices::OnSetBaseFolderA(void* param)
{
    // The folder is a name from the operating system: UTF-8, other bytes kept so that they
    // name the same folder when given back.
    auto* text = static_cast<const char*>(param);
    std::wstring folder = SysText::FromOs(text ? text : "");
    return OnSetBaseFolderW(folder.data());
}

MRESULT CServices::OnSetBaseFolderW(void* param)
{
    std::wstring folder(param ? Text(param) : L"");
    // A folder that does not fit leaves the base folder as it was.
    if (folder.size() < FWK_MAX_PATH)
        CopyPath(m_baseFolder, folder);
    return 0;
}
