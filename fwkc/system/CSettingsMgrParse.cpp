// The settings manager: reading the file into the table, line by line. The file comes from
// outside, so the reader takes what is sound and goes on: lines of other forms are passed over,
// a 0 character ends the text, and the table stops growing at a cap so that a huge file cannot
// exhaust memory. A file over the size cap is not read at all, and not written over either: it
// is not the manager's to replace unread.

#include "fwkc/system/CSettingsMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/SmallTextFile.h"

namespace {

// Far more entries than any settings file holds.
constexpr size_t kMaxEntries = 16384;
// Far more bytes than such a file takes, in 32-bit text too.
constexpr uint32_t kMaxFileBytes = 4u << 20;

bool IsSettingsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsSettingsLineEnd(wchar_t c)
{
    return c == L'\n' || c == L'\r';
}

} // namespace

void CSettingsMgr::Load()
{
    auto* file = reinterpret_cast<const wchar_t*>(m_file->Msg(STR_GET_TEXT_W, nullptr));
    if (!file || !file[0])
        return;
    // A file that cannot be loaded leaves the table empty: a first run.
    Ref<IStr> text;
    if (LoadSmallTextFile(file, kMaxFileBytes, text) == SmallFileLoad::TooLarge) {
        m_leaveFile = true;
        SysLogFailure(L"Settings not read and not saved, the file is over 4 MiB: ",
            NameAndReason(file, 0).c_str());
    }
    if (!text)
        return;
    ParseText(reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr)),
        static_cast<size_t>(text->Msg(STR_GET_COUNT, nullptr)));
}

void CSettingsMgr::ParseText(const wchar_t* text, size_t n)
{
    if (!text)
        return;
    size_t at = 0;
    // Every line is read, empty ones included, so no entry after an empty line is lost when
    // the file is written back.
    while (at < n && text[at]) {
        if (m_entries.size() >= kMaxEntries) {
            SysLogW(L"Settings file too long; entries past 16384 were not read: ",
                reinterpret_cast<const wchar_t*>(m_file->Msg(STR_GET_TEXT_W, nullptr)));
            return;
        }
        size_t end = at;
        while (end < n && text[end] && !IsSettingsLineEnd(text[end]))
            ++end;
        ParseLine(text + at, end - at);
        // Past the line end: LF, CR or CR LF.
        at = end;
        if (at < n && text[at] == L'\r')
            ++at;
        if (at < n && text[at] == L'\n')
            ++at;
    }
}

void CSettingsMgr::ParseLine(const wchar_t* line, size_t n)
{
    size_t i = 0;
    while (i < n && IsSettingsBlank(line[i]))
        ++i;
    if (i < n && line[i] == L'[') {
        // A header with no closing bracket has an empty name.
        size_t close = i + 1;
        while (close < n && line[close] != L']')
            ++close;
        size_t length = close < n ? close - (i + 1) : 0;
        auto* section = MakeStr(line + i + 1, static_cast<unsigned int>(length));
        m_entries.push_back(Entry { Ref<IStr>(section), Ref<IStr>(), Ref<IStr>() });
        return;
    }
    size_t eq = i;
    while (eq < n && line[eq] != L'=')
        ++eq;
    if (eq == n || eq == i)
        return; // a comment, an empty line, a name with no "=", or no name
    // The name keeps its trailing blanks and the value its leading ones: both are written back
    // as they were read.
    m_entries.push_back(
        Entry { Ref<IStr>(), Ref<IStr>(MakeStr(line + i, static_cast<unsigned int>(eq - i))),
            Ref<IStr>(MakeStr(line + eq + 1, static_cast<unsigned int>(n - eq - 1))) });
}
