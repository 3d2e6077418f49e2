// Loading, switching, restoring and closing documents, and the start-up and exit lists.

#include "fwkw/doc/CDocMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbMasterList.h"
#include "fwkc/sdk/IMsgQueue.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/doc/DocList.h"

#include <algorithm>
#include <cwchar>

namespace {

// File types that an open of an existing file always opens, whatever the open flag says.
constexpr const wchar_t* ALWAYS_OPENED[] = { L".kvtpl", L".kv7" };

// The answer may point into the text given here, so path has to outlive it; OnRestoreDoc relies on
// this to find where the type starts.
const wchar_t* FileTypeOf(const wchar_t* path)
{
    return reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_FILE_TYPE, const_cast<wchar_t*>(path)));
}

bool FileExists(const wchar_t* path)
{
    return GPSend(GP_SYSTEM, SYSTEM_F_EXIST, const_cast<wchar_t*>(path)) != 0;
}

const wchar_t* LoadedPathOf(IMObject* doc)
{
    return reinterpret_cast<const wchar_t*>(SendMsg(doc, DOC_GET_PATH));
}

void CloseLoadPopup()
{
    GPSend(GP_WINMGR, WINMGR_POPUP_CLOSE);
}

} // namespace

// out must hold FWK_MAX_PATH characters. It is emptied first, so the test after the send can tell
// an expansion that wrote nothing from one that worked, and a refused name does not leave old text
// behind.
bool CDocMgr::Expand(const wchar_t* name, wchar_t* out) const
{
    out[0] = 0;
    // A name of exactly FWK_MAX_PATH characters is refused too, because its terminator would need
    // one more.
    if (!name || std::wcslen(name) >= FWK_MAX_PATH) {
        SysLogName(L"Document file name too long: ", name ? name : L"");
        return false;
    }
    MSGS_SvcFullFileName rec { out, name };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) || !out[0]) {
        // Without a toolbox (or when the expansion does not fit) the name stands as given,
        // and a name too long for it is refused.
        if (GPObj(GP_SERVICES)) {
            SysLogName(L"Document file name too long: ", name);
            return false;
        }
        // The copy fits because the length was checked at the top.
        std::wcscpy(out, name);
    }
    return true;
}

// The first name to arrive stays: later calls find the buffer filled and leave it alone. The load
// methods call this before they look up the type, so a path of an unregistered type can take the
// place as well.
void CDocMgr::KeepFirstDocName(const wchar_t* full) const
{
    auto* first = reinterpret_cast<wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(RSC_ID_FIRST_DOC)));
    // full came through Expand, so it fits the resource manager's path buffer.
    if (first && !first[0] && std::wcslen(full) < FWK_MAX_PATH)
        std::wcscpy(first, full);
}

// A load sends this after the type manager has answered; a switch or restore sends it again once
// the old document has been told to close.
void CDocMgr::NewUndoMark() const
{
    GPSend(GP_DB_ROOT, DBMASTERLIST_MARK_LIMIT);
}

// The answer points into m_types, so it holds only until that vector changes. Callers take what
// they need from it before or as they send to the type manager, and do not touch it afterwards.
// The comparison ignores case, and the first matching entry wins.
const FTMREGDATA* CDocMgr::TypeOf(const wchar_t* path) const
{
    const wchar_t* type = path ? FileTypeOf(path) : nullptr;
    if (!type || !*type)
        return nullptr;
    for (const FTMREGDATA& t : m_types) {
        if (CompareFolded(t.extension, type) == 0)
            return &t;
    }
    return nullptr;
}

// Makes or opens a document through the type manager registered for the path's type and answers
// it, or 0. A failed load leaves m_lastLoaded and the count as they were.
MRESULT CDocMgr::OnLoadDocFile(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrLoad*>(param);
    if (!rec || !rec->path || !rec->path[0]) {
        SysLogW(L"Asked to load doc file with NULL name. ", L"");
        return 0;
    }
    wchar_t full[FWK_MAX_PATH];
    if (!Expand(rec->path, full))
        return 0;
    SysLogName(L"Loading doc file: ", full);
    KeepFirstDocName(full);
    const FTMREGDATA* type = TypeOf(full);
    if (!type)
        return 0;
    IMObject* mgr = type->typeMgr;
    // Counted before the type manager runs and taken back if nothing comes of it. A document that
    // closes during the load then cannot bring the count to zero and make OnDocClosed quit: with
    // one document open the count is 2 meanwhile, and falls to 1.
    ++m_loadedCount;
    bool alwaysOpened = std::any_of(std::begin(ALWAYS_OPENED), std::end(ALWAYS_OPENED),
        [&](const wchar_t* t) { return CompareFolded(t, type->extension) == 0; });
    IMObject* doc;
    // A path with no file behind it goes to the other branch even when the open flag is set, so
    // the type manager makes a new document under that name.
    if (FileExists(full) && (rec->open || alwaysOpened)) {
        MSGS_FtmOpenFile open { full, rec->area, m_newDocMode };
        doc = reinterpret_cast<IMObject*>(SendMsg(mgr, DOCMGR_FTM_OPEN_FILE, &open));
    } else {
        MSGS_FtmNewFromFile make { full, rec->area };
        doc = reinterpret_cast<IMObject*>(SendMsg(mgr, DOCMGR_FTM_NEW_FROM_FILE, &make));
    }
    if (!doc) {
        --m_loadedCount;
        return 0;
    }
    NewUndoMark();
    // Held without a reference; OnDocClosed clears it when this document goes.
    m_lastLoaded = doc;
    return reinterpret_cast<MRESULT>(doc);
}

// The name picks the type manager, while the contents may come from a different file, filePath,
// which is tested and passed on as given, not expanded. Unlike OnLoadDocFile, a failed load here
// sets m_lastLoaded to null.
MRESULT CDocMgr::OnLoadNamedDocFile(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrLoadNamed*>(param);
    wchar_t full[FWK_MAX_PATH];
    if (!rec || !rec->name || !Expand(rec->name, full))
        return 0;
    SysLogName(L"Loading named doc file: ", full);
    KeepFirstDocName(full);
    const FTMREGDATA* type = TypeOf(full);
    if (!type)
        return 0;
    IMObject* doc;
    if (rec->filePath && FileExists(rec->filePath) && rec->flag) {
        // The record's word stands in for the window area when an existing file is opened; a new
        // document gets it as a plain word.
        MSGS_FtmOpenFile open { rec->filePath, reinterpret_cast<void*>(rec->word), 0 };
        doc = reinterpret_cast<IMObject*>(SendMsg(type->typeMgr, DOCMGR_FTM_OPEN_FILE, &open));
    } else {
        MSGS_FtmNewNamed make { full, rec->filePath, rec->word };
        doc = reinterpret_cast<IMObject*>(SendMsg(type->typeMgr, DOC_FTM_NEW_NAMED, &make));
    }
    NewUndoMark();
    // Only a document made counts: a count for nothing would keep the program from quitting
    // when the last real document closes.
    if (doc)
        ++m_loadedCount;
    m_lastLoaded = doc;
    return reinterpret_cast<MRESULT>(doc);
}

// log decides more than the log line: with it the type manager receives the expanded path, without
// it the path as the caller gave it. The type is looked up from the expanded path either way.
MRESULT CDocMgr::OnTypeMgrPath(unsigned int msg, const wchar_t* path, bool log)
{
    wchar_t full[FWK_MAX_PATH];
    if (!path || !Expand(path, full))
        return 0;
    if (log)
        SysLogName(L"Loading data doc file: ", full);
    const FTMREGDATA* type = TypeOf(full);
    return type ? SendMsg(type->typeMgr, msg, log ? full : const_cast<wchar_t*>(path)) : 0;
}

// Loads a document in the place of another and then closes that one. m_history lists the paths
// switched to, the newest last and each one once; a call without a path steps back through it.
MRESULT CDocMgr::OnDoSwitchDoc(void* param)
{
    auto* rec = static_cast<const MSGS_DocMgrSwitch*>(param);
    IMObject* old = rec && rec->oldDoc ? rec->oldDoc : GPObj(GP_DRAG_DOC) ? GPObj(GP_DRAG_DOC) : GPObj(GP_CUR_DOC);
    // The old document is held to the end, since the messages below may drop other references to
    // it.
    Ref<IMObject> keepOld = Ref<IMObject>::Retain(old);
    SendMsg(old, DOC_AUTOSAVE);

    // The new document is to open where the old one is: the window under the pointer's control
    // comes first, then the one showing the old document's view.
    DOCWINLOC area {};
    if (IMObject* under = GPObj(GP_ROLLOVER_CTL)) {
        MSGS_DocMgrGWindow gw { under, &area };
        Msg(DOCMGR_GWINDOW, &gw);
    } else if (old) {
        if (auto* view = reinterpret_cast<IMObject*>(old->Msg(DOC_GET_VIEW, nullptr))) {
            MSGS_DocMgrGWindow gw { reinterpret_cast<IMObject*>(view->Msg(VIEW_6804, nullptr)), &area };
            Msg(DOCMGR_GWINDOW, &gw);
        } else {
            old->Msg(DOC_MAKE_WINDOW, &area);
        }
    }

    std::wstring path;
    if (!rec || !rec->path) {
        if (m_history.size() < 2)
            return 0;
        // Moves the last path to the front, so A, B, C becomes C, A, B and B is loaded; the next
        // call gives B, C, A and loads A. Repeated calls thus go round the whole list. With fewer
        // than two paths there is nothing to go back to.
        std::rotate(m_history.rbegin(), m_history.rbegin() + 1, m_history.rend());
        path = m_history.back();
    } else {
        path = rec->path;
        // The first switch also records where it started from, so that a later call without a path
        // can return there.
        if (m_history.empty() && old && LoadedPathOf(old))
            m_history.emplace_back(LoadedPathOf(old));
        // Paths compare exactly: names differing in case are different files here.
        for (auto it = m_history.end(); it != m_history.begin();) {
            // The path is taken out of its old place before it is added at the end: with A, B, C a
            // switch to A gives B, C, A. This is what keeps each path in the list once.
            --it;
            if (*it == path) {
                m_history.erase(it);
                break;
            }
        }
        m_history.push_back(path);
    }
    // The path is a local copy, so its text stays valid for the whole load whatever happens to the
    // caller's record or to m_history.
    MSGS_DocMgrLoad load { path.c_str(), &area, 1 };
    auto* doc = reinterpret_cast<IMObject*>(Msg(DOCMGR_LOAD_DOC_FILE, &load));
    if (!doc)
        return 0;
    // The new document is loaded and current before the old one closes. Closing first could take
    // m_loadedCount to zero, and OnDocClosed would then quit the program.
    Msg(DOCMGR_SET_CUR_DOC, doc);
    CloseReplaced(old, doc);
    NewUndoMark();
    return reinterpret_cast<MRESULT>(doc);
}

// Reloads the current document from its ".prior" backup if there is one, otherwise from its own
// file, and closes the copy that was open. The answer is 0 on success too.
MRESULT CDocMgr::OnRestoreDoc()
{
    IMObject* doc = GPObj(GP_DRAG_DOC) ? GPObj(GP_DRAG_DOC) : GPObj(GP_CUR_DOC);
    const wchar_t* p = LoadedPathOf(doc);
    if (!doc || !p)
        return 0;
    // Copied because the text comes from the document that is about to be closed.
    std::wstring path = p;
    Ref<IMObject> keep = Ref<IMObject>::Retain(doc);
    const wchar_t* typeAt = FileTypeOf(path.c_str());
    size_t split = typeAt && *typeAt ? size_t(typeAt - path.c_str()) : path.size();
    // FileTypeOf points into path's own buffer only when path is the text it was given.
    if (split > path.size())
        split = path.size();
    std::wstring rest = path.substr(0, split), type = path.substr(split);
    std::wstring name = path;
    const wchar_t* restType = FileTypeOf(rest.c_str());
    // For "b.kvtpl" rest is "b" and type is ".kvtpl", so the backup looked for is "b.prior.kvtpl".
    // A document that is itself such a backup is reloaded under its own name, not searched for a
    // backup of the backup.
    if (!(restType && CompareFolded(restType, L".prior") == 0)) {
        std::wstring prior = rest + L".prior" + type;
        if (prior.size() >= FWK_MAX_PATH)
            SysLogName(L"Backup name too long: ", prior.c_str());
        else if (FileExists(prior.c_str()))
            name = prior;
    }
    DOCWINLOC area {};
    IMObject* areaOf = GPObj(GP_CUR_WINDOW);
    if (!areaOf) {
        if (auto* view = reinterpret_cast<IMObject*>(doc->Msg(DOC_GET_VIEW, nullptr)))
            areaOf = reinterpret_cast<IMObject*>(view->Msg(VIEW_6804, nullptr));
    }
    if (areaOf) {
        MSGS_DocMgrGWindow gw { areaOf, &area };
        Msg(DOCMGR_GWINDOW, &gw);
    }
    MSGS_DocMgrLoad load { name.c_str(), &area, 1 };
    auto* loaded = reinterpret_cast<IMObject*>(Msg(DOCMGR_LOAD_DOC_FILE, &load));
    if (!loaded)
        return 0;
    Msg(DOCMGR_SET_CUR_DOC, loaded);
    // The text may have come from the backup file, so the document is given its original path
    // back; otherwise it would go on under the ".prior" name.
    loaded->Msg(DOC_SET_PATH, const_cast<wchar_t*>(path.c_str()));
    CloseReplaced(doc, loaded);
    NewUndoMark();
    return 0;
}

void CDocMgr::CloseReplaced(IMObject* old, IMObject* loaded)
{
    // The reference keeps loaded's address from being reused while old closes, so a match in the
    // list below can only be this document.
    Ref<IMObject> keep = Ref<IMObject>::Retain(loaded);
    if (!old)
        return;
    Msg(DOCMGR_CLOSE_DOC, old);
    // The old document's window, as it goes, leaves no document current, and the manager then
    // picks the first open one, which may be any other document: the one just loaded in its
    // place is the one the user works on, so it is made current again (unless it went meanwhile).
    if (GPObj(GP_CUR_DOC) == loaded)
        return;
    for (auto& open : DocumentsSnapshot()) {
        if (open.get() == loaded) {
            Msg(DOCMGR_SET_CUR_DOC, loaded);
            break;
        }
    }
}

// Closes the document's windows, not the document itself. A null param means the current document,
// and a nonzero answer to DOC_ASK_CLOSING stops before a window is touched. The answer is 0 in all
// cases, so a caller cannot tell from it whether anything closed.
MRESULT CDocMgr::OnCloseDoc(void* param)
{
    CloseLoadPopup();
    IMObject* doc = param ? static_cast<IMObject*>(param) : GPObj(GP_CUR_DOC);
    if (!doc || doc->Msg(DOC_ASK_CLOSING, nullptr))
        return 0;
    auto* view = reinterpret_cast<IMObject*>(doc->Msg(DOC_GET_VIEW, nullptr));
    if (!view)
        return 0;
    Ref<IMObject> keep = Ref<IMObject>::Retain(doc);
    // The windows are read first: closing one takes its view out of the chain being walked.
    std::vector<Ref<IMObject>> windows;
    // The chain ends at this object as well as at null, so both are tested.
    auto* end = reinterpret_cast<IMObject*>(view->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* child = reinterpret_cast<IMObject*>(view->Msg(DBOBJECT_FIRST_SL, nullptr)); child && child != end;
         child = reinterpret_cast<IMObject*>(child->Msg(DBOBJECT_NEXT_MAIN, nullptr))) {
        auto* shown = reinterpret_cast<IMObject*>(child->Msg(VIEW_6804, nullptr));
        auto* window = reinterpret_cast<IMObject*>(SendMsg(shown, CTL_WINDOW));
        // Several views may be shown in one window; it is listed once so that it gets a single
        // WIN_CLOSE.
        if (window && std::none_of(windows.begin(), windows.end(), [&](auto& w) { return w.get() == window; }))
            windows.push_back(Ref<IMObject>::Retain(window));
    }
    for (auto& window : windows)
        window->Msg(WIN_CLOSE, nullptr);
    return 0;
}

// Removes the manager's pointers to a document that is going, and quits the program after the last
// one. The listener is told after the current document is cleared but before the drag and target
// slots are, so it can still find the document there.
MRESULT CDocMgr::OnDocClosed(void* param)
{
    auto* doc = static_cast<IMObject*>(param);
    if (!doc)
        return 0;
    if (m_lastLoaded == doc)
        m_lastLoaded = nullptr;
    if (GPObj(GP_CUR_DOC) == doc)
        pgp[GP_CUR_DOC] = nullptr;
    GPSend(GP_DOC_CLOSED_LISTENER, DOCMGR_DOC_CLOSED, doc);
    for (unsigned slot : { GP_DRAG_DOC, GP_TARGET_DOC, GP_DOC_CLOSED_SLOT }) {
        if (GPObj(slot) == doc)
            pgp[slot] = nullptr;
    }
    if (m_loadedCount > 0 && --m_loadedCount == 0)
        GPSend(GP_WINMGR, CTL_LAST_DOC_CLOSED);
    MSGS_MsgQueuePost post { doc, DOC_67FD, 0, nullptr };
    GPSend(GP_MAIN_QUEUE, MSGQUEUE_POST, &post);
    // The count is read again here because the messages above may have led to another load, in
    // which case the program goes on.
    if (m_loadedCount == 0 && !GPSend(GP_SYSTEM, SYSTEM_IS_SHUTTING_DOWN))
        GPSend(GP_SYSTEM, SYSTEM_QUIT);
    return 0;
}

// Reads back the list OnExit wrote: a LOADDOC line for each document, followed by lines that
// document wrote itself. Answers 1 when the text is used up, and 0 when a name cannot be read or a
// document rejects its lines.
MRESULT CDocMgr::OnInitLoad(void* param)
{
    auto* text = static_cast<IStr*>(param);
    if (!text)
        return 0;
    text->Msg(STR_SCAN_RESET, nullptr);
    // The explicit null plus the literal's own make two in a row, which ends the keyword list.
    static const wchar_t KEYWORDS[] = L"LOADDOC\0";
    while (!text->Msg(STR_SCAN_AT_EOS, nullptr)) {
        const MRESULT at = text->Msg(STR_GET_SCAN_POS, nullptr);
        if (!text->Msg(STR_SCAN_KEYWORD, const_cast<wchar_t*>(KEYWORDS))) {
            text->Msg(STR_SKIP_TO_SOL, nullptr);
            // If skipping the line did not move the position, the loop would never end, so reading
            // stops here.
            if (text->Msg(STR_GET_SCAN_POS, nullptr) == at)
                break;
            continue;
        }
        // A quoted name is read as the exit list writes it, its escapes undone; a bare one as a
        // file name.
        Ref<IStr> name(MakeStr());
        MSGS_StrScanOut out { name.get() };
        text->Msg(STR_SKIP_WHITE_SPACE, nullptr);
        const auto* all = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
        const bool quoted = all && all[text->Msg(STR_GET_SCAN_POS, nullptr)] == L'"';
        if (!text->Msg(quoted ? STR_SCAN_Q_TEXT : STR_SCAN_FILE_NAME, &out))
            return 0;
        // The position moves past the LOADDOC line before the load, so DOC_67A7 starts at the
        // document's own lines. If the load fails, those lines are skipped by the loop as lines
        // without the keyword.
        text->Msg(STR_SKIP_TO_SOL, nullptr);
        std::wstring path = reinterpret_cast<const wchar_t*>(name->Msg(STR_GET_TEXT_W, nullptr));
        // While this is set OnNewWinLoc answers nonzero, and OnMakeDocWin then makes no window at
        // the default place.
        m_startupLoading = true;
        MSGS_DocMgrLoad load { path.c_str(), nullptr, 1 };
        auto* doc = reinterpret_cast<IMObject*>(Msg(DOCMGR_LOAD_DOC_FILE, &load));
        m_startupLoading = false;
        if (doc && !doc->Msg(DOC_67A7, text))
            return 0;
    }
    return 1;
}

// Writes the start-up list that OnInitLoad reads. The held document is released even when there is
// no text to write to.
MRESULT CDocMgr::OnExit(void* param)
{
    auto* text = static_cast<IStr*>(param);
    if (IMObject* held = GPObj(GP_DOC_RELEASE_AT_EXIT)) {
        pgp[GP_DOC_RELEASE_AT_EXIT] = nullptr;
        held->Release();
    }
    if (!text)
        return 0;
    for (auto& doc : DocumentsSnapshot()) {
        const wchar_t* path = LoadedPathOf(doc.get());
        wchar_t relative[FWK_MAX_PATH] = {};
        MSGS_SvcMakeRelative rel { path, nullptr, relative };
        // Success is judged by the text: the buffer starts out empty, so a failed conversion
        // leaves it empty and the document is left out, as is one without a path.
        if (!path || (GPSend(GP_SERVICES, SVC_MAKE_RELATIVE_FILE_NAME, &rel), !relative[0]))
            continue;
        // A line end in a name would start a line of its own: such a document is not reopened.
        if (WideText::HasControl(relative)) {
            SysLogName(L"Not reopened at the next start (a control character in its name): ", relative);
            continue;
        }
        std::wstring line = L"LOADDOC \"";
        for (const wchar_t* c = relative; *c; ++c) {
            // Quotes and backslashes get a backslash in front, so dir\a"b is written as dir\\a\"b
            // and the quoted name ends where it should.
            if (*c == L'"' || *c == L'\\')
                line += L'\\';
            line += *c;
        }
        line += L"\"\n";
        text->Msg(STR_APPEND_W, line.data());
        // The document's own lines must follow its LOADDOC line directly, since OnInitLoad hands
        // it the text from that point.
        doc->Msg(DOC_67A8, text);
    }
    return 0;
}

MRESULT CDocMgr::OnShutdown()
{
    // Each document once, from a list read before the first release.
    for (auto& doc : DocumentsSnapshot()) {
        // Cleared before the release, so that OnExit finds nothing in the slot to release a second
        // time.
        if (GPObj(GP_DOC_RELEASE_AT_EXIT) == doc.get())
            pgp[GP_DOC_RELEASE_AT_EXIT] = nullptr;
        doc->Release();
    }
    return 0;
}
