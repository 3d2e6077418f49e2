// The settings manager: making it, its dispatch, the table lookup, and the gets and sets.

#include "fwkc/system/CSettingsMgr.h"

#include "fwkc/object/NoThrow.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"

#include <new>
#include <string>

namespace {

// The number scanners of the services toolbox read from the start of the text.
template <class Record, class Out>
MRESULT ScanNumber(unsigned int scanner, const wchar_t* text, Out* out)
{
    if (!text)
        return 0;
    uint32_t delimiter = 0;
    Record rec { &text, out, &delimiter };
    return GPSend(GP_SERVICES, scanner, &rec) ? 1 : 0;
}

const wchar_t* TextOf(IStr* s)
{
    return reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr));
}

bool SameName(IStr* stored, const wchar_t* name)
{
    return stored->Msg(STR_COMPARE_W, const_cast<wchar_t*>(name)) == 0;
}

// The text up to its first line end. The file holds one entry per line, so a line end kept in
// a section, name or value would be read back as entries of its own (a folder name could forge
// "Admin=1").
std::wstring OneLine(const wchar_t* text)
{
    std::wstring line(text);
    if (size_t end = line.find_first_of(L"\r\n"); end != std::wstring::npos)
        line.resize(end);
    return line;
}

} // namespace

ISettingsMgr* MakeSettingsMgr()
{
    return new (std::nothrow) CSettingsMgr(nullptr);
}

ISettingsMgr* MakeSettingsMgr(const wchar_t* name)
{
    return new (std::nothrow) CSettingsMgr(name ? name : L"");
}

CSettingsMgr::CSettingsMgr(const wchar_t* name)
{
    m_isMain = name == nullptr;
    if (m_isMain)
        pgp[GP_SETTINGS_MGR] = this;
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName rec { full, m_isMain ? L"%UserAppData/settings.ini" : name };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec))
        full[0] = 0; // a name that cannot be expanded is neither read nor written
    m_file.reset(MakeStr(full));
    // Out of memory, the entries read so far are kept.
    RunWithoutThrowing([this] { Load(); });
}

CSettingsMgr::~CSettingsMgr()
{
    // Out of memory, the file stays as it was (a save goes through a new file).
    RunWithoutThrowing([this] { Write(); });
    if (m_isMain && GPObj(GP_SETTINGS_MGR) == this)
        pgp[GP_SETTINGS_MGR] = nullptr;
}

MRESULT CSettingsMgr::Msg(unsigned int msg, void* param)
{
    // Handlers grow standard containers: running out of memory answers 0, the failure value
    // of each of these operations.
    return AnswerWithoutThrowing([&]() -> MRESULT {
        switch (msg) {
        case SMGR_UPD_HEADER:
            return OnUpdHeader();
        case SMGR_GET_VALUE:
            return OnGetValue(param);
        case SMGR_GET_INT:
            return OnGetInt(param);
        case SMGR_GET_UINT:
            return OnGetUInt(param);
        case SMGR_GET_INT64:
            return OnGetInt64(param);
        case SMGR_GET_UINT64:
            return OnGetUInt64(param);
        case SMGR_GET_DBL:
            return OnGetDbl(param);
        case SMGR_SET_VALUE:
            return OnSetValue(param);
        default:
            return ISettingsMgr::Msg(msg, param);
        }
    });
}

size_t CSettingsMgr::FindSection(const wchar_t* section) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].section && SameName(m_entries[i].section.get(), section))
            return i;
    return npos;
}

size_t CSettingsMgr::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < m_entries.size() && !m_entries[i].section)
        ++i;
    return i;
}

size_t CSettingsMgr::FindSetting(size_t header, const wchar_t* name) const
{
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_entries[i].name && m_entries[i].value && SameName(m_entries[i].name.get(), name))
            return i;
    return npos;
}

IStr* CSettingsMgr::GetOrAdd(
    const wchar_t* sectionText, const wchar_t* nameText, const wchar_t* text, bool replace)
{
    std::wstring sectionLine = OneLine(sectionText), nameLine = OneLine(nameText);
    std::wstring valueLine = OneLine(text ? text : L"");
    const wchar_t* section = sectionLine.c_str();
    const wchar_t* name = nameLine.c_str();
    const wchar_t* stored = valueLine.c_str();
    size_t header = FindSection(section);
    if (header != npos) {
        size_t at = FindSetting(header, name);
        if (at != npos) {
            IStr* value = m_entries[at].value.get();
            if (replace)
                value->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(stored));
            return value;
        }
        // A new setting goes at the end of its section, before the next header.
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)),
            Entry { Ref<IStr>(), Ref<IStr>(MakeStr(name)), Ref<IStr>(MakeStr(stored)) });
        return nullptr;
    }
    m_entries.push_back(Entry { Ref<IStr>(MakeStr(section)), Ref<IStr>(), Ref<IStr>() });
    m_entries.push_back(
        Entry { Ref<IStr>(), Ref<IStr>(MakeStr(name)), Ref<IStr>(MakeStr(stored)) });
    return nullptr;
}

const wchar_t* CSettingsMgr::ValueText(
    const wchar_t* section, const wchar_t* name, const wchar_t* defaultText)
{
    if (!section || !name)
        return nullptr;
    IStr* value = GetOrAdd(section, name, defaultText, false);
    return value ? TextOf(value) : defaultText;
}

MRESULT CSettingsMgr::OnUpdHeader()
{
    UpdSettingsHeader();
    return 0;
}

MRESULT CSettingsMgr::OnGetValue(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetValue*>(param);
    if (!rec)
        return 0;
    return reinterpret_cast<MRESULT>(ValueText(rec->section, rec->name, rec->defaultText));
}

MRESULT CSettingsMgr::OnGetInt(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetInt*>(param);
    if (!rec || !rec->out)
        return 0;
    const wchar_t* text = ValueText(rec->section, rec->name, rec->defaultText);
    return ScanNumber<MSGS_SvcScanInt>(SVC_SCAN_INT, text, rec->out);
}

MRESULT CSettingsMgr::OnGetUInt(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetUInt*>(param);
    if (!rec || !rec->out)
        return 0;
    const wchar_t* text = ValueText(rec->section, rec->name, rec->defaultText);
    // The same scanner as the signed get; the bits are taken as they are.
    int32_t value = static_cast<int32_t>(*rec->out);
    MRESULT read = ScanNumber<MSGS_SvcScanInt>(SVC_SCAN_INT, text, &value);
    *rec->out = static_cast<uint32_t>(value);
    return read;
}

MRESULT CSettingsMgr::OnGetInt64(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetInt64*>(param);
    if (!rec || !rec->out)
        return 0;
    const wchar_t* text = ValueText(rec->section, rec->name, rec->defaultText);
    return ScanNumber<MSGS_SvcScanInt64>(SVC_SCAN_INT64, text, rec->out);
}

MRESULT CSettingsMgr::OnGetUInt64(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetUInt64*>(param);
    if (!rec || !rec->out)
        return 0;
    const wchar_t* text = ValueText(rec->section, rec->name, rec->defaultText);
    int64_t value = static_cast<int64_t>(*rec->out);
    MRESULT read = ScanNumber<MSGS_SvcScanInt64>(SVC_SCAN_INT64, text, &value);
    *rec->out = static_cast<uint64_t>(value);
    return read;
}

MRESULT CSettingsMgr::OnGetDbl(void* param)
{
    auto* rec = static_cast<MSGS_SmgrGetDbl*>(param);
    if (!rec || !rec->out)
        return 0;
    const wchar_t* text = ValueText(rec->section, rec->name, rec->defaultText);
    return ScanNumber<MSGS_SvcScanDbl>(SVC_SCAN_DBL, text, rec->out);
}

MRESULT CSettingsMgr::OnSetValue(void* param)
{
    auto* rec = static_cast<MSGS_SmgrSetValue*>(param);
    if (rec)
        SetValue(rec->section, rec->name, rec->value);
    return 0;
}

void CSettingsMgr::SetValue(const wchar_t* section, const wchar_t* name, const wchar_t* value)
{
    if (section && name)
        GetOrAdd(section, name, value, true);
}
