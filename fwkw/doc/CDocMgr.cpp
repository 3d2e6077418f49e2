/*
 * Handles the application's document commands as messages. Commands that need a file name go
 * through OnDialogCommand and DOCMGR_MAKE_FILE_NAME_DLG to a dialog, whose answer comes back later
 * as DLG_FILE_NAME, and OnFileName turns it into a load, save, rename or switch. Other commands
 * are passed to the current document. The current document and canvas live in global slots, not in
 * members, while m_switching spans the time between a switch dialog and its answer.
 */
#include "fwkw/doc/CDocMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/IDlgFile.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/sdk/IWinMgr.h"

#include <cwchar>

namespace {

// Resource string of the "all files" entry of a type list.
constexpr uint32_t RSC_ALL_FILES = 430;

// The text can be null, as for a document without one, so callers check it before use.
const wchar_t* PathOf(IMObject* doc, unsigned int msg = DOC_GET_PATH)
{
    return reinterpret_cast<const wchar_t*>(SendMsg(doc, msg));
}

void ClosePopup()
{
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
}

// The session's SYSFILEDLGS asks for the desktop's file chooser instead of the framework's own
// file-name dialog; without a session record the desktop's is the default.
bool UseDesktopDialogs()
{
    auto* session = reinterpret_cast<const SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
    return !session || session->sysFileDlgs != 0;
}

// The path buffer of one file dialog, and the owner its answer goes to. Each dialog has its own,
// so that two open dialogs never write into one buffer, and it lives as long as someone holds it:
// the dialog while it runs, then the main queue until the answer has been handled. The answer
// goes to the document manager of slot 8 then (none at shutdown: nobody hears it).
class DialogAnswer : public IMObject {
public:
    wchar_t path[FWK_MAX_PATH] = {};

    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != DLG_FILE_NAME && msg != DLG_FILE_CANCEL)
            return 0;
        // The chosen name lies in this object's path, so the object has to outlast the handling of
        // the answer.
        Ref<IMObject> hold = Ref<IMObject>::Retain(this);
        return GPSend(GP_DOC_MGR, msg, param);
    }
};

} // namespace

IMObject* MakeDocMgr()
{
    auto* mgr = new CDocMgr;
    // The slot is filled only after the constructor has run; code in the constructor cannot reach
    // the manager through it.
    pgp[GP_DOC_MGR] = mgr;
    return mgr;
}

CDocMgr::CDocMgr()
    : m_typeList(MakeStrList())
{
    pgp[GP_CUR_DOC] = nullptr;
    pgp[GP_CUR_CANVAS] = nullptr;
    // Sent to this object directly because the global slot does not name it yet.
    Msg(DOCMGR_ASAVE_CHANGE, nullptr);
}

CDocMgr::~CDocMgr()
{
    // The timer is known by a fixed id, so no handle has to be kept for it.
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(DOCMGR_ASAVE_TIMER_ID));
    if (m_typeList)
        m_typeList->Release();
    if (IMObject* held = GPObj(GP_DOC_RELEASE_AT_EXIT)) {
        // The slot is emptied before the release, so code that runs during it does not find the
        // object there.
        pgp[GP_DOC_RELEASE_AT_EXIT] = nullptr;
        held->Release();
    }
    // Another manager may have taken the slot since; only this one's own entry is cleared.
    if (GPObj(GP_DOC_MGR) == this)
        pgp[GP_DOC_MGR] = nullptr;
}

MRESULT CDocMgr::Msg(unsigned int msg, void* param)
{
    // Just a cast for the messages whose parameter is a path; for the others it must not be read.
    auto path = static_cast<const wchar_t*>(param);
    switch (msg) {
    case SYSTEM_SHUTDOWN_NOTICE: return OnShutdown();
    case STR_CUR_DOC_PATH: return OnCurDocPath();
    case DLG_FILE_NAME: return OnFileName(param);
    case DLG_FILE_CANCEL:
        // A cancelled dialog has to end the switch too, or DOCMGR_SWITCH_DOC would be ignored from
        // then on.
        m_switching = false;
        return 0;
    case DOCMGR_REG_DOC_TYPE_MGR:
        if (param) {
            // The flags are cleared in a copy, which leaves the caller's record as it was.
            FTMREGDATA t = *static_cast<const FTMREGDATA*>(param);
            t.groupFlags = 0;
            m_types.push_back(t);
        }
        return 0;
    case DOCMGR_INIT_LOAD: return OnInitLoad(param);
    case DOCMGR_EXIT: return OnExit(param);
    case DOCMGR_NEW_DOC_DLG: return OnDialogCommand(FDLG_CREATE, path);
    case DOCMGR_NEW_NAMED_DOC: return OnNewNamedDoc(param);
    case DOCMGR_NEW_DATA_DOC: return OnTypeMgrPath(msg, path, false);
    case DOCMGR_OPEN_DOC: return OnDialogCommand(FDLG_OPEN, path);
    case DOCMGR_LOAD_DOC_FILE:
    case DOCMGR_OPEN_FROM_EVENT: return OnLoadDocFile(param);
    case DOCMGR_LOAD_NAMED_DOC_FILE: return OnLoadNamedDocFile(param);
    case DOCMGR_LOAD_DATA_DOC: return OnTypeMgrPath(msg, path, true);
    case DOCMGR_SWITCH_DOC:
        // Only one switch can be pending; further requests are dropped until an answer, a cancel
        // or a name that is too long clears the flag.
        if (m_switching)
            return 0;
        m_switching = true;
        return OnDialogCommand(FDLG_SWITCH, path);
    case DOCMGR_DO_SWITCH_DOC: return OnDoSwitchDoc(param);
    case DOCMGR_RESTORE_DOC: return OnRestoreDoc();
    case DOCMGR_SAVE_DOC: return ToCurrentDoc(DOC_SAVE, nullptr, true);
    case DOCMGR_SAVE_AS_DOC:
        ClosePopup();
        return GPObj(GP_CUR_DOC) ? OnDialogCommand(FDLG_SAVE_AS, path) : 0;
    case DOCMGR_PRINT_DOC: return ToCurrentDoc(DOC_PRINT, nullptr, true);
    case DOCMGR_PRINT_DOC_ENT: {
        // The array lives on this stack frame, so the document has to read it before it returns.
        uintptr_t entry[2] = { ParamValue(param), ParamValue(param) };
        return ToCurrentDoc(DOC_PRINT_ENT, entry, true);
    }
    case DOCMGR_CLOSE_DOC: return OnCloseDoc(param);
    case DOCMGR_DOC_CLOSED: return OnDocClosed(param);
    case DOCMGR_ADD_VIEW: return ToCurrentDoc(DOC_ADD_VIEW, param, true);
    case DOCMGR_MAKE_FILE_NAME_DLG: return OnMakeFileNameDlg(param);
    case DOC_REDRAW: return ToCurrentDoc(DOC_REDRAW, nullptr, false);

    case DOCMGR_NEW_WIN_LOC: return OnNewWinLoc(param);
    case DOCMGR_VALID_WIN_LOC: return OnValidWinLoc(param);
    case DOCMGR_GWINDOW: return OnGWindow(param);
    case DOCMGR_MAKE_DOC_WIN: return OnMakeDocWin(param);
    case DOCMGR_MAKE_STD_VIEWS: return OnMakeStdViews(param);
    case DOCMGR_MAKE_TOOLBAR_WIN: return OnMakeToolbarWin(param);
    case DOCMGR_COUNT_OPEN_DOCS: return OnCountOpenDocs();
    case DOCMGR_FIND_NAMED_DOC: return OnFindNamedDoc(param);
    case DOCMGR_GET_TARGET_DOC:
        // A target document goes before the current one, which is only the fallback.
        return reinterpret_cast<MRESULT>(GPObj(GP_TARGET_DOC) ? GPObj(GP_TARGET_DOC) : GPObj(GP_CUR_DOC));
    case DOCMGR_GET_LAST_LOADED: return reinterpret_cast<MRESULT>(m_lastLoaded);
    case DOCMGR_SET_CUR_DOC: return OnSetCurDoc(param);
    case DOCMGR_GET_CUR_DOC: return reinterpret_cast<MRESULT>(GPObj(GP_CUR_DOC));
    case DOCMGR_SET_CUR_CANVAS:
        GPHold(GP_CUR_CANVAS, static_cast<IMObject*>(param));
        return 0;
    case DOCMGR_GET_CUR_CANVAS: return reinterpret_cast<MRESULT>(GPObj(GP_CUR_CANVAS));
    case DOCMGR_LOCATE_CANVAS: return OnLocateCanvas(param);
    case DOCMGR_CHK_CUR_CANVAS: return OnChkCurCanvas(param);
    case DOCMGR_REDRAW_ALL_DOCS:
        SendToAllDocs(DOC_REDRAW, nullptr);
        return 0;
    case DOCMGR_CLEAR_CURSOR: return OnClearCursor(param);
    case DOCMGR_ASAVE_CHANGE: return OnAsaveChange();
    case DOCMGR_ASAVE_CB: return OnAsaveCb();
    case DOCMGR_ASAVE_CB2:
        SendToAllDocs(DOC_AUTOSAVE, nullptr);
        return 1;
    default:
        return 0;
    }
}

// The document's own result is dropped: senders get 0 whether or not the document did the work.
MRESULT CDocMgr::ToCurrentDoc(unsigned int msg, void* param, bool closePopup)
{
    if (closePopup)
        ClosePopup();
    GPSend(GP_CUR_DOC, msg, param);
    return 0;
}

MRESULT CDocMgr::OnCurDocPath()
{
    const wchar_t* path = PathOf(GPObj(GP_CUR_DOC));
    if (!GPObj(GP_CUR_DOC))
        return 0;
    // The new string is returned without a release here, so it is the caller's to release.
    IStr* s = MakeStr(path);
    s->Msg(STR_TRUNCATE_PATH, nullptr);
    return reinterpret_cast<MRESULT>(s);
}

MRESULT CDocMgr::OnDialogCommand(FDLGTYPE kind, const wchar_t* path)
{
    ClosePopup();
    // Saving under a new name leaves the mode as the last create, open or switch set it.
    if (kind == FDLG_CREATE)
        m_newDocMode = 1;
    else if (kind != FDLG_SAVE_AS)
        m_newDocMode = 0;
    IMObject* cur = GPObj(GP_CUR_DOC);
    if (kind == FDLG_SAVE_AS && !cur)
        return 0;
    // A path from the caller wins; otherwise the dialog starts from the current document, which
    // answers a different message for a new document than for the other kinds.
    const wchar_t* start = path ? path : PathOf(cur, kind == FDLG_CREATE ? DOC_6706 : DOC_GET_PATH);
    // A length equal to FWK_MAX_PATH is refused as well, because the terminating null needs a
    // place; the copy into the answer below relies on this test.
    if (start && std::wcslen(start) >= FWK_MAX_PATH) {
        SysLogName(L"File name too long for the file dialog: ", start);
        // No dialog will open to answer, so a pending switch ends here.
        m_switching = false;
        return 0;
    }
    Ref<DialogAnswer> answer(new DialogAnswer);
    if (start)
        std::wcscpy(answer->path, start);
    // Name and start share one buffer: the start text is what the dialog finds there, and the
    // chosen path replaces it.
    MSGS_FileNameDlg rec { answer.get(), nullptr, answer->path, answer->path, kind,
        kind == FDLG_SAVE_AS ? &m_saveAsFilterIndex : &m_filterIndex, cur };
    Msg(DOCMGR_MAKE_FILE_NAME_DLG, &rec);
    return 0;
}

// Fills m_typeList with pairs, the text shown and then its pattern, and returns the list's own
// buffer, which the next call rebuilds. The entries also stay in m_typeEntries, where
// OnMakeFileNameDlg looks up the filter index.
const wchar_t* CDocMgr::BuildTypeList(FDLGTYPE kind, const wchar_t* name)
{
    const FTMREGDATA* own = name ? TypeOf(name) : nullptr;
    auto* allFiles = reinterpret_cast<const wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(RSC_ALL_FILES)));
    m_typeEntries = BuildDocTypeList(m_types, kind, own ? own->typeMgr : nullptr, allFiles ? allFiles : L"0-All Files");
    if (!m_typeList)
        return nullptr;
    m_typeList->Msg(STRLIST_EMPTY, nullptr);
    for (const DocTypeEntry& e : m_typeEntries) {
        m_typeList->Msg(STRLIST_APPEND, const_cast<wchar_t*>(e.text.c_str()));
        m_typeList->Msg(STRLIST_APPEND, const_cast<wchar_t*>(e.pattern.c_str()));
    }
    return reinterpret_cast<const wchar_t*>(m_typeList->Msg(STRLIST_GET_BUFFER, nullptr));
}

MRESULT CDocMgr::OnMakeFileNameDlg(void* param)
{
    auto* rec = static_cast<MSGS_FileNameDlg*>(param);
    if (!rec)
        return 0;
    // A list given in the record is used as it is; one is built only without it.
    const wchar_t* list = rec->typeList;
    if (!list)
        list = BuildTypeList(rec->kind, rec->name);
    const wchar_t* type = rec->name ? reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_FILE_TYPE, rec->name)) : nullptr;
    m_filterIndex = DocTypeFilterIndex(m_typeEntries, type);
    // Both dialogs write the chosen path into the name buffer, the one the record promises to
    // hold FWK_MAX_PATH characters; the start text is the fallback when the name is empty.
    if (UseDesktopDialogs()) {
        // The desktop's chooser gets no type list, and 0 is returned for it, while the framework's
        // own dialog is returned as an object.
        MakeDlgFileNameSys(rec->target, nullptr, rec->name, rec->start, rec->kind, rec->filterIndex, rec->document);
        return 0;
    }
    return reinterpret_cast<MRESULT>(MakeDlgFileName(rec->target, const_cast<wchar_t*>(list), rec->name,
        rec->start, rec->kind, rec->filterIndex, rec->document));
}

MRESULT CDocMgr::OnFileName(void* param)
{
    // Cleared before the record is checked, so an answer without a name also ends a pending
    // switch.
    m_switching = false;
    auto* rec = static_cast<const MSGS_DlgFileName*>(param);
    if (!rec || !rec->name)
        return 0;
    switch (rec->kind) {
    case FDLG_OPEN:
    case FDLG_CREATE: {
        // The old document stops being current before the load starts, so it is not taken for the
        // new one meanwhile.
        Msg(DOCMGR_SET_CUR_DOC, nullptr);
        // The last field tells the two kinds apart: 1 opens, 0 creates.
        MSGS_DocMgrLoad load { rec->name, nullptr, uint8_t(rec->kind == FDLG_OPEN ? 1 : 0) };
        Msg(DOCMGR_LOAD_DOC_FILE, &load);
        break;
    }
    case FDLG_SAVE_AS:
        // Goes to the document the dialog was made for; the current one may have changed while the
        // dialog was open.
        SendMsg(rec->document, DOC_SAVE_AS, const_cast<wchar_t*>(rec->name));
        break;
    case FDLG_RENAME:
        SendMsg(rec->document, DOC_SET_PATH, const_cast<wchar_t*>(rec->name));
        break;
    case FDLG_SWITCH: {
        MSGS_DocMgrSwitch sw { nullptr, rec->name };
        Msg(DOCMGR_DO_SWITCH_DOC, &sw);
        break;
    }
    default:
        break;
    }
    return 0;
}

MRESULT CDocMgr::OnNewNamedDoc(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrNewNamed*>(param);
    ClosePopup();
    wchar_t full[FWK_MAX_PATH];
    IMObject* cur = GPObj(GP_CUR_DOC);
    // The name is expanded before anything changes, so a failure leaves the current document in
    // place.
    if (!rec || !cur || !Expand(rec->name, full))
        return 0;
    const wchar_t* text = PathOf(cur, DOC_6706);
    // Copied because the text comes from the document, and the next step takes away its place as
    // the current one.
    std::wstring name = text ? text : L"";
    Msg(DOCMGR_SET_CUR_DOC, nullptr);
    MSGS_DocMgrLoadNamed load { name.c_str(), full, 0, rec->flag };
    Msg(DOCMGR_LOAD_NAMED_DOC_FILE, &load);
    return 0;
}
