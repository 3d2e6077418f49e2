// CEditCtl's keys: caret moves, selection with Shift, deletion, clipboard, Return, Tab and
// Escape, and typed characters.

#include "fwkw/ctl/CEditCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CommandKeys.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <algorithm>

MRESULT CEditCtl::OnKey(void* param)
{
    if (!m_editable)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const auto key = static_cast<uint32_t>(ParamValue(param));
    const int32_t n = Count();
    switch (key) {
    case KEY_SELECT_ALL:
        m_anchor = 0;
        m_selStart = 0;
        m_selEnd = n;
        break;
    case KEY_COPY:
        if (!m_password)
            Copy();
        break;
    case KEY_CUT:
        // A password is not handed to the clipboard, and a cut that copies nothing would only
        // lose the selection.
        if (!m_password) {
            Copy();
            DeleteSelection();
        }
        break;
    case KEY_PASTE:
        Paste();
        break;
    case platform::KEY_BACKSPACE:
        Sel().Backspace(m_text, m_anchor);
        break;
    case platform::KEY_DELETE:
        Sel().Delete(m_text);
        break;
    case KEY_LINE_FEED:
    case platform::KEY_UP:
    case platform::KEY_DOWN:
        break;
    case platform::KEY_RETURN:
        if (m_notify) {
            MSGS_EdNotify rec { Text(), AsControl() };
            m_notify->Msg(ED_DELIM, &rec);
        }
        return 1;
    case platform::KEY_TAB:
        TabOut(Text());
        return 1;
    case platform::KEY_ESCAPE: {
        // The field keeps its text; the target hears Escape as the text ESC alone, so that it
        // can tell Escape from Return (a dialog cancels on it).
        static const wchar_t escape[] = { 27, 0 };
        TabOut(escape);
        return 1;
    }
    case platform::KEY_LEFT:
    case platform::KEY_RIGHT:
    case platform::KEY_HOME:
    case platform::KEY_END:
        Sel().LineKey(key, n);
        break;
    default:
        // Only characters of text are inserted; other control codes do nothing.
        if (IsTextChar(key))
            Insert(key);
        break;
    }
    Repaint();
    return 1;
}

void CEditCtl::Copy()
{
    const int32_t n = Count();
    int32_t start = std::clamp(m_selStart, 0, n), end = std::clamp(m_selEnd, start, n);
    Ref<IStr> part(MakeStr(Text() + start, static_cast<unsigned int>(end - start)));
    GPSend(GP_WINMGR, WINMGR_CLIP_SET_TEXT, part.get());
}

void CEditCtl::DeleteSelection()
{
    Sel().DeleteFrom(m_text);
}

void CEditCtl::Paste()
{
    DeleteSelection();
    Ref<IStr> clip(reinterpret_cast<IStr*>(GPSend(GP_WINMGR, WINMGR_CLIP_GET_TEXT)));
    if (!clip)
        return;
    clip->Msg(STR_CVT_EOL_TYPE, MsgParam(STR_EOL_LF));
    // The field holds at most MAX_CHARS characters: the rest of a long paste is left out.
    auto room = static_cast<uint32_t>(std::max(0, MAX_CHARS - Count()));
    auto count = std::min(static_cast<uint32_t>(clip->Msg(STR_GET_COUNT, nullptr)), room);
    auto* text = reinterpret_cast<const wchar_t*>(clip->Msg(STR_GET_TEXT_W, nullptr));
    if (!count || !text)
        return;
    MSGS_StrInsertW ins { text, m_selEnd, count };
    m_text->Msg(STR_INSERT_W, &ins);
    SetAll(m_selEnd + static_cast<int32_t>(count));
}

void CEditCtl::Insert(uint32_t ch)
{
    if (m_selStart != m_selEnd)
        DeleteSelection();
    if (Count() >= MAX_CHARS)
        return;
    int32_t at = std::clamp(m_selStart, 0, Count());
    MSGS_StrInsertC ins { ch, at };
    m_text->Msg(STR_INSERT_C, &ins);
    SetAll(at + 1);
}

void CEditCtl::TabOut(const wchar_t* text)
{
    if (m_notify) {
        MSGS_EdNotify rec { text, AsControl() };
        if (!m_notify->Msg(ED_TAB, &rec))
            m_notify->Msg(ED_DELIM, &rec);
    }
    CControl::Msg(CTL_REQ_DLG_TAB, nullptr);
}
