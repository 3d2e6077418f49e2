#include "fwkw/ctl/CDlgFile2.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/ctl/FileDlgNames.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDirPath.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/sdk/IWinMgr.h"

#include <utility>

namespace {

constexpr unsigned int ID_EDIT = 1210, ID_COMBO = 1220, ID_BAR = 1230, ID_LIST = 1240;
constexpr unsigned int ID_ACTION = 1298, ID_CANCEL = 1299;
constexpr uint32_t DIALOG_TEXT = 103;
constexpr uint32_t CAPTIONS = 416, TITLES = 420;

std::wstring BoundedName(const wchar_t* text)
{
    std::wstring out;
    for (size_t i = 0; text && text[i] && i + 1 < FWK_MAX_PATH; ++i)
        out.push_back(text[i]);
    return out;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring NameOf(const std::wstring& path)
{
    const size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Reports whether a folder holds an entry of a name that is itself a folder, without opening it:
// a folder that cannot be read is still a folder.
class FolderEntryProbe : public IMObject {
public:
    explicit FolderEntryProbe(std::wstring path) : m_path(std::move(path)) {}
    MRESULT Msg(unsigned int, void* param) override
    {
        auto* e = static_cast<const MSGS_SysScanEntry*>(param);
        if (e && e->path && (e->flags & SCAN_DIR_BEGIN) && m_path == e->path)
            found = true;
        return 0;
    }
    bool found = false;

private:
    std::wstring m_path;
};

} // namespace

IMObject* MakeDlgFileName(IMObject* owner, wchar_t* types, wchar_t* path, wchar_t* name, FDLGTYPE type,
    int* typeIndex, IMObject* fileTypeObject)
{
    if (!path)
        return nullptr;
    auto* handler = new CDlgFile2(owner, types, path, name, type, typeIndex, fileTypeObject);
    MSGS_LogObj log { L"Dir dialog make: ", reinterpret_cast<uintptr_t>(handler) };
    GPSend(GP_SYSTEM, LOG_OBJ, &log);
    Ref<IMObject> hold = Ref<IMObject>::Retain(handler);
    auto* text = reinterpret_cast<wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(DIALOG_TEXT)));
    IControl* dialog = text ? MakeDlgCtl(handler, text, nullptr) : nullptr;
    if (!dialog) {
        // Nothing to show: the owner hears the dialog cancelled, as from a closed one.
        handler->Msg(DLG_END, nullptr);
        return nullptr;
    }
    return handler;
}

CDlgFile2::CDlgFile2(IMObject* owner, const wchar_t* types, wchar_t* path, const wchar_t* name, FDLGTYPE type,
    int* typeIndex, IMObject* fileTypeObject)
    : m_owner(owner ? owner->AddRef() : nullptr)
    , m_fileTypeObject(fileTypeObject)
    , m_type(type)
    , m_path(path)
    , m_typeIndex(typeIndex)
{
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE, nullptr);
    m_document = GPObj(GP_CUR_DOC);
    // Label and pattern pairs; a label needs its digit and its '-' or '+' before the text shown.
    std::vector<std::wstring> strings;
    for (const wchar_t* p = types; p && *p; p += strings.back().size() + 1)
        strings.emplace_back(p);
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        const std::wstring& label = strings[i];
        if (label.size() < 2)
            continue;
        FileType t;
        t.label = label.substr(2);
        t.pattern = strings[i + 1];
        t.level = label[0] >= L'0' && label[0] <= L'9' ? uint32_t(label[0] - L'0') : 0;
        t.open = label[1] == L'-';
        m_types.push_back(std::move(t));
    }

    // A full path (a document's, one the disk gave) stands as it is; any other is expanded.
    std::wstring start = BoundedName(m_path);
    if (start.empty() && name)
        start = BoundedName(name);
    if (!start.empty() && start[0] != L'/')
        start = FileDlgNames::Expanded(start);
    start.copy(m_path, FWK_MAX_PATH - 1);
    m_path[start.size()] = 0;
    if (auto* cwd = reinterpret_cast<const wchar_t*>(GPSend(GP_SYSTEM, SYSTEM_CUR_DIR)))
        m_savedFolder = cwd;
    m_folder = FolderOf(start);
    if (!m_folder.empty())
        GPSend(GP_SYSTEM, SYSTEM_CHG_CUR_DIR, m_folder.data());
    m_fileName = NameOf(start);
}

CDlgFile2::~CDlgFile2()
{
    RestoreFolder();
    if (m_owner)
        m_owner->Release();
}

MRESULT CDlgFile2::Msg(unsigned int msg, void* param)
{
    // A handler below may end the dialog, whose DLG_END releases this handler.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    switch (msg) {
    case CTL_REQ_DLG_END:
    case DLG_SET_TITLE:
        return SendMsg(m_dialog, msg, param);
    case DLG_INIT:
        return OnInit(param);
    case DLG_END:
        return OnEnd();
    case DLG_GET_CTL:
        return reinterpret_cast<MRESULT>(m_dialog);
    case DLG_SET_OWNER: {
        // The dialog holds its owner while it runs: the answer is posted to it at the end.
        IMObject* previous = std::exchange(m_owner, static_cast<IMObject*>(param));
        if (m_owner)
            m_owner->AddRef();
        if (previous)
            previous->Release();
        return reinterpret_cast<MRESULT>(previous);
    }
    case TREE_SELECTED: {
        auto* n = static_cast<const MSGS_CtlNotify*>(param);
        if (n && m_typeIndex)
            *m_typeIndex = int(n->value);
        ApplyFilter();
        Repaint(m_list);
        return 0;
    }
    case ED_DELIM: {
        auto* n = static_cast<const MSGS_EdNotify*>(param);
        if (n && n->text && n->text[0] == 27 && n->text[1] == 0)
            SendMsg(m_dialog, CTL_REQ_DLG_END);  // Escape in a field cancels, as Cancel does
        else if (n && n->text)
            ProcessName(n->text);  // a copy: the field changes while the name is processed
        return 0;
    }
    case BTN_SELECT_CHANGE:
        return OnButton(param);
    case DIRPATH_SET:
    case DIRLIST_SET:
        ShowFolder(BoundedName(static_cast<const wchar_t*>(param)));
        return 0;
    case DIRLIST_PICKED:
        return OnPicked(param);
    default:
        return 0;
    }
}

void CDlgFile2::RestoreFolder()
{
    if (!m_savedFolder.empty())
        GPSend(GP_SYSTEM, SYSTEM_CHG_CUR_DIR, m_savedFolder.data());
    m_savedFolder.clear();
}

void CDlgFile2::Repaint(IMObject* control)
{
    SendMsg(control, CTL_CHANGED, MsgParam(1));
}

MRESULT CDlgFile2::OnInit(void* param)
{
    m_dialog = static_cast<IMObject*>(param);
    if (!m_dialog)
        return 0;
    auto child = [&](unsigned int id) {
        return reinterpret_cast<IMObject*>(m_dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(id)));
    };
    m_edit = child(ID_EDIT);
    m_combo = child(ID_COMBO);
    m_bar = child(ID_BAR);
    m_list = child(ID_LIST);
    SendMsg(m_edit, ED_SET_TEXT, m_fileName.data());
    SendMsg(m_bar, DIRPATH_SET, m_folder.data());
    SendMsg(m_list, DIRLIST_SET, m_folder.data());
    // The combo lists the labels; an item's data word is its type's place in m_types, where
    // its pattern is kept (a data word cannot hold the pattern's address).
    SendMsg(m_combo, TREE_CLEAR);
    for (size_t i = 0; i < m_types.size(); ++i) {
        MSGS_TreeAddItem item { m_types[i].label.c_str(), uint32_t(i), nullptr, m_types[i].level, m_types[i].open };
        SendMsg(m_combo, TREE_ADD_ITEM, &item);
    }
    SendMsg(m_combo, TREE_SET_SEL_ITEM_NR, MsgParam(uintptr_t(m_typeIndex && *m_typeIndex > 0 ? *m_typeIndex : 0)));
    ApplyFilter();
    // Switching documents looks as open does.
    const uint32_t look = m_type <= FDLG_RENAME ? m_type : FDLG_OPEN;
    if (auto* caption = reinterpret_cast<wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(CAPTIONS + look))))
        SendMsg(child(ID_ACTION), BTN_SET_TEXT, caption);
    if (auto* title = reinterpret_cast<wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(TITLES + look))))
        m_dialog->Msg(DLG_SET_TITLE, title);
    // Keys go where the user starts: the name field when a name is to be given, else the list.
    IMObject* first = m_type == FDLG_CREATE || m_type == FDLG_SAVE_AS || m_type == FDLG_RENAME ? m_edit : m_list;
    if (first) {
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, first);
        Repaint(first);
    }
    GPSend(GP_WINMGR, WINMGR_CYCLE_COUNTER, MsgParam(1));
    return 0;
}

void CDlgFile2::ApplyFilter()
{
    int n = int(static_cast<intptr_t>(SendMsg(m_combo, TREE_GET_SEL_ITEM_NR)));
    if (n < 0)
        n = 0;
    if (!m_types.empty()) {
        const size_t type = size_t(SendMsg(m_combo, TREE_GET_ITEM_DATA, MsgParam(uintptr_t(n))));
        if (type < m_types.size()) {
            m_filter = m_types[type].pattern;
            SendMsg(m_list, DIRLIST_FILTER, m_filter.data());
        }
    }
    if (m_typeIndex)
        *m_typeIndex = n;
}

MRESULT CDlgFile2::OnButton(void* param)
{
    auto* n = static_cast<const MSGS_BtnNotify*>(param);
    if (!n || n->state != 0)
        return 0;
    if (n->id == ID_CANCEL) {
        SendMsg(m_dialog, DLG_END, nullptr);
    } else if (n->id == ID_ACTION) {
        const auto* text = reinterpret_cast<const wchar_t*>(SendMsg(m_edit, ED_GET_TEXT));
        ProcessName(text ? text : L"");
    }
    return 0;
}

MRESULT CDlgFile2::OnPicked(void* param)
{
    auto* picked = static_cast<const MSGS_DirListPicked*>(param);
    if (!picked || !picked->name || m_ended)
        return 0;
    // The entry's own name in the folder shown, as the system spelled it: no prefix of it is
    // expanded and no separator in it is taken for one.
    const std::wstring path = ShownFolder() + picked->name;
    if (path.size() >= FWK_MAX_PATH)
        return 0;
    if (picked->folder || IsFolder(path)) {
        m_folder = path;
        UpdateView();
        return 0;
    }
    m_fileName = picked->name;
    if (m_type == FDLG_CREATE || m_type == FDLG_SAVE_AS || m_type == FDLG_RENAME) {
        // No single press overwrites a file: the name waits in the field for Return or the button.
        SendMsg(m_edit, ED_SET_TEXT, m_fileName.data());
        Repaint(m_edit);
        return 0;
    }
    Finish(path);
    return 0;
}

void CDlgFile2::ShowFolder(const std::wstring& path)
{
    if (!path.empty()) {
        m_folder = path;
    } else {
        m_folder.clear();
        m_fileName.clear();
        m_path[0] = 0;
    }
    UpdateView();
}

void CDlgFile2::UpdateView()
{
    if (!m_folder.empty()) {
        GPSend(GP_SYSTEM, SYSTEM_CHG_CUR_DIR, m_folder.data());
        if (m_folder.back() != L'/' && m_folder.size() + 1 < FWK_MAX_PATH)
            m_folder += L'/';
    }
    SendMsg(m_bar, DIRPATH_SET, m_folder.data());
    Repaint(m_bar);
    SendMsg(m_list, DIRLIST_SET, m_folder.data());
    Repaint(m_list);
}

std::wstring CDlgFile2::ShownFolder() const
{
    // The empty folder shows the volumes, or the root where the system has none.
    std::wstring folder = m_folder.empty() ? std::wstring(L"/") : m_folder;
    if (folder.back() != L'/')
        folder += L'/';
    return folder;
}

bool CDlgFile2::IsFolder(const std::wstring& path) const
{
    if (GPSend(GP_SYSTEM, SYSTEM_IS_DIR, const_cast<wchar_t*>(path.c_str())))
        return true;
    // A folder that cannot be opened: its parent's scan still names it a folder.
    std::wstring trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == L'/')
        trimmed.pop_back();
    const std::wstring parent = FolderOf(trimmed);
    if (parent.empty())
        return false;
    FolderEntryProbe probe(trimmed);
    MSGS_SysScanDir scan { &probe, SYSTEM_SCAN_DIR_CB, parent.c_str(), L"", 0, 0, 1 };
    GPSend(GP_SYSTEM, SYSTEM_SCAN_DIR, &scan);
    return probe.found;
}

void CDlgFile2::ProcessName(const std::wstring& typed)
{
    if (m_ended)
        return;
    // A relative name is taken in the folder shown, also when that folder could not be made
    // the current one.
    std::wstring path = FileDlgNames::Typed(ShownFolder(), typed);
    if (path.size() >= FWK_MAX_PATH)
        path.clear();
    path.copy(m_path, path.size());
    m_path[path.size()] = 0;
    if (path.empty()) {
        Finish(path);
        return;
    }
    const std::wstring name = NameOf(path);
    if (name.find_first_of(L"*?") != std::wstring::npos) {
        m_folder = FolderOf(path);
        m_filter = name;
        m_fileName.clear();
        SendMsg(m_list, DIRLIST_FILTER, m_filter.data());
        UpdateView();
        return;
    }
    if (IsFolder(path)) {
        m_folder = path;
        UpdateView();
        return;
    }
    m_folder = FolderOf(path);
    m_fileName = name;
    if (m_fileName.empty()) {
        UpdateView();
        return;
    }
    AddFileType(path);
    UpdateView();
    Finish(path);
}

void CDlgFile2::AddFileType(std::wstring& path)
{
    const std::wstring name = NameOf(path);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        return;  // it has one
    std::wstring type;
    if (m_fileTypeObject) {
        if (auto* t = reinterpret_cast<const wchar_t*>(m_fileTypeObject->Msg(DOC_6703, nullptr)))
            type = t;
    } else {
        // The first pattern's type, when it names one: "*.txt;*.text" gives ".txt"; "*.*" and
        // "*" give nothing, since a wildcard is no file type.
        const std::wstring first = m_filter.substr(0, m_filter.find(L';'));
        const size_t at = first.find(L'.');
        if (at != std::wstring::npos) {
            const std::wstring ext = first.substr(at + 1);
            if (!ext.empty() && ext.find_first_of(L"*?") == std::wstring::npos)
                type = L"." + ext;
        }
    }
    if (type.empty() || path.size() + type.size() >= FWK_MAX_PATH)
        return;
    path += type;
    m_fileName = NameOf(path);
}

void CDlgFile2::Finish(const std::wstring& path)
{
    if (m_ended)
        return;
    if (!path.empty()) {
        path.copy(m_path, path.size());
        m_path[path.size()] = 0;
        m_finished = true;
        if (m_owner) {
            MSGS_DlgFileName result { uint32_t(m_type), m_path, static_cast<IMObject*>(m_document) };
            Post(DLG_FILE_NAME, sizeof result, &result);
        }
    }
    SendMsg(m_dialog, DLG_END, nullptr);
}

void CDlgFile2::Post(unsigned int msg, uint32_t payloadSize, void* param)
{
    MSGS_MsgQueuePost post { m_owner, msg, payloadSize, param };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
}

MRESULT CDlgFile2::OnEnd()
{
    if (m_ended)
        return 0;
    m_ended = true;
    // The owner hears the answer in the folder it was in, also while someone still holds this
    // handler.
    RestoreFolder();
    if (!m_finished && m_owner)
        Post(DLG_FILE_CANCEL, 0, MsgParam(uint32_t(m_type)));
    GPSend(GP_WINMGR, WINMGR_CYCLE_COUNTER, MsgParam(0));
    Release();
    return 0;
}
