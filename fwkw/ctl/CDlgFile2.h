#pragma once
// CDlgFile2: the handler of the framework's file-name dialog (not a control). It owns the dialog
// built from text 103 through the dialog's DLG_INIT and DLG_END, shows a folder in the path bar
// and the folder list, keeps the file-type filter, and turns a typed or picked name into a full
// path: a pattern becomes the filter, a folder is entered (readable or not), a file name ends
// the dialog with DLG_FILE_NAME posted to the owner. Open (and switch) ends on a single press on
// a file; create, save as and rename only fill the name field then, and end on Return or the
// action button. While it is open the process's current folder follows the folder shown; the
// folder it found is made current again when the dialog ends. It holds its owner until it goes.
// Names that came from the disk are joined as they stand; typed ones are expanded
// (FileDlgNames).

#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDlgFile.h"

#include <string>
#include <vector>

class IControl;

class CDlgFile2 : public IMObject {
public:
    CDlgFile2(IMObject* owner, const wchar_t* types, wchar_t* path, const wchar_t* name, FDLGTYPE type,
        int* typeIndex, IMObject* fileTypeObject);
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CDlgFile2() override;

    struct FileType {
        std::wstring label;    // shown, from the label's third character
        std::wstring pattern;
        uint32_t level = 0;
        bool open = false;
    };

    MRESULT OnInit(void* param);
    MRESULT OnEnd();
    MRESULT OnButton(void* param);
    MRESULT OnPicked(void* param);
    void ApplyFilter();
    void ShowFolder(const std::wstring& path);
    void UpdateView();
    void ProcessName(const std::wstring& typed);
    void AddFileType(std::wstring& path);
    void Finish(const std::wstring& path);
    bool IsFolder(const std::wstring& path) const;
    // The folder names are joined to, ending with '/'.
    std::wstring ShownFolder() const;
    void Post(unsigned int msg, uint32_t payloadSize, void* param);
    void Repaint(IMObject* control);
    // Makes the folder that was current at creation current again, once.
    void RestoreFolder();

    IMObject* m_owner;  // held
    IMObject* m_dialog = nullptr;
    IMObject* m_fileTypeObject;
    IMObject* m_edit = nullptr;
    IMObject* m_combo = nullptr;
    IMObject* m_bar = nullptr;
    IMObject* m_list = nullptr;
    void* m_document = nullptr;
    FDLGTYPE m_type;
    wchar_t* m_path;
    std::vector<FileType> m_types;
    int* m_typeIndex;
    std::wstring m_folder;
    std::wstring m_fileName;
    std::wstring m_savedFolder;
    std::wstring m_filter;
    bool m_finished = false;
    bool m_ended = false;
};
