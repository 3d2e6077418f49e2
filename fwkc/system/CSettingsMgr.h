#pragma once
// CSettingsMgr: a settings file held in memory for the run. The table keeps the file's entries
// in order: a section header (its name) or a setting (name and value), a setting belonging to
// the nearest header before it. Lookups fold a to z; a value that is asked for and missing is
// added with the asker's default. At its release the manager stamps the "Application" section
// and writes the whole table back. The work is split by concern: CSettingsMgr.cpp (making,
// dispatch, lookup, gets and sets), CSettingsMgrParse.cpp (reading the file),
// CSettingsMgrWrite.cpp (the stamp and writing the file).

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ISettingsMgr.h"
#include "fwkc/sdk/IStr.h"

#include <cstddef>
#include <string>
#include <vector>

class CSettingsMgr : public ISettingsMgr {
public:
    // A manager of the named file; null names "%UserAppData/settings.ini" and makes this the
    // manager in gp slot 59.
    explicit CSettingsMgr(const wchar_t* name);
    ~CSettingsMgr() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // A section header has a section and no name or value; a setting has a name and a value.
    struct Entry {
        Ref<IStr> section;
        Ref<IStr> name;
        Ref<IStr> value;
    };

    static constexpr size_t npos = static_cast<size_t>(-1);

    // Reading (CSettingsMgrParse.cpp).
    void Load();
    void ParseText(const wchar_t* text, size_t n);
    void ParseLine(const wchar_t* line, size_t n);

    // The table (CSettingsMgr.cpp).
    size_t FindSection(const wchar_t* section) const;
    size_t SectionEnd(size_t header) const;
    size_t FindSetting(size_t header, const wchar_t* name) const;
    // The stored value of a setting, or null when it was missing and has just been added with
    // text. With replace, a stored value is changed to text.
    IStr* GetOrAdd(const wchar_t* section, const wchar_t* name, const wchar_t* text, bool replace);
    // The value's text for the number gets: the stored one, or the default, added when missing.
    const wchar_t* ValueText(
        const wchar_t* section, const wchar_t* name, const wchar_t* defaultText);

    // The stamp and writing (CSettingsMgrWrite.cpp).
    void UpdSettingsHeader();
    void SetValue(const wchar_t* section, const wchar_t* name, const wchar_t* value);
    void Write();
    bool FileHolds(const wchar_t* file, IStr* text) const;
    bool MakeFolderOf(const wchar_t* file) const;
    // Says in the log and on standard error that the file could not be saved: "name (reason)".
    void ReportNotSaved(const std::wstring& fileAndReason) const;

    MRESULT OnUpdHeader();
    MRESULT OnGetValue(void* param);
    MRESULT OnGetInt(void* param);
    MRESULT OnGetUInt(void* param);
    MRESULT OnGetInt64(void* param);
    MRESULT OnGetUInt64(void* param);
    MRESULT OnGetDbl(void* param);
    MRESULT OnSetValue(void* param);

    Ref<IStr> m_file; // the full name of the file
    bool m_isMain = false; // the manager of the user's settings file (slot 59)
    bool m_leaveFile = false; // the file was too large to read: it is not written over
    std::vector<Entry> m_entries;
};
