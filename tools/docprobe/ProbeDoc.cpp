/*
 * Keeps a text document in memory and answers the document manager's messages for it, logging to
 * standard output as it goes. A document enters the shared list in its constructor and leaves it
 * in its destructor; its window is made in a separate, later step, and WindowClosed tells the
 * manager before it releases the document. Saves and autosaves meet in SaveInPlace, which hands
 * the text to SaveFile and clears the unsaved mark on success. Printing takes two messages:
 * DOC_PRINT opens the dialog, and PR_BEGIN_PRINT passes the text on to the print manager.
 */
#include "tools/docprobe/ProbeDoc.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDocFile.h"
#include "fwkw/sdk/IDocMgr.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "platform/AtomicFileWriter.h"
#include "platform/RunLoop.h"
#include "platform/SaveTarget.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr MRESULT PROBE_DOC_TYPE_CODE = 0x10067;
constexpr size_t MAX_PATH_CHARS = 259;

// The pointers own nothing. As a local static, the list exists by the time the first document adds
// itself, whatever the order of static initialisation.
std::vector<ProbeDoc*>& Docs()
{
    static std::vector<ProbeDoc*> docs;
    return docs;
}

// The view of a document: shows its window.
class ProbeView : public CDbObject {
public:
    ProbeView(IMObject* parent, IMObject** window)
        : CDbObject(parent, 1)
        , m_window(window)
    {
    }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == VIEW_6804)
            return reinterpret_cast<MRESULT>(*m_window);
        return CDbObject::Msg(msg, param);
    }

private:
    // The address of the document's own window pointer, not a copy of its value: when the document
    // clears or replaces its window, the next VIEW_6804 answers accordingly.
    IMObject** m_window;
};

platform::TimePoint g_start;

double Seconds()
{
    return std::chrono::duration<double>(platform::MainRunLoop().GetClock().Now() - g_start).count();
}

// "dir/name.prior.ext" for "dir/name.ext"; empty when the name has no type.
std::wstring PriorName(const std::wstring& path)
{
    // The last dot counts only after the last slash: "/a.b/notes" has no type, while "/d/x.tar.gz"
    // gives "/d/x.tar.prior.gz".
    size_t slash = path.rfind(L'/');
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    return path.substr(0, dot) + L".prior" + path.substr(dot);
}

// Writes bytes as the file path names: whole beside it and renamed over it, the version it
// replaces kept beside it as "name.prior.ext". False with the system's reason in failure.
bool SaveFile(const std::string& path, const std::string& bytes, std::string& failure)
{
    // Through a link, the file it leads to is saved and its prior version kept beside it.
    platform::SaveTarget target;
    AtomicFileWriter file;
    if (platform::FindSaveTarget(path, target, failure) != 0)
        return false;
    // The new bytes are written in full before the old file is moved, so a write that fails here
    // leaves the old file under its name.
    if (!file.Open(target.path) || !file.Write(bytes.data(), bytes.size())) {
        failure = file.Reason();
        return false;
    }
    const std::string& saved = target.path;
    const std::wstring prior = PriorName(SysText::FromOs(saved));
    const std::string priorOs = SysText::ToOs(prior.c_str());
    // A file that does not exist yet, a name without a type and a prior name over 259 characters
    // get no prior version; the save still goes ahead.
    const bool keepPrior = !prior.empty() && prior.size() <= MAX_PATH_CHARS && target.exists;
    if (keepPrior && rename(saved.c_str(), priorOs.c_str()) != 0) {
        failure = "cannot keep the prior version: " + std::string(std::strerror(errno));
        return false;
    }
    // When a prior version is kept, nothing bears the file's name between the rename above and
    // Commit, so a failed Commit must move the old file back.
    if (!file.Commit()) {
        failure = file.Reason();
        // The file is put back as it was.
        if (keepPrior)
            rename(priorOs.c_str(), saved.c_str());
        return false;
    }
    return true;
}

} // namespace

int ProbeDoc::s_next = 1;

void ProbeDoc::StartClock()
{
    g_start = platform::MainRunLoop().GetClock().Now();
}

ProbeDoc::ProbeDoc(std::wstring path, std::wstring text)
    : CDbObject(GPObj(GP_LIST_DOCUMENTS), 0)
    , m_number(s_next++)
    , m_path(std::move(path))
    , m_text(std::move(text))
{
    Docs().push_back(this);
}

ProbeDoc::~ProbeDoc()
{
    // Taken out first, so that OfWindow cannot find a half-destroyed document while the messages
    // below run.
    std::erase(Docs(), this);
    // A window outliving its document (shutdown releases documents first) asks it nothing more.
    if (m_window)
        m_window->Msg(CTL_SET_DOC_CONTEXT, nullptr);
    if (m_view)
        m_view->Release();
}

// A null window matches the first document that has no window.
ProbeDoc* ProbeDoc::OfWindow(IMObject* window)
{
    for (ProbeDoc* d : Docs()) {
        if (d->m_window == window)
            return d;
    }
    return nullptr;
}

void ProbeDoc::Log(unsigned int msg, const std::wstring& what) const
{
    std::printf("doc %d 0x%x %s\n", m_number, msg, SysText::ToOs(what.c_str()).c_str());
    std::fflush(stdout);
}

void ProbeDoc::Append(const std::wstring& line)
{
    m_text += line + L"\n";
    m_dirty = true;
}

void ProbeDoc::MakeWindow()
{
    MSGS_DocMgrMakeDocWin rec { nullptr, this };
    m_window = reinterpret_cast<IMObject*>(GPSend(GP_DOC_MGR, DOCMGR_MAKE_DOC_WIN, &rec));
    // At shutdown windows go without a close notice to the application: the window's own
    // deletion notice is what tells the document its window is gone.
    if (m_window)
        m_window->Msg(CTL_SET_DEL_NOTIFY, this);
    // The view is made once, with the first window. A later window needs no new one, since the
    // view reads m_window through its address.
    if (m_window && !m_view) {
        m_view = new CDbObject(nullptr, 0);
        new ProbeView(m_view, &m_window);
    }
}

void ProbeDoc::WindowClosed()
{
    // Cleared before the manager is told, so that a DOC_GET_VIEW sent during the notice is
    // answered with null.
    m_window = nullptr;
    // Keeps the document alive to the end of this method, even if the manager or the list drops
    // the last other reference.
    Ref<IMObject> self = Ref<IMObject>::Retain(this);
    GPSend(GP_DOC_MGR, DOCMGR_DOC_CLOSED, this);
    ReleaseFromChain(this);
}

bool ProbeDoc::SaveInPlace(const char* why)
{
    const std::string path = SysText::ToOs(m_path.c_str());
    std::string failure;
    const bool ok = SaveFile(path, SysText::ToOs(m_text.c_str()), failure);
    std::printf("doc %d %s %s: %s\n", m_number, why, path.c_str(), ok ? "saved" : ("not saved: " + failure).c_str());
    std::fflush(stdout);
    // A failed save leaves the mark set, so the next autosave tries again.
    if (ok)
        m_dirty = false;
    return ok;
}

MRESULT ProbeDoc::OnPrintText()
{
    Ref<IStr> text(MakeStr(m_text.c_str()));
    GPSend(GP_PRINT_MGR, PR_BEGIN_PRINT, text.get());
    return 0;
}

MRESULT ProbeDoc::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return PROBE_DOC_TYPE_CODE;
    case CTL_DELETED:
        // Only the current window counts; the late deletion notice of an earlier one must not
        // clear its successor.
        if (param == m_window)
            m_window = nullptr;
        return 0;
    // The answer points into m_path, so it holds only until the path next changes.
    case DOC_GET_PATH:
    case DOC_6706: return reinterpret_cast<MRESULT>(m_path.c_str());
    case DOC_6703: {
        // A new name without a file type takes the document's own (its path's, with the dot).
        const size_t slash = m_path.rfind(L'/'), dot = m_path.rfind(L'.');
        // "/a/notes.txt" gives ".txt"; "/a/.txt" gives none, because the dot directly follows the
        // slash. The result is kept in a member because the caller receives a pointer to its
        // characters.
        m_fileType = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1) ? m_path.substr(dot)
                                                                                                    : std::wstring();
        return m_fileType.empty() ? 0 : reinterpret_cast<MRESULT>(m_fileType.c_str());
    }
    case DOC_SET_PATH:
        if (param)
            m_path = static_cast<const wchar_t*>(param);
        Log(msg, L"set path " + m_path);
        return 0;
    case DOC_SAVE:
        Log(msg, L"save");
        return SaveInPlace("save") ? 1 : 0;
    case DOC_SAVE_AS:
        if (param)
            m_path = static_cast<const wchar_t*>(param);
        Log(msg, L"save as " + m_path);
        return SaveInPlace("save as") ? 1 : 0;
    case DOC_AUTOSAVE: {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", Seconds());
        Log(msg, L"autosave at " + SysText::FromOs(at) + L" s");
        // The request is logged even when there is nothing to save; the file is written only after
        // an Append that no successful save has followed.
        if (m_dirty)
            SaveInPlace("autosave");
        return 0;
    }
    case DOC_PRINT:
        Log(msg, L"print");
        MakeDlgPrint(this, this);
        return 0;
    case PR_BEGIN_PRINT:
        Log(msg, L"print accepted");
        return OnPrintText();
    case PR_DLG_CANCELLED:
        Log(msg, L"print cancelled");
        return 0;
    // The container outlives a closed window, so the window decides whether there is a view to
    // report.
    case DOC_GET_VIEW: return reinterpret_cast<MRESULT>(m_window ? m_view : nullptr);
    case DOC_MAKE_WINDOW: return 0;
    case DOC_ASK_CLOSING: return 0;
    case DOC_673F: return 0;
    case DOC_IS_OPEN: return 1;
    case DOC_67A7:
        Log(msg, L"loaded at start");
        return 1;
    case DOC_67A8:
        Log(msg, L"listed at exit");
        return 0;
    case DOC_67FD:
        Log(msg, L"closed");
        return 0;
    default:
        return CDbObject::Msg(msg, param);
    }
}
