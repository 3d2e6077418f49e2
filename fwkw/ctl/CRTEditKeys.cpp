// CRTEdit's keys: navigation (arrows, Home, End, pages, select all), commands (copy, cut, paste,
// print) and data (characters, Return, Backspace, Delete). Control codes other than Tab, Return
// and Backspace are not text: a command the editor does not know (Command+S) changes nothing.

#include "fwkw/ctl/CRTEdit.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CommandKeys.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <algorithm>

namespace {

constexpr uint32_t PRINT_LINES = 56; // lines per page

// Codes that are data: characters of text and the editing keys (Tab, Return, Backspace,
// Delete).
bool IsData(uint32_t key)
{
    return key == platform::KEY_TAB || key == platform::KEY_RETURN || key == platform::KEY_BACKSPACE
        || key == platform::KEY_DELETE || IsTextChar(key);
}

} // namespace

// Offers the key to ProcNavKey, then ProcCmdKey, then ProcDataKey; the first two return true to
// claim it and end the chain. Rows are laid out before, because navigation looks positions up in
// them, and again after, because an edit can change them.
MRESULT CRTEdit::OnKey(void* param)
{
    const auto key = static_cast<uint32_t>(ParamValue(param));
    if (!m_text || key == platform::KEY_ESCAPE)
        return 0;
    // Shift+Return leaves here, before the layout or the selection is touched.
    const bool shift = GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0;
    if (key == platform::KEY_RETURN && shift)
        return 0;
    // The editor still scrolls and refreshes after NotifyEdited has run, so this reference keeps
    // it alive until the function ends.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Layout();
    if (!ProcNavKey(key) && !ProcCmdKey(key))
        ProcDataKey(key);
    // The moving end of the selection stays in view.
    if (Layout()) {
        // m_selEnd is the far end of a selection extended backwards, so a shifted move has to
        // follow m_keyCaret. For other keys ProcNavKey has cleared m_shift.
        const int32_t caret = m_shift ? m_keyCaret : m_selEnd;
        ShowRow(m_rows.RowOf(caret));
    }
    Refresh();
    return 0;
}

// With shift, the selection spans from the unmoved m_anchor to p, whichever comes first: with
// anchor 5, p = 2 selects 2..5 and p = 8 selects 5..8. Positions outside the text are clamped, so
// callers may pass one step too far.
void CRTEdit::MoveTo(int32_t p, bool shift)
{
    p = std::clamp(p, 0, m_length);
    if (!shift) {
        SetAll(p);
        return;
    }
    m_keyCaret = p;
    m_selStart = std::min(p, m_anchor);
    m_selEnd = std::max(p, m_anchor);
}

bool CRTEdit::ProcNavKey(uint32_t key)
{
    // OnKey brings each key it handles through here first, so typing or a command also ends a
    // shifted run. m_prevShift then tells the arrows whether m_keyCaret is still current.
    m_prevShift = m_shift;
    m_shift = false;
    // Up and Down share a remembered column; another key drops it, and the next vertical move
    // measures afresh.
    if (key != platform::KEY_UP && key != platform::KEY_DOWN)
        m_vertMove = false;
    bool shift = false;
    switch (key) {
    case platform::KEY_UP:
    case platform::KEY_DOWN:
    case platform::KEY_LEFT:
    case platform::KEY_RIGHT:
    case platform::KEY_HOME:
    case platform::KEY_END:
    case platform::KEY_PAGE_UP:
    case platform::KEY_PAGE_DOWN:
        shift = GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0;
        m_shift = shift;
        break;
    default:
        break;
    }
    switch (key) {
    case KEY_SELECT_ALL:
        m_selEnd = m_length;
        m_selStart = m_anchor = 0;
        return true;
    case platform::KEY_UP:
    case platform::KEY_DOWN:
        MoveTo(VerticalTarget(key == platform::KEY_DOWN), shift);
        // Set only after VerticalTarget has read it, so the first key of a run still finds false
        // and measures its column.
        m_vertMove = true;
        return true;
    case platform::KEY_LEFT:
        if (m_selEnd == 0 && !shift)
            return true;
        if (!shift) {
            SetAll(m_selEnd - 1);
        } else {
            // The first shifted Left starts from the selection's start, later ones from the caret
            // they left. With caret and anchor at 5, two presses give 4..5 and then 3..5.
            if (!m_prevShift)
                m_keyCaret = m_selStart;
            MoveTo(std::max(m_keyCaret - 1, 0), true);
        }
        return true;
    case platform::KEY_RIGHT:
        if (!shift) {
            if (m_selEnd < m_length)
                SetAll(m_selEnd + 1);
        } else {
            if (!m_prevShift)
                m_keyCaret = m_selEnd;
            MoveTo(m_keyCaret + 1, true);
        }
        return true;
    case platform::KEY_HOME:
        // Home works from the row of the selection's start and End from the row of its end, which
        // matters when the selection covers several rows.
        MoveTo(m_rows.RowStart(m_rows.RowOf(m_selStart)), shift);
        return true;
    case platform::KEY_END:
        MoveTo(m_selEnd >= m_length ? m_length : RowEndPosition(m_rows.RowOf(m_selEnd)), shift);
        return true;
    case platform::KEY_PAGE_UP:
        // The page keys go to the very start or end of the text, not one view at a time.
        MoveTo(0, shift);
        return true;
    case platform::KEY_PAGE_DOWN:
        MoveTo(m_length, shift);
        return true;
    default:
        return false;
    }
}

// The position End goes to and the furthest one a vertical move reaches in a row. An empty row
// holding only its line feed, say 4..5, gives 4; the last row gives m_length, since no following
// row begins there.
int32_t CRTEdit::RowEndPosition(int32_t row)
{
    const int32_t end = m_rows.RowEnd(row);
    if (row + 1 >= m_rowCount || end >= m_length)
        return m_length;
    // Before the row's line feed, or before the last character of a wrapped row (its end is
    // where the next row starts).
    return std::max(end - 1, m_rows.RowStart(row));
}

// Finds where Up or Down lands. m_vertX holds the column for the whole run, so passing through a
// short row does not lose it, and m_vertIndex holds the position reached so far.
int32_t CRTEdit::VerticalTarget(bool down)
{
    const int32_t left = m_layout.left + Gutter() + m_margin;
    if (!m_vertMove) {
        // The run starts at the moving end: the selection's start if that lies before the anchor,
        // otherwise its end.
        const int32_t origin = m_selStart < m_anchor ? m_selStart : m_selEnd;
        // Boxes come from painting, so a row just scrolled into view or not yet painted is drawn
        // before it is measured.
        if (ShowRow(m_rows.RowOf(origin)) || !BoxOf(origin))
            Msg(CTL_DRAW, nullptr);
        const RECT* box = BoxOf(origin);
        m_vertX = box ? box->left : left;
        m_vertIndex = origin;
    }
    const int32_t origin = std::clamp(m_vertIndex, 0, m_length);
    const int32_t row = m_rows.RowOf(origin);
    int32_t result = 0;
    // Down on the last row goes to the end of the text, and Up on the first row goes to 0.
    if (down && (origin >= m_length || row + 1 >= m_rowCount)) {
        result = m_length;
    } else if (!down && (origin == 0 || row == 0)) {
        result = 0;
    } else {
        const int32_t target = down ? row + 1 : row - 1;
        const int32_t start = m_rows.RowStart(target), end = RowEndPosition(target);
        if (ShowRow(target) || !BoxOf(start))
            Msg(CTL_DRAW, nullptr);
        if (!BoxOf(start)) {
            // Nothing painted (a hidden editor): keep the column.
            result = std::min(start + (origin - m_rows.RowStart(row)), end);
        } else {
            // Stands when the column lies to the right of the row's last character, or when a box
            // is missing on the way.
            result = end;
            for (int32_t i = start; i < end; ++i) {
                const RECT* box = BoxOf(i);
                if (!box)
                    break;
                if (m_vertX < box->left) {
                    result = i;
                    break;
                }
                if (m_vertX <= box->right) {
                    // The nearer side of the character wins: for a box from 10 to 20, a column of
                    // 15 gives i and 17 gives i + 1.
                    result = i + (m_vertX > (box->left + box->right) / 2 ? 1 : 0);
                    break;
                }
            }
        }
    }
    m_vertIndex = result;
    return result;
}

void CRTEdit::CopySelection()
{
    // An empty selection leaves the clipboard's content alone, for Cut as well as Copy.
    if (m_selEnd <= m_selStart)
        return;
    Ref<IStr> part(MakeStr(Chars(m_selStart, m_selEnd), static_cast<unsigned int>(m_selEnd - m_selStart)));
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, part.get());
}

void CRTEdit::Print()
{
    if (!GPObj(GP_PRINT_MGR))
        return;
    MSGS_PrStrPrint rec { CurrentText(), L"Arial", PRINT_LINES };
    GPSend(GP_PRINT_MGR, PR_STR_PRINT, &rec);
}

bool CRTEdit::ProcCmdKey(uint32_t key)
{
    switch (key) {
    case KEY_COPY:
        CopySelection();
        return true;
    case KEY_PRINT:
        Print();
        return true;
    case KEY_PASTE: {
        DeleteRange(m_selStart, m_selEnd);
        SetAll(m_selStart);
        Ref<IStr> clip(reinterpret_cast<IStr*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)));
        if (!clip)
            return true;
        const auto n = static_cast<int32_t>(clip->Msg(STR_GET_COUNT, nullptr));
        const auto* text = reinterpret_cast<const wchar_t*>(clip->Msg(STR_GET_TEXT_W, nullptr));
        if (n > 0 && text) {
            // The caret advances by what the text really grew, not by n: if 10 characters are
            // offered and the length goes from 90 to 96, it moves 6.
            const int32_t before = m_length;
            InsertText(m_selEnd, text, n);
            SetAll(m_selEnd + (m_length - before));
        }
        NotifyEdited();
        return true;
    }
    case KEY_CUT:
        // The copy has to come first, as it reads the characters that the next step removes.
        CopySelection();
        DeleteRange(m_selStart, m_selEnd);
        SetAll(m_selStart);
        NotifyEdited();
        return true;
    default:
        return false;
    }
}

void CRTEdit::ProcDataKey(uint32_t key)
{
    if (!IsData(key))
        return;
    // Noted before the range goes, because Delete and Backspace remove a neighbouring character
    // only when there was no selection.
    const bool deleted = m_selEnd > m_selStart;
    DeleteRange(m_selStart, m_selEnd);
    m_selEnd = m_anchor = m_selStart;
    switch (key) {
    case platform::KEY_DELETE:
        if (!deleted && m_selEnd < m_length)
            DeleteRange(m_selEnd, m_selEnd + 1);
        break;
    case platform::KEY_BACKSPACE:
        if (!deleted && m_selEnd > 0) {
            // The caret steps back first, then the character now after it is removed: from 5 it
            // goes to 4 and deletes 4..5.
            SetAll(m_selEnd - 1);
            DeleteRange(m_selEnd, m_selEnd + 1);
        }
        break;
    default: {
        // The string reads its insert up to a terminator, whatever the count.
        const wchar_t ch[2] = { key == platform::KEY_RETURN ? L'\n' : static_cast<wchar_t>(key), 0 };
        InsertText(m_selEnd, ch, 1);
        SetAll(m_selEnd + 1);
        break;
    }
    }
    NotifyEdited();
}
