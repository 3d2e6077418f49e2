#include "fwkw/ctl/CDlgAlert.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IDialog.h"
#include "fwkw/sdk/ILabelCtl.h"
#include "fwkw/sdk/IWinMgr.h"

#include <cwchar>
#include <string>
#include <utility>
#include <algorithm>

namespace {

constexpr uint32_t LAYOUT_WITH_PICTURE = 120;
constexpr uint32_t LAYOUT_PLAIN = 121;
constexpr uint32_t TITLE_VARIABLE = 700;
constexpr uint32_t TEXT_VARIABLE = 701;
constexpr size_t TITLE_CHARS = 255;
constexpr size_t TEXT_CHARS = 511;
constexpr unsigned int PICTURE_ID = 500;
constexpr unsigned int LABEL_ID = 510;
constexpr unsigned int OK_ID = 598;

wchar_t* Resource(uint32_t id)
{
    return reinterpret_cast<wchar_t*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_ADR, MsgParam(id)));
}

// Copies the title and the text into the resource variables, cut to their sizes. A resource
// manager without the variables answers its first resource (or a marker) for both ids: nothing
// is written there.
void KeepTexts(const wchar_t* title, const wchar_t* text)
{
    wchar_t* titleVar = Resource(TITLE_VARIABLE);
    wchar_t* textVar = Resource(TEXT_VARIABLE);
    if (!titleVar || !textVar || titleVar == textVar || std::wcscmp(titleVar, L"*bad rsc*") == 0)
        return;
    std::wstring t(title, std::min(std::wcslen(title), TITLE_CHARS));
    std::wstring m(text ? text : L"", text ? std::min(std::wcslen(text), TEXT_CHARS) : 0);
    MSGS_SvcCopyW copyTitle { titleVar, t.c_str() };
    GPSend(GP_SERVICES, SVC_COPY_W, &copyTitle);
    MSGS_SvcCopyW copyText { textVar, m.c_str() };
    GPSend(GP_SERVICES, SVC_COPY_W, &copyText);
}

IMObject* Child(IMObject* dialog, unsigned int id)
{
    return reinterpret_cast<IMObject*>(dialog->Msg(DBOBJECT_FIND_CHILD_ID, MsgParam(id)));
}

} // namespace

IMObject* MakeDlgAlert(wchar_t* title, wchar_t* text, IImage* image)
{
    const wchar_t* shown = title ? title : L"Alert:";
    KeepTexts(shown, text);
    auto* handler = new CDlgAlert(text, image);
    // The slot names the alert shown last; it does not own the handler, which lives as long as
    // its dialog.
    pgp[GP_ALERT_SHOWN] = handler;
    const wchar_t* layout = Resource(image ? LAYOUT_WITH_PICTURE : LAYOUT_PLAIN);
    std::wstring description = layout ? layout : L"";
    IControl* dialog = MakeDlgCtl(handler, description.data(), nullptr);
    if (!dialog) {
        // The handler clears slot 92 as it goes.
        handler->Release();
        return nullptr;
    }
    std::wstring cut(shown, std::min(std::wcslen(shown), TITLE_CHARS));
    dialog->Msg(DLG_SET_TITLE, cut.data());
    return GPObj(GP_ALERT_SHOWN);
}

CDlgAlert::CDlgAlert(const wchar_t* text, IImage* image)
    : m_image(image)
    , m_text(text)
{
    if (m_image)
        m_image->AddRef();
}

CDlgAlert::~CDlgAlert()
{
    LeaveEscapeStack();
    if (GPObj(GP_ALERT_SHOWN) == this)
        pgp[GP_ALERT_SHOWN] = nullptr;
    if (m_image)
        m_image->Release();
}

MRESULT CDlgAlert::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case DLG_INIT: return OnInit(param);
    case DLG_END: return OnEnd();
    case CTL_KEY:
        // Only Escape reaches the handler, through the escape stack.
        SendMsg(m_dialog, CTL_REQ_DLG_END);
        return 1;
    case DLG_GET_CTL: return reinterpret_cast<MRESULT>(m_dialog);
    case DLG_SET_TITLE: return OnSetTitle(param);
    default: return 0;
    }
}

MRESULT CDlgAlert::OnInit(void* param)
{
    m_dialog = static_cast<IMObject*>(param);
    if (!m_dialog)
        return 0;
    m_imageCtl = Child(m_dialog, PICTURE_ID);
    m_label = Child(m_dialog, LABEL_ID);
    if (m_imageCtl)
        m_imageCtl->Msg(BTN_SET_IMAGE, m_image);
    if (m_label)
        m_label->Msg(LABEL_SET_TEXT, const_cast<wchar_t*>(m_text ? m_text : L""));
    // The caller's text is read once, here.
    m_text = nullptr;
    GPSend(GP_WINMGR, WINMGR_GRAB_ESC, this);
    m_onEscapeStack = true;
    if (IMObject* ok = Child(m_dialog, OK_ID))
        ok->Msg(CTL_SET_NOTIFY, this);
    return 0;
}

MRESULT CDlgAlert::OnEnd()
{
    if (m_ended)
        return 0;
    m_ended = true;
    LeaveEscapeStack();
    m_dialog = m_label = m_imageCtl = nullptr;
    // The dialog still holds the handler until this call returns.
    Release();
    return 0;
}

MRESULT CDlgAlert::OnSetTitle(void* param)
{
    // A new title only retitles the alert; it does not end it.
    if (m_dialog && !m_ended) {
        m_dialog->Msg(DLG_SET_TITLE, param);
        m_dialog->Msg(CTL_CHANGED, MsgParam(1));
    }
    return 0;
}

void CDlgAlert::LeaveEscapeStack()
{
    if (!std::exchange(m_onEscapeStack, false))
        return;
    // Another alert may have pushed itself since: only this handler's own entry goes.
    GPSend(GP_WINMGR, WINMGR_CLEAR_GRAB_IF, this);
}
