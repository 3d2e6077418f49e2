/*
 * Keeps the string, the scroll position and the row tables that the painting, mouse and key code
 * share. Messages come in through Msg; a new string or a draw runs ParseLines, which records where
 * each shown row starts and how long it is, then sets the scroll bar to match. Scrolling by the
 * bar, by message or by ScrollBy changes m_topLine and sends CTL_DRAW, which parses again from
 * there. Until a draw has measured m_lineHeight no rows can be made.
 */
#include "fwkw/ctl/CMLText.h"

#include "fwkc/object/Ref.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>

namespace {

constexpr uint32_t ML_COLOR_EDIT_BK = 114;
constexpr uint32_t ML_COLOR_EDIT_TEXT = 115;

} // namespace

IControl* MakeMLText(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text)
{
    return (new CMLText(parent, id, loc, text))->AsControl();
}

IControl* MakeMLText(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, [](IControl* owner, unsigned int id, CTRLLOC* loc) {
        return MakeMLText(owner, id, loc, nullptr);
    });
}

CMLText::CMLText(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text)
    : CControl(parent, id, loc)
    , m_text(text)
{
    // Without a string from the caller the control makes one and must release it; a caller's
    // string is not released here, so it has to stay valid for as long as the control uses it.
    if (!m_text) {
        m_text = MakeStr();
        m_ownsText = true;
    }
    m_bkColor = ML_COLOR_EDIT_BK;
    m_textColor = ML_COLOR_EDIT_TEXT;
    CTRLLOC bar { LOC_RIGHT, 0, 0, 0, 0, 20 };
    m_scroll = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), 2, &bar));
    if (m_scroll)
        m_scroll->Msg(CTL_SET_NOTIFY, this);
}

CMLText::~CMLText()
{
    if (m_ownsText)
        m_text->Release();
}

MRESULT CMLText::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CTLTYPE_MLTEXT;
    case CTL_LOCATE:
        return OnLocate(param);
    case CTL_MOUSE_EVENT:
        return OnMouseEvent(param);
    case CTL_KEY:
        return OnKey(param);
    case CTL_DRAW:
        return OnDraw(param);
    case CTL_ACCEPTS_TAB:
        return 1;
    case CTL_GAIN_FOCUS:
        m_focus = true;
        Msg(CTL_DRAW, nullptr);
        return 0;
    case CTL_LOSE_FOCUS:
        return OnLoseFocus(param);
    case CTL_REFRAME_PARENT:
        return OnReframe(param);
    case MLTEXT_QUERY:
        return 1;
    case MLTEXT_SET_CSTR:
        return OnSetCStr(param);
    case MLTEXT_GET_CSTR:
        return reinterpret_cast<MRESULT>(m_text);
    case CTL_GET_SHOWN_TEXT: {
        // The text as the most derived class keeps it: an editor that keeps its own has none here.
        auto* text = reinterpret_cast<IMObject*>(Msg(MLTEXT_GET_CSTR, nullptr));
        return text ? GiveShownText(param, reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr))) : 0;
    }
    case MLTEXT_4903:
        m_readOnly = param != nullptr;
        return 0;
    case MLTEXT_SCROLL_TO_TOP_LINE:
        return OnScrollToTopLine(param);
    case SB_CHANGE:
        return OnScrollChange(param);
    default:
        return CControl::Msg(msg, param);
    }
}

int32_t CMLText::Count() const
{
    return static_cast<int32_t>(m_text->Msg(STR_GET_COUNT, nullptr));
}

const wchar_t* CMLText::Text() const
{
    auto* text = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    return text ? text : L"";
}

MRESULT CMLText::OnLocate(void* param)
{
    CControl::Msg(CTL_LOCATE, param);
    m_layout.left += 2;
    m_layout.top += 2;
    m_layout.right -= 2;
    m_layout.bottom -= 2;
    return 0;
}

MRESULT CMLText::OnLoseFocus(void*)
{
    m_focus = false;
    Msg(CTL_DRAW, nullptr);
    return 0;
}

MRESULT CMLText::OnSetCStr(void* param)
{
    auto* text = static_cast<IStr*>(param);
    if (!text)
        return 0;
    // The control's own string is released before the caller's takes its place; m_ownsText then
    // turns false so the destructor leaves the new one alone.
    if (m_ownsText && text != m_text)
        m_text->Release();
    m_text = text;
    m_ownsText = false;
    SetAll(0);
    m_topLine = 0;
    // A new string also makes the control writable again, so a caller that wants it read-only
    // sends MLTEXT_4903 after this, not before.
    m_readOnly = false;
    m_caretX = 0;
    ParseLines();
    return 0;
}

MRESULT CMLText::OnScrollToTopLine(void* param)
{
    m_topLine = static_cast<int32_t>(ParamValue(param));
    double pos = m_topLine;
    SendMsg(m_scroll, SB_SET_POS, &pos);
    Msg(CTL_DRAW, nullptr);
    return 0;
}

MRESULT CMLText::OnScrollChange(void*)
{
    double pos = 0;
    SendMsg(m_scroll, SB_GET_POS, &pos);
    m_topLine = std::max(0, static_cast<int32_t>(pos));
    Msg(CTL_DRAW, nullptr);
    return 0;
}

int32_t CMLText::RowsThatFit() const
{
    // Rows are painted from the client's top and clipped to the layout rectangle, 2 pixels
    // inside the frame: a row counts when it ends inside that clip, so the last row scrolled
    // into view is shown whole.
    return m_lineHeight > 0 ? std::max(0, (m_layout.bottom - m_client.top) / m_lineHeight) : 0;
}

int32_t CMLText::LastTopLine() const
{
    return std::max(0, m_totalLines - RowsThatFit());
}

void CMLText::ScrollBy(int32_t lines)
{
    // The upper bound does not fall below the current top line, so scrolling down from beyond the
    // last full page does not jump back up. With 50 lines and 20 rows the last top line is 30: 25
    // plus 10 gives 30, while 35 plus 3 stays at 35.
    const int32_t top = std::clamp(m_topLine + lines, 0, std::max(m_topLine, LastTopLine()));
    if (top == m_topLine)
        return;
    m_topLine = top;
    double pos = m_topLine;
    SendMsg(m_scroll, SB_SET_POS, &pos);
    Msg(CTL_DRAW, nullptr);
}

void CMLText::ParseLines()
{
    m_visibleRows = 0;
    if (m_lineHeight <= 0)
        return;
    int32_t rows = RowsThatFit();
    if (rows <= 0)
        return;
    m_rowStart.assign(static_cast<size_t>(rows), 0);
    m_rowLength.assign(static_cast<size_t>(rows), 0);
    const wchar_t* text = Text();
    const int32_t n = Count();
    int32_t i = 0;
    // Lines above m_topLine are walked only to find where the first shown one starts. In "ab", CR,
    // LF, "cd" the rows start at 0 and 4, each 2 long; a text that ends in a line end gets one
    // more, empty row if there is room.
    for (int32_t line = 0; rows > 0; ++line) {
        const bool shown = line >= m_topLine;
        if (shown)
            m_rowStart[static_cast<size_t>(m_visibleRows)] = i;
        int32_t start = i;
        while (i < n && text[i] != 0 && text[i] != 10 && text[i] != 13)
            ++i;
        if (shown) {
            m_rowLength[static_cast<size_t>(m_visibleRows)] = i - start;
            ++m_visibleRows;
            --rows;
        }
        if (i >= n || text[i] == 0)
            break;
        i += (text[i] == 13 && i + 1 < n && text[i + 1] == 10) ? 2 : 1;
    }
    UpdateScrollBar();
}

void CMLText::UpdateScrollBar()
{
    if (!m_scroll)
        return;
    if (m_totalLines <= m_visibleRows) {
        m_scroll->Msg(CTL_SHOW, MsgParam(0));
        return;
    }
    double pos = m_topLine;
    double range = LastTopLine();
    m_scroll->Msg(SB_SET_POS, &pos);
    m_scroll->Msg(SB_SET_RANGE, &range);
    m_scroll->Msg(CTL_SHOW, MsgParam(1));
}
