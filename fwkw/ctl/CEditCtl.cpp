/*
 * Builds edits from arguments or from a line of dialog text, routes the messages sent to them, and
 * sets and reads their text as strings or as numbers. No number is stored: a setter formats its
 * value into m_text, and a getter scans whatever m_text holds at that moment, typed or set.
 * Setters reset the selection along with the text, because painting, mouse and keys share those
 * indices. Messages that Msg does not list go on to CControl.
 */
#include "fwkw/ctl/CEditCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IButtonCtl.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <memory>

// Without this flag the release that ends a double click would reach DragTo and cut the selection
// of the whole text back to the pointer. A new press in any edit clears it.
bool CEditCtl::s_doubleClick = false;

namespace {

// Runs a value scanner over a copy of the text in a work buffer of the field's size; 1 when it
// read a value.
template <class Rec, class T>
MRESULT ScanValue(IMObject* text, unsigned int scanner, T* out, MRESULT need = 1)
{
    if (!out)
        return 0;
    wchar_t buf[CEditCtl::MAX_CHARS + 1] = {};
    MSGS_StrCopyOut copy { buf, CEditCtl::MAX_CHARS + 1 };
    text->Msg(STR_GET_TEXT_W_COPY, &copy);
    const wchar_t* at = buf;
    uint32_t delim = 0;
    Rec rec { &at, out, &delim };
    // The scanner's answer is measured against need and then reduced to 1 or 0: ED_GET_P3 passes
    // 3, so an answer of 2 counts as a failure, while a single number needs just 1.
    return GPSend(GP_SERVICES, scanner, &rec) >= need ? 1 : 0;
}

} // namespace

IControl* MakeEditCtl(IControl* parent, unsigned int id, CTRLLOC* loc, const wchar_t* text)
{
    return (new CEditCtl(parent, id, loc, text))->AsControl();
}

IControl* MakeEditCtl(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    CTRLLOC loc {};
    auto text = std::make_unique<wchar_t[]>(CtlLineReader::QTEXT_CHARS);
    if (!line.IdLoc(id, loc) || !line.QText(text.get(), CtlLineReader::QTEXT_CHARS)
        || !line.Commit())
        return nullptr;
    return MakeEditCtl(line.Parent(), static_cast<unsigned int>(id), &loc, text.get());
}

CEditCtl::CEditCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text)
    : CControl(parent, id, loc)
    , m_text(MakeStr(text))
{
}

CEditCtl::~CEditCtl()
{
    m_text->Release();
}

MRESULT CEditCtl::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CTLTYPE_EDIT;
    case CTL_LOCATE:
        return OnLocate(param);
    case CTL_MOUSE_EVENT:
        return OnMouseEvent(param);
    case CTL_KEY:
        return OnKey(param);
    case CTL_DRAW:
        return OnDraw(param);
    case CTL_GAIN_FOCUS:
        // The caret shows at once where the focus arrives.
        m_focus = true;
        Repaint();
        return 0;
    case CTL_LOSE_FOCUS:
        return OnLoseFocus(param);
    case CTL_ACCEPTS_TAB:
        return 1;
    case ED_SET_TEXT:
        return OnSetText(param);
    case ED_GET_TEXT:
        return reinterpret_cast<MRESULT>(Text());
    case CTL_GET_SHOWN_TEXT:
        // The string from Shown is a temporary that lives until this statement ends, so its
        // pointer is good during GiveShownText and not after it.
        return GiveShownText(param, Shown(Count()).c_str());
    case ED_EMPTY:
        return OnEmpty(param);
    case ED_SET_EDITABLE:
        m_editable = param != nullptr;
        return 0;
    case ED_SET_PASSWORD:
        m_password = param != nullptr;
        Repaint();
        return 0;
    case ED_SET_ICON:
        m_icon = static_cast<IMObject*>(param);
        return 0;
    case ED_SET_INT:
        return OnSetInt(param);
    case ED_GET_INT:
        return OnGetInt(param);
    case ED_SET_DBL:
    case ED_SET_DBL2:
        return OnSetDbl(param, SVC_FMT_DBL);
    case ED_GET_DBL:
    case ED_GET_DBL2:
        return OnGetDbl(param, SVC_SCAN_DBL);
    case ED_SET_BRNG:
    case ED_SET_BRNG2:
        return OnSetDbl(param, SVC_FMT_BRNG);
    case ED_GET_BRNG:
    case ED_GET_BRNG2:
        return OnGetDbl(param, SVC_SCAN_BRNG);
    case ED_SET_P2:
        return OnSetPoint(param, SVC_FMT_P2);
    case ED_SET_P3:
        return OnSetPoint(param, SVC_FMT_P3);
    case ED_GET_P2:
        return ScanValue<MSGS_SvcScanPoint>(
            m_text, SVC_SCAN_POINT2, static_cast<double*>(param), 2);
    case ED_GET_P3:
        return ScanValue<MSGS_SvcScanPoint>(
            m_text, SVC_SCAN_POINT3, static_cast<double*>(param), 3);
    case ED_SET_HEX:
        return OnSetHex(static_cast<uint32_t>(ParamValue(param)), 10);
    case ED_SET_HEX_BYTE:
        return OnSetHex(static_cast<uint32_t>(ParamValue(param)), 4);
    case ED_ADD_DROP_BUTTON:
        return OnAddDropButton(param);
    case BTN_SELECT_CHANGE:
        return OnDropButtonSelect(param);
    case BTN_SET_STATE:
        return SendMsg(m_dropButton, BTN_SET_STATE, param);
    default:
        return CControl::Msg(msg, param);
    }
}

int32_t CEditCtl::Count() const
{
    return static_cast<int32_t>(m_text->Msg(STR_GET_COUNT, nullptr));
}

const wchar_t* CEditCtl::Text() const
{
    return reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
}

// Plain text is cut to what exists, but bullets are made for whatever count is asked: for the text
// "abc", a count of 5 gives three characters or five bullets. Callers therefore pass no more than
// Count().
std::wstring CEditCtl::Shown(int32_t count) const
{
    constexpr wchar_t BULLET = 0x2022;
    if (m_password)
        return std::wstring(static_cast<size_t>(std::max(count, 0)), BULLET);
    return std::wstring(Text(), static_cast<size_t>(std::clamp(count, 0, Count())));
}

MRESULT CEditCtl::OnLocate(void* param)
{
    CControl::Msg(CTL_LOCATE, param);
    m_layout.left += 2;
    m_layout.top += 2;
    m_layout.right -= 2;
    m_layout.bottom -= 2;
    return 0;
}

MRESULT CEditCtl::OnLoseFocus(void*)
{
    // Cleared before the target is told, so that a repaint during the notification already leaves
    // out the caret and the selection.
    m_focus = false;
    if (m_notify) {
        Ref<IMObject> hold = Ref<IMObject>::Retain(this);
        MSGS_EdLostFocus rec { m_id, AsControl() };
        m_notify->Msg(ED_LOST_FOCUS, &rec);
    }
    Repaint();
    return 0;
}

MRESULT CEditCtl::OnSetText(void* param)
{
    if (param)
        m_text->Msg(STR_SET_TEXT_W, param);
    else
        m_text->Msg(STR_EMPTY, nullptr);
    // The two lengths differ for a long text: with 2000 characters m_length becomes 1023 while the
    // caret goes to 2000, behind the last character. OnDraw and Pos clamp the caret to m_length
    // when they use it.
    m_length = std::min(Count(), MAX_CHARS);
    SetAll(Count());
    Repaint();
    return 0;
}

MRESULT CEditCtl::OnEmpty(void*)
{
    m_text->Msg(STR_EMPTY, nullptr);
    SetAll(0);
    Repaint();
    return 0;
}

// Leaves the selection and m_length alone: the value setters call SetAll(0) first, so the caret
// stands before the number, and the next OnDraw takes m_length from the new text.
void CEditCtl::SetTypedText(const wchar_t* text)
{
    m_text->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(text));
    Repaint();
}

// The number travels in param itself, so a null param is the value 0 and is shown. OnSetDbl and
// OnSetPoint get a pointer instead, and null there leaves the text and selection as they were.
MRESULT CEditCtl::OnSetInt(void* param)
{
    SetAll(0);
    wchar_t buf[SVC_FMT_MAX + 1] = {};
    wchar_t* at = buf;
    MSGS_SvcFmtInt rec { &at, static_cast<int32_t>(ParamValue(param)) };
    GPSend(GP_SERVICES, SVC_FMT_INT, &rec);
    SetTypedText(buf);
    return 0;
}

MRESULT CEditCtl::OnSetDbl(void* param, unsigned int formatter)
{
    if (!param)
        return 0;
    SetAll(0);
    wchar_t buf[SVC_FMT_MAX + 1] = {};
    wchar_t* at = buf;
    MSGS_SvcFmtDbl rec { &at, *static_cast<double*>(param) };
    GPSend(GP_SERVICES, formatter, &rec);
    SetTypedText(buf);
    return 0;
}

MRESULT CEditCtl::OnSetHex(uint32_t value, uint32_t width)
{
    SetAll(0);
    wchar_t buf[SVC_FMT_MAX + 1] = {};
    wchar_t* at = buf;
    MSGS_SvcFmtHex rec { &at, value, width };
    GPSend(GP_SERVICES, SVC_FMT_HEX, &rec);
    SetTypedText(buf);
    return 0;
}

MRESULT CEditCtl::OnGetInt(void* param)
{
    return ScanValue<MSGS_SvcScanInt>(m_text, SVC_SCAN_INT, static_cast<int32_t*>(param));
}

MRESULT CEditCtl::OnGetDbl(void* param, unsigned int scanner)
{
    return ScanValue<MSGS_SvcScanDbl>(m_text, scanner, static_cast<double*>(param));
}

MRESULT CEditCtl::OnSetPoint(void* param, unsigned int formatter)
{
    if (!param)
        return 0;
    SetAll(0);
    wchar_t buf[SVC_FMT_MAX + 1] = {};
    wchar_t* at = buf;
    MSGS_SvcFmtPoint rec { &at, static_cast<const double*>(param) };
    GPSend(GP_SERVICES, formatter, &rec);
    SetTypedText(buf);
    return 0;
}
