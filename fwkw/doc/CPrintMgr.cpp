/*
 * Runs a print job as a chain of messages that ends in a PDF: Msg sends each one to its handler,
 * the writer is opened at job start, each page is drawn into an offscreen image, and ending the
 * page passes its pixels to the writer. The order is start job, then start page and end page in
 * turn, then end job. m_skipPages gates all of this: while it is set, no page is made or written.
 * The dialog half only picks a file name, kept in m_chosen for the next job, and tells its target
 * to begin printing.
 */
#include "fwkw/doc/CPrintMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkc/sdk/SysLog.h"
#include "fwkc/system/CSystemMac.h"
#include "fwkc/system/FolderTree.h"
#include "fwkw/sdk/IBkImage.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/doc/SysFileChooser.h"

namespace {

constexpr const wchar_t* JOB_FOLDER = L"%Documents";
constexpr const char* JOB_STEM = "qolm print job";
constexpr const wchar_t* JOB_PROPOSAL = L"%Documents/qolm print job.pdf";
constexpr uint32_t PRINT_WHITE = 0xFFFFFFFF;

} // namespace

IMObject* MakePrintMgr()
{
    auto* mgr = new CPrintMgr;
    pgp[GP_PRINT_MGR] = mgr;
    return mgr;
}

MRESULT MakeDlgPrint(IMObject* target, IMObject* doc)
{
    // The document travels as a plain number and comes back to target with PR_BEGIN_PRINT or
    // PR_DLG_CANCELLED. Only the target is retained meanwhile, so the document must be kept alive
    // elsewhere.
    MSGS_PrStartDlg rec { target, reinterpret_cast<uintptr_t>(doc) };
    GPSend(GP_PRINT_MGR, PR_START_DLG, &rec);
    return 0;
}

CPrintMgr::CPrintMgr() = default;

CPrintMgr::~CPrintMgr()
{
    ReleasePage();
    if (m_dlgTarget)
        m_dlgTarget->Release();
    // Cleared only while the slot still names this object, so a manager registered later keeps its
    // place.
    if (GPObj(GP_PRINT_MGR) == this)
        pgp[GP_PRINT_MGR] = nullptr;
}

MRESULT CPrintMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case PR_IS_AVAILABLE:
    case PR_6B11:
    case PR_6B12:
        return 1;
    case PR_START_JOB: return OnStartJob();
    case PR_START_PAGE: return OnStartPage(param);
    case PR_END_PAGE: return OnEndPage();
    case PR_END_JOB: return OnEndJob();
    case PR_ABORT:
        // The job stays open after an abort: the page in progress is dropped, and PR_END_JOB still
        // finishes the file with the pages added before.
        m_skipPages = true;
        return 0;
    case PR_BEGIN_PRINT: return OnBeginPrint(param);
    case PR_COLORS: return OnColors(param);
    case PR_STR_PRINT: return OnStrPrint(param);
    // This is the address of the member, not a copy: it reads as zeros until a first page starts,
    // then follows each new page.
    case PR_GET_RECORD: return reinterpret_cast<MRESULT>(&m_printable);
    case PR_START_DLG: return OnStartDlg(param);
    case PR_END_DLG: return OnEndDlg(param);
    case DLG_FILE_NAME:
    case DLG_FILE_CANCEL: return OnDlgAnswer(msg, param);
    default:
        return 0;
    }
}

std::string CPrintMgr::JobFile(bool& replace) const
{
    // Only a name from the dialog may replace a file, since the save chooser is asked to confirm
    // overwriting; the proposed job name always goes through FreeFileName.
    replace = !m_chosen.empty();
    if (replace)
        return SysText::ToOs(m_chosen.c_str());
    wchar_t folder[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName rec { folder, JOB_FOLDER };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &rec) || !folder[0])
        return {};
    // A new account may have no documents folder yet: it is made as the desktop makes it.
    const std::string os = SysText::ToOs(folder);
    if (!FolderTree::MakePrivate(os))
        return {};
    return platform::FreeFileName(os, JOB_STEM, ".pdf");
}

MRESULT CPrintMgr::OnStartJob()
{
    // Pages stay off until the file is open, so both failure returns below leave start page
    // refusing.
    m_skipPages = true;
    ReleasePage();
    if (m_pdf.Open()) {
        SysLogW(L"Print: a print job is already open", L"");
        return 0;
    }
    // The paper is looked up when a job begins, not at start: most runs print nothing.
    m_paper = platform::DefaultPaper();
    bool replace = false;
    m_jobFile = JobFile(replace);
    if (m_jobFile.empty() || !m_pdf.Begin(m_jobFile, m_paper)) {
        SysLogW(L"Print: cannot make a PDF file: ", SysText::FromOs(m_jobFile).c_str());
        // A failed job uses up the chosen name too; otherwise the next job would try the same file
        // again.
        m_chosen.clear();
        return 0;
    }
    // Done only once the writer is open, because OnEndJob restores the colors only for an open
    // job.
    OnColors(MsgParam(1));
    m_skipPages = false;
    return 1;
}

MRESULT CPrintMgr::OnStartPage(void* param)
{
    auto* rec = static_cast<MSGS_PrStartPage*>(param);
    // Filled before the checks, so a refusal also gives an answer: after an ended page m_draw is
    // null, and that null is what stops the page loop in OnBeginPrint.
    if (rec && rec->draw)
        *rec->draw = m_draw;
    if (rec && rec->device)
        *rec->device = m_device;
    if (m_skipPages || !m_pdf.Open()) {
        m_skipPages = true;
        return 0;
    }
    // A page that was started but never ended is discarded here, not written.
    ReleasePage();
    // The page and the paper in dots: the page lies a margin inside the paper on every side.
    const int32_t m = m_paper.margin;
    m_margins[0] = m_margins[1] = m_margins[2] = m_margins[3] = m;
    m_device = {};
    m_device.rect = { 0, 0, m_paper.pageWidth, m_paper.pageHeight };
    m_device.resolutionX = m_device.resolutionY = platform::PRINT_DPI;
    m_device.kind = DEVICE_KIND_PRINTER;
    // The image covers the whole page, and the printable rectangle lies the margin inside it. A
    // page of 2400 by 3150 dots with a margin of 75 gives 75, 75, 2325, 3075.
    m_printable = { m_device.rect.left + m_margins[0], m_device.rect.top + m_margins[1],
        m_device.rect.right - m_margins[2], m_device.rect.bottom - m_margins[3] };
    m_image = MakeBkImage(&m_device);
    m_draw = m_image ? MakeDraw(m_image) : nullptr;
    if (!m_draw) {
        SysLogW(L"Print: no memory for the page image", L"");
        ReleasePage();
        m_skipPages = true;
        return 0;
    }
    m_image->Msg(IMG_SET_LINK, m_draw);
    // The fill covers the margins as well, so whatever the caller leaves undrawn comes out white.
    m_draw->Msg(DRAW_F_COLOR, MsgParam(PRINT_WHITE));
    m_draw->Msg(DRAW_F_RECT_P, &m_device.rect);
    if (rec && rec->draw)
        *rec->draw = m_draw;
    if (rec && rec->device)
        *rec->device = m_device;
    return 0;
}

MRESULT CPrintMgr::OnEndPage()
{
    if (!m_skipPages && m_image) {
        auto* info = reinterpret_cast<const IMGINFO*>(m_image->Msg(IMG_GET_INFO, nullptr));
        platform::ImageView view;
        if (info && info->pixels) {
            // The view only points at the image's pixels, so AddPage has to run before ReleasePage
            // lets the image go.
            view = { info->pixels, int32_t(info->width), int32_t(info->height), int32_t(info->stride) };
            if (!m_pdf.AddPage(view)) {
                SysLogW(L"Print: a page could not be written", L"");
                // One failed page ends the output: later pages are refused, while the job stays
                // open until PR_END_JOB.
                m_skipPages = true;
            }
        }
    }
    ReleasePage();
    return 0;
}

MRESULT CPrintMgr::OnEndJob()
{
    ReleasePage();
    if (m_pdf.Open()) {
        const bool replace = !m_chosen.empty();
        const int pages = m_pdf.Pages();
        if (m_pdf.Finish(replace))
            SysLogW(L"Print: wrote ", (SysText::FromOs(m_jobFile) + L" (" + std::to_wstring(pages) + L" pages)").c_str());
        else
            SysLogW(L"Print: could not write ", SysText::FromOs(m_jobFile).c_str());
        // Kept inside the open-job branch: an end without a job would otherwise send stale saved
        // values to the palette manager.
        OnColors(MsgParam(0));
    }
    m_chosen.clear();
    m_skipPages = true;
    return 0;
}

// Cuts the image's link to the context before releasing either, so the image is never left linked
// to a context already given up. Each pointer is tested and then nulled, so it also serves a
// half-made page and repeated calls.
void CPrintMgr::ReleasePage()
{
    if (m_image)
        m_image->Msg(IMG_SET_LINK, nullptr);
    if (m_draw)
        m_draw->Release();
    if (m_image)
        m_image->Release();
    m_draw = nullptr;
    m_image = nullptr;
}

// A non-zero param applies this manager's two settings and keeps the palette manager's replies;
// zero sends those replies back. The calls must pair up, since a second non-zero call would
// overwrite the saved values.
MRESULT CPrintMgr::OnColors(void* param)
{
    if (ParamValue(param)) {
        m_savedAllBlack = uint32_t(GPSend(GP_PALETTE_MGR, PALETTEMGR_ALL_BLACK, MsgParam(m_allBlack)));
        m_savedWhiteAsBlack = uint32_t(GPSend(GP_PALETTE_MGR, PALETTEMGR_WHITE_AS_BLACK, MsgParam(m_whiteAsBlack)));
    } else {
        GPSend(GP_PALETTE_MGR, PALETTEMGR_ALL_BLACK, MsgParam(m_savedAllBlack));
        GPSend(GP_PALETTE_MGR, PALETTEMGR_WHITE_AS_BLACK, MsgParam(m_savedWhiteAsBlack));
    }
    return 0;
}

MRESULT CPrintMgr::OnStrPrint(void* param)
{
    auto* rec = static_cast<const MSGS_PrStrPrint*>(param);
    if (!rec)
        return 0;
    // Copied, so the caller's record need not outlive the call. An empty face and a line count of
    // 0 make OnBeginPrint use its defaults.
    m_face = rec->face ? rec->face : L"";
    m_linesPerPage = rec->linesPerPage;
    if (Msg(PR_IS_AVAILABLE, nullptr)) {
        Msg(PR_6B0C, nullptr);
        Msg(PR_BEGIN_PRINT, rec->text);
    }
    return 0;
}

MRESULT CPrintMgr::OnStartDlg(void* param)
{
    auto* rec = static_cast<const MSGS_PrStartDlg*>(param);
    if (!rec)
        return 0;
    if (m_dlgTarget) {
        // One print dialog at a time: the second request is cancelled at once.
        Ref<IMObject> target = Ref<IMObject>::Retain(rec->target);
        // The local reference keeps the target alive while it handles the message.
        SendMsg(target.get(), PR_DLG_CANCELLED, MsgParam(rec->param));
        return 0;
    }
    m_dlgTarget = rec->target ? rec->target->AddRef() : nullptr;
    m_dlgParam = rec->param;
    // The chooser writes its answer here after this call has returned, which is why the buffer is
    // a member and not a local.
    m_dlgPath[0] = 0;
    // The answer comes back as DLG_FILE_NAME or DLG_FILE_CANCEL through the main queue, so the
    // target always hears of the dialog after this call has returned.
    RunSysFileChooser(this, m_dlgPath, JOB_PROPOSAL, FDLG_SAVE_AS, "Print to PDF");
    return 0;
}

MRESULT CPrintMgr::OnDlgAnswer(unsigned int msg, void* param)
{
    auto* rec = static_cast<const MSGS_DlgFileName*>(param);
    if (msg == DLG_FILE_NAME && rec && rec->name && rec->name[0]) {
        // Stored before OnEndDlg, because the target may start its job while handling
        // PR_BEGIN_PRINT, and JobFile reads the name then.
        m_chosen = rec->name;
        return OnEndDlg(MsgParam(1));
    }
    return OnEndDlg(MsgParam(0));
}

MRESULT CPrintMgr::OnEndDlg(void* param)
{
    // The reference held since OnStartDlg moves into the local and the member is cleared before
    // the send, so the target can ask for another dialog from its own handler.
    Ref<IMObject> target(m_dlgTarget);
    m_dlgTarget = nullptr;
    if (ParamValue(param)) {
        SendMsg(target.get(), PR_BEGIN_PRINT, MsgParam(m_dlgParam));
    } else {
        m_chosen.clear();
        SendMsg(target.get(), PR_DLG_CANCELLED, MsgParam(m_dlgParam));
    }
    return 0;
}
