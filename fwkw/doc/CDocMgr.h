#pragma once
// CDocMgr: the document manager of gp slot 8 (interface 0x65, IDocMgr.h). The documents and the
// type managers that make them are the application's objects; the manager only sends them
// messages. Commands and dialogs are in CDocMgr.cpp, loading, switching and closing in
// CDocMgrLoad.cpp, window placement, the current document and canvas and autosave in
// CDocMgrWindows.cpp.

#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/doc/DocTypeList.h"

#include <string>
#include <vector>

class IStrList;

class CDocMgr : public IMObject {
public:
    CDocMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    ~CDocMgr() override;

    // Commands and dialogs (CDocMgr.cpp).
    MRESULT OnDialogCommand(FDLGTYPE kind, const wchar_t* path);
    MRESULT OnFileName(void* param);
    MRESULT OnMakeFileNameDlg(void* param);
    MRESULT OnCurDocPath();
    MRESULT OnNewNamedDoc(void* param);
    MRESULT ToCurrentDoc(unsigned int msg, void* param, bool closePopup);
    // The type list for the kind and name into m_typeList; answers its packed text.
    const wchar_t* BuildTypeList(FDLGTYPE kind, const wchar_t* name);

    // Loading, switching and closing (CDocMgrLoad.cpp).
    MRESULT OnLoadDocFile(void* param);
    MRESULT OnLoadNamedDocFile(void* param);
    MRESULT OnTypeMgrPath(unsigned int msg, const wchar_t* path, bool log);
    MRESULT OnDoSwitchDoc(void* param);
    MRESULT OnRestoreDoc();
    MRESULT OnCloseDoc(void* param);
    // Switch and restore: closes old (when there is one), the document that loaded, current
    // already, replaces, and keeps loaded current.
    void CloseReplaced(IMObject* old, IMObject* loaded);
    MRESULT OnDocClosed(void* param);
    MRESULT OnInitLoad(void* param);
    MRESULT OnExit(void* param);
    MRESULT OnShutdown();
    // The registered type of a path's file type, or null.
    const FTMREGDATA* TypeOf(const wchar_t* path) const;
    // Expands a name into out (FWK_MAX_PATH); false, with a log line, when it does not fit.
    bool Expand(const wchar_t* name, wchar_t* out) const;
    void KeepFirstDocName(const wchar_t* full) const;
    void NewUndoMark() const;

    // Windows, current document and canvas, autosave (CDocMgrWindows.cpp).
    MRESULT OnNewWinLoc(void* param);
    MRESULT OnValidWinLoc(void* param);
    MRESULT OnGWindow(void* param);
    MRESULT OnMakeDocWin(void* param);
    MRESULT OnMakeStdViews(void* param);
    MRESULT OnMakeToolbarWin(void* param);
    MRESULT OnCountOpenDocs();
    MRESULT OnFindNamedDoc(void* param);
    MRESULT OnSetCurDoc(void* param);
    MRESULT OnLocateCanvas(void* param);
    MRESULT OnChkCurCanvas(void* param);
    MRESULT OnClearCursor(void* param);
    MRESULT OnAsaveChange();
    MRESULT OnAsaveCb();
    // Sends msg to every document of the "Documents" list; the list is read first, so a
    // document that closes meanwhile does not break the walk.
    void SendToAllDocs(unsigned int msg, void* param) const;

    std::vector<FTMREGDATA> m_types;
    int32_t m_filterIndex = 1;
    int32_t m_saveAsFilterIndex = 1;
    IStrList* m_typeList = nullptr;
    std::vector<DocTypeEntry> m_typeEntries;
    IMObject* m_lastLoaded = nullptr;
    int32_t m_loadedCount = 0;
    bool m_startupLoading = false;
    bool m_switching = false;
    uint32_t m_newDocMode = 0;
    std::vector<std::wstring> m_history;
    // The window the last canvas check saw, by address and window id: a window made later at
    // the same address has another id, so a closed window is never taken for a new one.
    IMObject* m_checkedWindow = nullptr;
    uintptr_t m_checkedWindowId = 0;
};
