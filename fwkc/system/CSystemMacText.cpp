// Text at the operating-system boundary: every name, value and argument crosses it as UTF-8.

#include "fwkc/system/CSystemMac.h"

#include "fwkc/text/WideText.h"

namespace SysText {

std::string ToOs(const wchar_t* text)
{
    size_t n = WideText::Length(text);
    std::string out(WideText::Utf8Size(text, n) + 1, '\0');
    out.resize(WideText::Utf8EncodeOs(text, n, out.data(), out.size()));
    return out;
}

std::wstring FromOs(std::string_view bytes)
{
    std::wstring out(bytes.size(), L'\0');
    out.resize(WideText::Utf8DecodeOs(bytes.data(), bytes.size(), out.data()));
    return out;
}

bool CopyPath(wchar_t* dest, std::wstring_view text)
{
    if (text.size() >= FWK_MAX_PATH) {
        dest[0] = 0;
        return false;
    }
    text.copy(dest, text.size());
    dest[text.size()] = 0;
    return true;
}

} // namespace SysText
