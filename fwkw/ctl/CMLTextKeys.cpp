// CMLText's keys: scrolling, navigation (also while read-only) and the editing keys. The caret
// may leave the visible rows; of the editing keys only Return scrolls, by one line.

#include "fwkw/ctl/CMLText.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CommandKeys.h"
#include "fwkw/sdk/IEditCtl.h"
#include "fwkw/sdk/IPrintMgr.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <algorithm>

namespace {

constexpr uint32_t KEY_COLLAPSE = 0xF108;
// The multi-line edit prints its text in this face, this many lines a page.
constexpr const wchar_t* PRINT_FACE = L"Arial";
constexpr uint32_t PRINT_LINES = 60;

} // namespace

MRESULT CMLText::OnKey(void* param)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const auto key = static_cast<uint32_t>(ParamValue(param));
    if (ScrollKey(key))
        return 1;
    MRESULT result = 1;
    if (!NavigationKey(key)) {
        result = EditingKey(key);
        if (result && IsEdit() && key != platform::KEY_TAB && key != KEY_PRINT) {
            Msg(CTL_DRAW, nullptr);
            SendMsg(m_notify, CTL_TEXT_EDITED, this);
            return result;
        }
    }
    Msg(CTL_DRAW, nullptr);
    return result;
}

bool CMLText::ScrollKey(uint32_t key)
{
    switch (key) {
    case platform::KEY_PAGE_UP:
    case platform::KEY_PAGE_DOWN: {
        // A page keeps its last line in sight as the first of the next.
        const int32_t page = std::max(1, RowsThatFit() - 1);
        ScrollBy(key == platform::KEY_PAGE_UP ? -page : page);
        return true;
    }
    case platform::KEY_UP:
    case platform::KEY_DOWN:
        if (!m_readOnly)
            return false;
        ScrollBy(key == platform::KEY_UP ? -1 : 1);
        return true;
    default:
        return false;
    }
}

bool CMLText::NavigationKey(uint32_t key)
{
    const int32_t n = Count();
    const bool shift = GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0;
    switch (key) {
    case platform::KEY_UP:
        if (shift)
            return true;
        if (m_visibleRows >= 2) {
            int32_t r = 0;
            for (int32_t i = 1; i < m_visibleRows; ++i)
                r += m_rowStart[static_cast<size_t>(i)] < m_selStart ? 1 : 0;
            if (r > 0) {
                const int32_t d
                    = m_rowStart[static_cast<size_t>(r)] - m_rowStart[static_cast<size_t>(r - 1)];
                const int32_t k = m_selStart - m_rowStart[static_cast<size_t>(r)];
                SetAll(d > k ? m_selStart - d : m_rowStart[static_cast<size_t>(r)] - 1);
                return true;
            }
        }
        m_selEnd = m_anchor = m_selStart;
        return true;
    case platform::KEY_RIGHT:
    case platform::KEY_DOWN:
        if (shift) {
            Sel().ExtendRight(n);
        } else {
            SetAll(m_selStart >= n ? n : m_selStart + 1);
        }
        return true;
    case platform::KEY_LEFT:
        if (shift) {
            Sel().ExtendLeft();
        } else if (m_selStart > 0) {
            SetAll(m_selStart - 1);
        }
        return true;
    case platform::KEY_HOME:
        SetAll(0);
        return true;
    case platform::KEY_END:
        SetAll(n);
        return true;
    case KEY_COLLAPSE:
        m_selEnd = m_anchor = m_selStart;
        return true;
    case KEY_SELECT_ALL:
        m_selEnd = n;
        m_selStart = m_anchor = 0;
        return true;
    case KEY_COPY:
        return true;
    default:
        return false;
    }
}

MRESULT CMLText::EditingKey(uint32_t key)
{
    if (m_readOnly)
        return 0;
    const int32_t n = Count();
    switch (key) {
    case platform::KEY_BACKSPACE:
        if (n == 0)
            return 1;
        Sel().Backspace(m_text, m_selStart);
        return 1;
    case platform::KEY_DELETE:
        Sel().Delete(m_text);
        return 1;
    case platform::KEY_RETURN:
        InsertChar(10);
        if (m_totalLines > m_visibleRows)
            ++m_topLine;
        if (IsEdit() && m_notify) {
            MSGS_EdNotify rec { Text(), AsControl() };
            m_notify->Msg(ED_DELIM, &rec);
        }
        return 1;
    case platform::KEY_TAB:
        return IsEdit() ? 1 : 0;
    case KEY_PASTE:
    case KEY_CUT:
    case platform::KEY_ESCAPE:
        return 0;
    case KEY_PRINT:
        // Command+P prints the text once, here; layout never prints.
        if (IsEdit()) {
            MSGS_PrStrPrint print { m_text, PRINT_FACE, PRINT_LINES };
            GPSend(GP_PRINT_MGR, PR_STR_PRINT, &print);
            return 1;
        }
        return 0;
    case KEY_LINE_FEED:
        // A line end typed as Control+J: a new line, as Return makes.
        InsertChar(KEY_LINE_FEED);
        return 1;
    default:
        // Other control codes and the framework's key codes are no text: nothing is taken.
        if (!IsTextChar(key))
            return 0;
        InsertChar(key);
        return 1;
    }
}

void CMLText::DeleteSelection()
{
    Sel().DeleteFrom(m_text);
}

void CMLText::InsertChar(uint32_t ch)
{
    DeleteSelection();
    MSGS_StrInsertC ins { ch, m_selStart };
    m_text->Msg(STR_INSERT_C, &ins);
    SetAll(m_selStart + 1);
}
