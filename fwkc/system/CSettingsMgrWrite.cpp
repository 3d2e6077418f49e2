// The settings manager: the application's stamp and writing the whole file back. The file is
// saved through the services toolbox, which writes a new file beside the old one and renames it
// over the old one only when every byte was written, so a save that fails halfway leaves the old
// settings as they were. The folder is made first, so that a first run can save. A save that
// fails (a full disk, a folder that cannot be made, something other than a file at the name) is
// said once, on standard error and in the log: the settings of the run are lost, and the user
// should know.

#include "fwkc/system/CSettingsMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/SaveFailure.h"
#include "fwkc/system/SmallTextFile.h"
#include "fwkc/text/StrFormat.h"
#include "fwkc/text/WideText.h"

#include <cerrno>
#include <string>

void CSettingsMgr::UpdSettingsHeader()
{
    // The stamp goes to the manager of the user's settings file. While it is being released it
    // is no longer in slot 59, so it stamps itself.
    auto stamp = [this](const wchar_t* name, const wchar_t* value) {
        if (m_isMain) {
            SetValue(L"Application", name, value);
            return;
        }
        MSGS_SmgrSetValue rec { L"Application", name, value };
        GPSend(GP_SETTINGS_MGR, SMGR_SET_VALUE, &rec);
    };
    if (auto* name = reinterpret_cast<const wchar_t*>(GPSend(GP_APP, SYSTEM_GET_APP_NAME)))
        stamp(L"Name", name);
    if (auto* version = reinterpret_cast<const wchar_t*>(GPSend(GP_APP, SYSTEM_GET_APP_VERSION)))
        stamp(L"Version", version);
    if (auto* date = reinterpret_cast<const char*>(GPSend(GP_APP, SYSTEM_GET_APP_DATE))) {
        Ref<IStr> wide(MakeStr(date));
        if (wide)
            stamp(L"Date", reinterpret_cast<const wchar_t*>(wide->Msg(STR_GET_TEXT_W, nullptr)));
    }
}

bool CSettingsMgr::MakeFolderOf(const wchar_t* file) const
{
    std::wstring path(file);
    size_t last = path.rfind(L'/');
    if (last == std::wstring::npos || last == 0)
        return true;
    // Each missing folder from the top down, through the system object.
    for (size_t at = path.find(L'/', 1); at != std::wstring::npos && at <= last;
         at = path.find(L'/', at + 1)) {
        std::wstring folder = path.substr(0, at);
        if (!GPSend(GP_SYSTEM, SYSTEM_IS_DIR, folder.data())
            && !GPSend(GP_SYSTEM, SYSTEM_MK_DIR, folder.data()))
            return false;
    }
    return true;
}

// Whether the file already holds the bytes that a save of the text would write. Such a file is
// left alone: no new file, and no wait for the disk, at the end of every run that changed nothing.
bool CSettingsMgr::FileHolds(const wchar_t* file, IStr* text) const
{
    auto* chars = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
    if (!chars)
        return false;
    std::string bytes = WideText::TextFileBytes(chars, static_cast<size_t>(text->Msg(STR_GET_COUNT, nullptr)),
        text->Msg(STR_NEED_UNICODE, nullptr) != 0);
    // A file longer than the bytes is not read: it cannot hold them.
    std::string held;
    return bytes.size() <= UINT32_MAX
        && LoadSmallFile(file, static_cast<uint32_t>(bytes.size()), held) == SmallFileLoad::Loaded
        && held == bytes;
}

void CSettingsMgr::Write()
{
    UpdSettingsHeader();
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    auto* file = reinterpret_cast<const wchar_t*>(m_file->Msg(STR_GET_TEXT_W, nullptr));
    Ref<IStr> text(MakeStr());
    if (!file || !file[0] || !text || m_leaveFile)
        return;
    for (Entry& e : entries) {
        if (e.section)
            StrFormat(text.get(), L"+r", L"[%1]\n", e.section.get());
        else if (e.name && e.value)
            StrFormat(text.get(), L"+rr", L"%1=%2\n", e.name.get(), e.value.get());
        e = Entry {};
    }
    text->Msg(STR_CVT_EOL_TYPE, MsgParam(STR_EOL_NATIVE));
    if (FileHolds(file, text.get()))
        return;
    // A save that fails leaves the old file as it was.
    if (!MakeFolderOf(file)) {
        ReportNotSaved(NameAndReason(file, errno));
        return;
    }
    errno = 0;
    MSGS_SvcSaveTextFile save { file, text.get() };
    if (!GPSend(GP_SERVICES, SVC_SAVE_TEXT_FILE, &save))
        ReportNotSaved(NameAndReason(file, SaveFailureReason(errno)));
}

void CSettingsMgr::ReportNotSaved(const std::wstring& fileAndReason) const
{
    SysLogFailure(L"Settings not saved: ", fileAndReason.c_str());
}
