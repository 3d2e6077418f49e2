#include "fwkw/win/DropHtml.h"

namespace DropHtml {

namespace {

// CR LF and lone CRs become LF, as the string's line-end conversion makes them.
std::wstring WithLfLineEnds(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(L'\n');
        if (i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
    }
    return out;
}

// The position just past the first `what` at or after `from`, or npos.
size_t After(std::wstring_view text, std::wstring_view what, size_t from = 0)
{
    size_t at = text.find(what, from);
    return at == std::wstring_view::npos ? at : at + what.size();
}

size_t SkipBlanks(std::wstring_view text, size_t at)
{
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
    return at;
}

// The text from `at` up to `end`; nothing when `end` does not follow or nothing lies between.
std::optional<std::wstring> UpTo(std::wstring_view text, size_t at, std::wstring_view end)
{
    size_t stop = text.find(end, at);
    if (stop == std::wstring_view::npos || stop == at)
        return std::nullopt;
    return std::wstring(text.substr(at, stop - at));
}

} // namespace

std::optional<std::wstring> SourceUrl(std::wstring_view html)
{
    const std::wstring text = WithLfLineEnds(html);
    size_t at = After(text, L"SourceURL:");
    if (at == std::wstring::npos)
        return std::nullopt;
    at = SkipBlanks(text, at);
    // The header may be the text's last line: the address then runs to the end.
    size_t stop = text.find(L'\n', at);
    std::wstring url = text.substr(at, stop == std::wstring::npos ? std::wstring::npos : stop - at);
    if (url.empty() || url.find(L"chrome:") != std::wstring::npos)
        return std::nullopt;
    return url;
}

std::optional<std::wstring> ImageSource(std::wstring_view html)
{
    const std::wstring text = WithLfLineEnds(html);
    size_t at = After(text, L"img src=\"");
    if (at == std::wstring::npos)
        return std::nullopt;
    return UpTo(text, SkipBlanks(text, at), L"\"");
}

std::optional<std::wstring> ImageTitle(std::wstring_view html)
{
    const std::wstring text = WithLfLineEnds(html);
    std::optional<std::wstring> title;
    if (size_t at = After(text, L"alt=\""); at != std::wstring::npos)
        title = UpTo(text, at, L"\">");
    if (size_t at = After(text, L"class=\"desc\">"); at != std::wstring::npos) {
        if (std::optional<std::wstring> span = UpTo(text, at, L"</span>")) {
            if (std::optional<std::wstring> described = UpTo(*span, 0, L"\""))
                title = described;
        }
    }
    return title;
}

} // namespace DropHtml
