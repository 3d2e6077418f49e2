// CTextEditTool's keys: caret moves with Shift selection, select all, the clipboard, Escape back
// to the initial text, deletion, Tab and Return handed to the owner, and typed characters.

#include "fwkw/ctl/CTextEditTool.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CommandKeys.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <algorithm>

// The indices are limited first, since the key handlers use them directly as positions in the
// string. After an edit the owner hears CTL_TEXT_EDITED before CTL_CHANGED, so it knows of the new
// text before it is asked to repaint. A key that does nothing is still answered with 1.
MRESULT CTextEditTool::OnKey(uint32_t key)
{
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Limit();
    const int32_t n = Count();
    bool edited = false;
    switch (key) {
    case platform::KEY_UP:
    case platform::KEY_DOWN:
        return 1;
    case platform::KEY_LEFT:
    case platform::KEY_RIGHT:
    case platform::KEY_HOME:
    case platform::KEY_END:
        Sel().LineKey(key, n);
        break;
    case KEY_SELECT_ALL:
        m_anchor = m_selStart = 0;
        m_selEnd = n;
        break;
    case KEY_COPY:
        Copy();
        break;
    case KEY_CUT:
        // The copy has to come before the deletion, which removes the text it reads. With nothing
        // selected, no edit is reported.
        if (m_selStart != m_selEnd) {
            Copy();
            DeleteSelection();
            edited = true;
        }
        break;
    case KEY_PASTE:
        Paste();
        edited = true;
        break;
    case platform::KEY_ESCAPE:
        // The indices stay; they are limited to the restored text before their next use.
        m_text->Msg(STR_SET_TEXT, m_initial);
        edited = true;
        break;
    case platform::KEY_BACKSPACE:
        Sel().Backspace(m_text, m_anchor);
        edited = true;
        break;
    case platform::KEY_DELETE:
        Sel().Delete(m_text);
        edited = true;
        break;
    case platform::KEY_TAB:
    // The key goes to the owner with the tool, and the text stays untouched. Returning here means
    // no change message follows the end of the editing.
    case platform::KEY_RETURN: {
        MSGS_ToolEnd end { this, key };
        ToOwner(CTL_TOOL_END, &end);
        return 1;
    }
    // Caught here so that it cannot reach Insert through the default case.
    case KEY_LINE_FEED:
        break;
    default:
        if (IsTextChar(key)) {
            Insert(key);
            edited = true;
        }
        break;
    }
    if (edited)
        ToOwner(CTL_TEXT_EDITED, this);
    Changed();
    return 1;
}

// An empty selection leaves the clipboard as it was.
void CTextEditTool::Copy()
{
    if (m_selStart == m_selEnd)
        return;
    MSGS_StrTextWN part { Text() + m_selStart, static_cast<uint32_t>(m_selEnd - m_selStart) };
    m_scratch->Msg(STR_SET_TEXT_WN, &part);
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, m_scratch);
}

void CTextEditTool::DeleteSelection()
{
    Sel().DeleteFrom(m_text);
}

// The text goes through m_scratch, whose length then moves the caret. Pasting three characters at
// index 2 leaves the caret at 5.
void CTextEditTool::Paste()
{
    // Without clipboard text the selection stays as it is.
    Ref<IStr> clip(reinterpret_cast<IStr*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)));
    if (!clip || clip->Msg(STR_GET_COUNT, nullptr) == 0)
        return;
    m_scratch->Msg(STR_SET_TEXT, clip.get());
    DeleteSelection();
    auto count = static_cast<int32_t>(m_scratch->Msg(STR_GET_COUNT, nullptr));
    MSGS_StrInsert ins { m_scratch, m_selStart, 0 };
    m_text->Msg(STR_INSERT, &ins);
    SetAll(m_selStart + count);
}

// The selection goes first, so the typed character takes its place; typed at index 2, it leaves
// the caret at 3.
void CTextEditTool::Insert(uint32_t ch)
{
    DeleteSelection();
    MSGS_StrInsertC ins { ch, m_selStart };
    m_text->Msg(STR_INSERT_C, &ins);
    SetAll(m_selStart + 1);
}
