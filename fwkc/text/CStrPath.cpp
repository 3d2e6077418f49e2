// CStr: paths and file names. Path parts come from the same functions the services toolbox
// answers with; expanding a name and saving a file go to the toolbox in gp slot 2.

#include "fwkc/text/CStr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/WideText.h"

#include <cstring>

namespace {

// Characters a file name keeps; every other one becomes '_'.
bool IsFileNameChar(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'))
        return true;
    switch (c) {
    case L' ':
    case L'(':
    case L')':
    case L'+':
    case L'-':
    case L'.':
    case L'[':
    case L']':
    case L'_':
    case L'|':
        return true;
    default:
        return false;
    }
}

} // namespace

MRESULT CStr::OnStrSaveFile(void* param)
{
    MSGS_SvcSaveTextFile rec { static_cast<const wchar_t*>(param), this };
    return GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &rec) ? 1 : 0;
}

MRESULT CStr::OnStrChgFileType(void* param)
{
    auto* type = static_cast<const wchar_t*>(param);
    size_t n = WideText::Length(type);
    // The new type may be this string's own type, which the cut below removes.
    StableText newType(*this, type, n);
    if (type && !newType.get())
        return TextResult();
    SetLength(static_cast<uint32_t>(WideText::FileTypeInPath(m_text) - m_text));
    AppendChars(newType.get(), n);
    return TextResult();
}

MRESULT CStr::OnStrTruncatePath()
{
    SetLength(static_cast<uint32_t>(WideText::NameInPath(m_text) - m_text));
    return TextResult();
}

MRESULT CStr::OnStrFullFileName()
{
    // The toolbox writes at most a path's worth of characters into its output, so it gets a
    // separate work area of that size: a long input is only read, never written over, and the
    // result is cut to what fits.
    wchar_t expanded[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName rec { expanded, m_text };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec))
        return 0;
    expanded[FWK_MAX_PATH - 1] = 0;
    size_t n = WideText::Length(expanded);
    if (EnsureRoom(n)) {
        std::memcpy(m_text, expanded, n * sizeof(wchar_t));
        SetLength(static_cast<uint32_t>(n));
    }
    return 0;
}

MRESULT CStr::OnStrNameInPath()
{
    return reinterpret_cast<MRESULT>(WideText::NameInPath(m_text));
}

MRESULT CStr::OnStrTypeInPath()
{
    const wchar_t* type = WideText::FileTypeInPath(m_text);
    return *type ? reinterpret_cast<MRESULT>(type) : 0;
}

MRESULT CStr::OnStrTruncateFileType()
{
    SetLength(static_cast<uint32_t>(WideText::FileTypeInPath(m_text) - m_text));
    return TextResult();
}

MRESULT CStr::OnStrCleanFileName()
{
    for (uint32_t i = 0; i < m_length; ++i)
        if (!IsFileNameChar(m_text[i]))
            m_text[i] = L'_';
    return 0;
}
