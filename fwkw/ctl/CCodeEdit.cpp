/*
 * Specialises the RT edit for code: its text lives in a gap buffer, m_buffer, while m_text is a
 * string copy brought up to date on demand. Edits reach the buffer through StoreInsert and
 * StoreDelete, which mark the string as behind; CurrentText rebuilds it. Painting is split into
 * PaintOpen, PaintRow and PaintClose, which add the clip, the row numbers and the frame. Mouse
 * drags near the top or bottom edge start a timer, and each timeout moves the view one row and
 * extends the selection until an end is reached or the drag leaves the edge.
 */
#include "fwkw/ctl/CCodeEdit.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ITimeMgr.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr uint32_t ROW_NUMBER_COLOUR = 0xFFE0A080;
constexpr uint32_t GUTTER_LINE_COLOUR = 0xFFE0E0E0;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t JUSTIFY_RIGHT = 8;
constexpr uint32_t HOT_SCROLL_MS = 16;
constexpr uint32_t TEXT_GRANULARITY = 64 * 1024;

} // namespace

IControl* MakeCodeEdit(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CCodeEdit(parent, id, loc))->AsControl();
}

IControl* MakeCodeEdit(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeCodeEdit);
}

CCodeEdit::CCodeEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CRTEdit(parent, id, loc, nullptr)
{
    m_text = MakeStr();
    // A typed key grows the text by one: it should not move the whole text to a new block.
    m_text->Msg(STR_SET_GRANULARITY, MsgParam(TEXT_GRANULARITY));
    if (m_font)
        m_font->Release();
    // The font set up by the base is released just above, because this pointer replaces it and the
    // reference would otherwise be lost.
    m_font = reinterpret_cast<IMObject*>(
        GPSend(GP_INT_FONT_MGR, INTFONT_MAKE_FONT, const_cast<wchar_t*>(L"monos.ttf")));
    m_lineHeight = 18;
    // Virtual calls made inside the base constructor do not reach this class, so this is the first
    // layout that can use its gutter and its row step of 18 + 5 = 23 pixels.
    Relayout();
}

CCodeEdit::~CCodeEdit()
{
    // No repaint here: Refresh would send a message through an object that is already being
    // destroyed. The timer must still go, since it holds a pointer to this editor.
    if (m_hotScroll)
        StopHotScroll(false);
}

MRESULT CCodeEdit::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case TIMEMGR_TIMEOUT:
        return OnTimeout();
    case CTL_MOUSE_EVENT:
        return OnMouseEvent(param);
    case MLTEXT_LOAD_OBJ:
        return OnLoad(param);
    case MLTEXT_GET_OBJ:
        return OnGetText(param);
    // The plain character forms are answered with 0 here so that the base never handles them; text
    // goes in and out as string objects, through OnLoad and OnGetText.
    case MLTEXT_SET_CSTR:
    case MLTEXT_GET_CSTR:
        return 0;
    default:
        return CRTEdit::Msg(msg, param);
    }
}

// Replaces the whole text. The buffer must hold line feeds only, so text with a carriage return is
// first converted in m_text and then copied to the buffer, which leaves both in step. A null
// source changes nothing and returns 0.
MRESULT CCodeEdit::OnLoad(void* param)
{
    auto* source = static_cast<IStr*>(param);
    if (!source)
        return 0;
    const auto* chars = reinterpret_cast<const wchar_t*>(source->Msg(STR_GET_TEXT_W, nullptr));
    const auto n = chars ? static_cast<int32_t>(source->Msg(STR_GET_COUNT, nullptr)) : 0;
    // The view is built with an explicit count, so a null character inside the text does not end
    // the search early. If the source gives no characters, n is 0 and the view is empty.
    if (std::wstring_view(chars ? chars : L"", size_t(n)).find(L'\r') == std::wstring_view::npos) {
        // Line feeds already: the buffer takes the text and the string follows when asked.
        m_buffer.Assign(chars, n);
        m_text->Msg(STR_EMPTY, nullptr);
        m_stringBehind = true;
    } else {
        m_text->Msg(STR_SET_TEXT, source);
        ToLineFeeds(m_text);
        m_buffer.Assign(reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr)),
            static_cast<int32_t>(m_text->Msg(STR_GET_COUNT, nullptr)));
        m_stringBehind = false;
    }
    Relayout();
    SetAll(m_length);
    return 1;
}

MRESULT CCodeEdit::OnGetText(void* param)
{
    auto* out = static_cast<IStr*>(param);
    if (!out)
        return 0;
    out->Msg(STR_SET_TEXT, CurrentText());
    // The line ends are converted in the caller's string and not in m_text, which has to keep
    // matching the buffer.
    out->Msg(STR_CVT_EOL_TYPE, MsgParam(STR_EOL_NATIVE));
    return 1;
}

void CCodeEdit::StoreDelete(int32_t at, int32_t n)
{
    m_buffer.Erase(at, n);
    m_stringBehind = true;
}

// Returns how much the buffer really grew, not n, so the caller can keep its positions right even
// if the buffer takes less than it was offered.
int32_t CCodeEdit::StoreInsert(int32_t at, const wchar_t* text, int32_t n)
{
    const int32_t before = m_buffer.Length();
    m_buffer.Insert(at, text, n);
    m_stringBehind = true;
    return m_buffer.Length() - before;
}

// Brings m_text up to date if edits were made since the last read; otherwise returns it at once.
// The editor keeps ownership of the string.
IStr* CCodeEdit::CurrentText()
{
    if (m_stringBehind) {
        // Sized first, then written whole (the text may hold any character, a null too).
        const int32_t n = m_buffer.Length();
        m_text->Msg(STR_SET_COUNT, MsgParam(n));
        auto* chars = reinterpret_cast<wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
        // Copying is done only if the string really reached n characters, since CopyTo writes the
        // whole buffer. On failure the flag stays set, so the next read tries again.
        if (chars && m_text->Msg(STR_GET_COUNT, nullptr) == MRESULT(n)) {
            m_buffer.CopyTo(chars);
            m_stringBehind = false;
        }
    }
    return m_text;
}

void CCodeEdit::PaintOpen(IMObject* draw)
{
    // This push is matched by the pop at the start of PaintClose, so the two must be called in
    // pairs around the rows.
    draw->Msg(CLIP_PUSH, nullptr);
    RECT clip = m_rect;
    draw->Msg(CLIP_RECT, &clip);
    CtlPaint::UsePromptText(this);
}

// Draws the number of one row, right-justified at 54 pixels from the left edge, just short of the
// gutter line at 58. The text colour is put back afterwards so that the row's own text is not
// affected.
void CCodeEdit::PaintRow(IMObject* draw, int32_t row, int32_t y)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", row);
    wchar_t number[16];
    size_t i = 0;
    // Digits and the minus sign have the same codes in both character types, so a cast widens
    // them. A 32-bit number needs at most 11 characters, well within the 16.
    for (; digits[i] && i + 1 < 16; ++i)
        number[i] = static_cast<wchar_t>(digits[i]);
    number[i] = 0;
    const auto previous = draw->Msg(DRAW_T_COLOR, MsgParam(ROW_NUMBER_COLOUR));
    MSGS_DrawJustifiedText text { m_rect.left + 54, y - 3, JUSTIFY_RIGHT, number };
    draw->Msg(DRAW_JUSTIFIED_TEXT, &text);
    draw->Msg(DRAW_T_COLOR, MsgParam(previous));
}

void CCodeEdit::PaintClose(IMObject* draw)
{
    // The clip goes first, because the frame drawn below reaches outside m_rect's clip or lies on
    // its edge, depending on the layout.
    draw->Msg(CLIP_POP, nullptr);
    double pos = m_topLine, range = m_rowCount;
    SendMsg(m_scroll, SB_SET_POS, &pos);
    SendMsg(m_scroll, SB_SET_RANGE, &range);
    const RECT& a = m_layout;
    draw->Msg(DRAW_L_COLOR, MsgParam(WHITE));
    MSGS_DrawLine edge { a.right, a.top, a.right, a.bottom };
    draw->Msg(DRAW_D_LINE_P, &edge);
    edge = { a.right - 1, a.top, a.right - 1, a.bottom };
    draw->Msg(DRAW_D_LINE_P, &edge);
    draw->Msg(DRAW_L_COLOR, MsgParam(m_color0));
    RECT outer { a.left - 6, a.top, a.right + 1, a.bottom };
    draw->Msg(DRAW_D_RECT_P, &outer);
    RECT inner { a.left, a.top, a.right + 1, a.bottom };
    draw->Msg(DRAW_D_RECT_P, &inner);
    draw->Msg(DRAW_L_COLOR, MsgParam(GUTTER_LINE_COLOUR));
    MSGS_DrawLine gutter { m_rect.left + 58, m_rect.top + 1, m_rect.left + 58, m_rect.bottom };
    draw->Msg(DRAW_D_LINE_P, &gutter);
}

MRESULT CCodeEdit::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        m_doubleClick = false;
        if (m_hotScroll)
            StopHotScroll();
        return CRTEdit::Msg(CTL_MOUSE_EVENT, param);
    case MOUSE_LEFT_UP:
    case MOUSE_LEFT_DRAG: {
        GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
        // The first release or drag after a double click is swallowed, so that it does not disturb
        // what the double click selected.
        if (m_doubleClick) {
            m_doubleClick = false;
            return 0;
        }
        // The base sees the pointer only while it is strictly inside the window; beyond the edges
        // the timer extends the selection instead.
        if (pkt->y > m_rect.top && pkt->y < m_rect.bottom)
            CRTEdit::Msg(CTL_MOUSE_EVENT, param);
        int32_t direction = 0;
        if (pkt->event == MOUSE_LEFT_DRAG) {
            // With m_rect from 100 to 400 and a line height of 18, a drag at y 110 is above 118
            // and scrolls up, one at 385 is below 382 and scrolls down, and one at 200 stops any
            // scrolling.
            if (pkt->y < m_rect.top + m_lineHeight)
                direction = -1;
            else if (pkt->y > m_rect.bottom - m_lineHeight)
                direction = 1;
        }
        if (direction)
            StartHotScroll(direction, *pkt);
        else if (m_hotScroll)
            StopHotScroll();
        return 0;
    }
    case MOUSE_LEFT_DOUBLE:
        m_doubleClick = true;
        if (m_hotScroll)
            StopHotScroll();
        return CRTEdit::Msg(CTL_MOUSE_EVENT, param);
    default:
        return CRTEdit::Msg(CTL_MOUSE_EVENT, param);
    }
}

// Called for each drag in the edge zone. The packet is refreshed every time, so the timeout works
// with the latest point, but the mouse grab and the timer are set up only when no scroll was
// running; a change from up to down just swaps the direction.
void CCodeEdit::StartHotScroll(int32_t direction, const MOUSEPKT& pkt)
{
    m_hotPkt = pkt;
    m_hotPkt.event = MOUSE_LEFT_DRAG;
    if (m_hotScroll == direction)
        return;
    const bool running = m_hotScroll != 0;
    m_hotScroll = direction;
    if (running)
        return;
    GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
    MSGS_TimeMgrAddTimer timer { this, TIMEMGR_TIMEOUT, HOT_SCROLL_MS, HOT_SCROLL_TIMER };
    GPSend(GP_TIME_MGR, TIMEMGR_ADD_TIMER, &timer);
}

void CCodeEdit::StopHotScroll(bool repaint)
{
    m_hotScroll = 0;
    GPSend(GP_TIME_MGR, TIMEMGR_RMV_TIMER, MsgParam(HOT_SCROLL_TIMER));
    // The window manager may already be gone when an editor is destroyed, so it is checked before
    // the mouse is given back.
    if (GPObj(GP_WINMGR))
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
    if (repaint)
        Refresh();
}

MRESULT CCodeEdit::OnTimeout()
{
    if (!m_hotScroll)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Layout();
    const int32_t top = m_topLine + m_hotScroll;
    // Upper limit for the top row, exclusive. With 100 rows and 20 painted, last is 80: a step to
    // 79 scrolls on, while a step to 80 sets the top to 79 and stops.
    const int32_t last = m_rowCount - m_paintedRows;
    if (top >= 0 && top < last) {
        SetTop(top);
        Msg(CTL_DRAW, nullptr);
        const int32_t i = IndexAtPoint(m_hotPkt.x, m_hotPkt.y);
        // The anchor stays fixed while the other end follows the pointer: with anchor 50, index 80
        // gives 50 to 80 and index 20 gives 20 to 50, so the start never passes the end.
        m_selStart = std::min(i, m_anchor);
        m_selEnd = std::max(i, m_anchor);
        Msg(CTL_DRAW, nullptr);
        return 1;
    }
    // The inner limit of 0 covers a text that fits in the view, where last - 1 is negative.
    SetTop(top < 0 ? 0 : std::max(last - 1, 0));
    StopHotScroll();
    return 0;
}
