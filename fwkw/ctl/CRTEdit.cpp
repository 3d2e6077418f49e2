/*
 * Keeps the edit's text, selection, rows and scroll position in step and answers its messages. An
 * edit changes the stored string first, then m_length, then the rows. Layout wraps the rows to the
 * current width and refreshes m_rowCount, which limits the top line. The boxes of the last
 * painting, counted from m_topIndex, turn a mouse point back into a character index.
 */
#include "fwkw/ctl/CRTEdit.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>
#include <string_view>

IControl* MakeRTEdit(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text)
{
    return (new CRTEdit(parent, id, loc, text))->AsControl();
}

IControl* MakeRTEdit(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, [](IControl* owner, unsigned int id, CTRLLOC* loc) {
        // Starts without a string: until MLTEXT_SET_CSTR brings one, Layout answers false.
        return MakeRTEdit(owner, id, loc, nullptr);
    });
}

CRTEdit::CRTEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text)
    : CControl(parent, id, loc)
    , m_text(text)
{
    if (m_text) {
        m_text->AddRef();
        ToLineFeeds(m_text);
    }
    m_font = reinterpret_cast<IMObject*>(GPSend(GP_INT_FONT_MGR, INTFONT_MAKE_FONT, nullptr));
    m_boxes = MakeArray(sizeof(RECT), 1024, 1);
    CTRLLOC bar { LOC_RIGHT, 0, 0, 0, 0, 20 };
    m_scroll = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), 2, &bar));
    if (m_scroll) {
        m_scroll->Msg(CTL_SET_NOTIFY, this);
        double pos = 0, range = 1, page = 8;
        m_scroll->Msg(SB_SET_POS, &pos);
        m_scroll->Msg(SB_SET_RANGE, &range);
        m_scroll->Msg(SB_SET_PDELTA, &page);
    }
    m_bkColor = 0xFFFFFFFF;
    m_rows.SetReader([this](int32_t from, int32_t to) { return Chars(from, to); });
    // During construction this reaches CRTEdit's own StoredCount, not a derived class's override,
    // so a class with its own store has to lay out again.
    Relayout();
    SetAll(m_length);
}

CRTEdit::~CRTEdit()
{
    // Gives up the focus first, or the global focus pointer would still name a destroyed control.
    if (GPObj(GP_FOCUS_CTL) == this)
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
    if (m_font)
        m_font->Release();
    if (m_boxes)
        m_boxes->Release();
    if (m_text)
        m_text->Release();
}

MRESULT CRTEdit::Msg(unsigned int msg, void* param)
{
    // The second-lowest byte picks the handler: 0x01xx goes straight to CDbObject, ahead of the
    // switch. Of the messages without a case, 0x41xx goes to CControl and the rest answer 0.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CTLTYPE_MLTEXT;
    case CTL_MOUSE_EVENT:
        return OnMouse(param);
    case CTL_KEY:
        return OnKey(param);
    case CTL_DRAW:
        return OnDraw(param);
    case MLTEXT_QUERY:
        return 1;
    case MLTEXT_SET_CSTR:
        return OnSetCStr(param);
    case MLTEXT_GET_CSTR:
        return reinterpret_cast<MRESULT>(m_text);
    case MLTEXT_SCROLL_TO_TOP_LINE:
        return OnScrollTo(param);
    case SB_CHANGE:
        return OnScrollChange(param);
    default:
        return (msg & 0xff00) == 0x4100 ? CControl::Msg(msg, param) : 0;
    }
}

const wchar_t* CRTEdit::Text() const
{
    auto* text = m_text ? reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    return text ? text : L"";
}

void CRTEdit::ToLineFeeds(IStr* text)
{
    const auto* w = reinterpret_cast<const wchar_t*>(text->Msg(STR_GET_TEXT_W, nullptr));
    const auto n = static_cast<size_t>(text->Msg(STR_GET_COUNT, nullptr));
    if (w && std::wstring_view(w, n).find(L'\r') != std::wstring_view::npos)
        text->Msg(STR_CVT_EOL_TYPE, MsgParam(STR_EOL_LF));
}

int32_t CRTEdit::StoredCount() const
{
    return m_text ? static_cast<int32_t>(m_text->Msg(STR_GET_COUNT, nullptr)) : 0;
}

void CRTEdit::Relayout()
{
    m_length = StoredCount();
    m_rows.Reset(m_length);
}

void CRTEdit::ClampSelection()
{
    // m_selStart comes first because it is the lower bound for m_selEnd. With length 5, a
    // selection of 7 to 9 becomes 5 to 5.
    m_selStart = std::clamp(m_selStart, 0, m_length);
    m_selEnd = std::clamp(m_selEnd, m_selStart, m_length);
    m_anchor = std::clamp(m_anchor, 0, m_length);
}

bool CRTEdit::Layout()
{
    if (!m_text || !m_font)
        return false;
    // The creator may have changed its string without telling: its rows are then measured anew.
    if (StoredCount() != m_rows.Length()) {
        Relayout();
        ClampSelection();
    }
    MSGS_FtTextStyle style { m_lineHeight, 0, 0, 0 };
    m_font->Msg(FTFONT_SET_TEXT_STYLE, &style);
    // A control 300 wide with margin 4 and no gutter leaves 292 for text; a very narrow one still
    // gets a width of 1.
    const int32_t width = (m_layout.right - m_layout.left) - 2 * m_margin - Gutter();
    m_rows.SetWidth(m_font, std::max(width, 1));
    m_rowCount = m_rows.RowCount();
    return true;
}

void CRTEdit::DeleteRange(int32_t start, int32_t end)
{
    // The range excludes end. With length 10, deleting 8 to 15 is cut to 8 to 10 and leaves length
    // 8. The selection is not adjusted here.
    start = std::clamp(start, 0, m_length);
    end = std::clamp(end, start, m_length);
    if (end == start)
        return;
    StoreDelete(start, end - start);
    m_length -= end - start;
    m_rows.Deleted(m_length, start, end - start);
}

void CRTEdit::StoreDelete(int32_t at, int32_t n)
{
    MSGS_StrDelete del { static_cast<uint32_t>(at), static_cast<uint32_t>(n) };
    m_text->Msg(STR_DELETE, &del);
}

int32_t CRTEdit::StoreInsert(int32_t at, const wchar_t* text, int32_t n)
{
    MSGS_StrInsertW ins { text, at, static_cast<uint32_t>(n) };
    m_text->Msg(STR_INSERT_W, &ins);
    // m_length still holds the count from before the insertion, so the difference is the real
    // growth: 10 before and 13 now gives 3. InsertText must therefore update m_length only
    // afterwards.
    return StoredCount() - m_length;
}

void CRTEdit::InsertText(int32_t at, const wchar_t* text, int32_t n)
{
    if (!m_text || n <= 0)
        return;
    at = std::clamp(at, 0, m_length);
    const int32_t added = StoreInsert(at, text, n);
    m_length += added;
    m_rows.Inserted(m_length, at, added);
}

MRESULT CRTEdit::OnSetCStr(void* param)
{
    auto* text = static_cast<IStr*>(param);
    // The new reference is taken before the old one is dropped, so setting the string already held
    // cannot destroy it.
    if (text)
        text->AddRef();
    if (m_text)
        m_text->Release();
    m_text = text;
    if (m_text)
        ToLineFeeds(m_text);
    Relayout();
    SetAll(m_length);
    m_topLine = 0;
    return 0;
}

int32_t CRTEdit::RowsInView() const
{
    // Rows are painted while their top stays above the bottom less one line.
    const int32_t room = (m_layout.bottom - m_lineHeight) - (m_layout.top + 4 + m_margin);
    // With top 0, bottom 200, line height 16, margin 4 and a row step of 16, room is 176 and the
    // answer 12: row tops run from 8 to 184.
    return room < 0 ? 0 : room / std::max(RowStep(), 1) + 1;
}

void CRTEdit::SetTop(int32_t row)
{
    m_topLine = std::clamp(row, 0, std::max(m_rowCount - 1, 0));
    double pos = m_topLine;
    SendMsg(m_scroll, SB_SET_POS, &pos);
}

bool CRTEdit::ShowRow(int32_t row)
{
    const int32_t view = std::max(RowsInView(), 1);
    int32_t top = m_topLine;
    if (row < top)
        top = row;
    else if (row >= top + view)
        top = row - view + 1;
    if (top == m_topLine)
        return false;
    SetTop(top);
    return true;
}

MRESULT CRTEdit::OnScrollTo(void* param)
{
    Layout();
    SetTop(static_cast<int32_t>(ParamValue(param)));
    Msg(CTL_DRAW, nullptr);
    return 0;
}

MRESULT CRTEdit::OnScrollChange(void*)
{
    double pos = 0;
    SendMsg(m_scroll, SB_GET_POS, &pos);
    Layout();
    // Sets m_topLine directly, since SetTop would send the position back to the bar it came from.
    // The cast drops fractions: 3.7 gives row 3.
    m_topLine = std::clamp(static_cast<int32_t>(pos), 0, std::max(m_rowCount - 1, 0));
    Refresh();
    return 0;
}

const RECT* CRTEdit::Boxes() const
{
    return m_boxes ? reinterpret_cast<const RECT*>(m_boxes->Msg(ARY_DATA_PTR, nullptr)) : nullptr;
}

int32_t CRTEdit::BoxCount() const
{
    return m_boxes && Boxes() ? static_cast<int32_t>(m_boxes->Msg(ARY_COUNT, nullptr)) : 0;
}

const RECT* CRTEdit::BoxOf(int32_t index) const
{
    const int32_t i = index - m_topIndex;
    return i >= 0 && i < BoxCount() ? Boxes() + i : nullptr;
}

int32_t CRTEdit::IndexAtPoint(int32_t x, int32_t y)
{
    const RECT* boxes = Boxes();
    const int32_t n = BoxCount();
    int32_t i = 0;
    for (; i < n && boxes[i].top <= y; ++i) {
        const RECT& b = boxes[i];
        if (y > b.bottom)
            continue;
        if (x < b.left)  // left of the row: its first character
            return std::min(m_topIndex + i, m_length);
        // The nearer edge wins: in a box from 10 to 20, x 12 gives this character's index and x 16
        // the next one. The limit matters when the text has shrunk since the painting.
        if (x <= b.right)
            return std::min(m_topIndex + i + (x > (b.left + b.right) / 2 ? 1 : 0), m_length);
    }
    // Below the last painted character the answer is the index after it; with no boxes at all it
    // is m_topIndex.
    if (i >= n)
        return n ? std::min(m_topIndex + n, m_length) : m_topIndex;
    // Left of or past the row that holds y: the end of the row above the box that stopped us.
    return std::clamp(m_topIndex + i - 1, 0, m_length);
}

void CRTEdit::NotifyEdited()
{
    SendMsg(m_notify, CTL_TEXT_EDITED, this);
}
