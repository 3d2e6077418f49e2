/*
 * Moves a caret or selection and deletes through it for the text edits. The three indices are
 * references to the edit's own fields, so each step shows there at once. The deleting methods
 * change the text and the indices together, which keeps the two in line.
 */
#include "fwkw/ctl/TextSelection.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IWinMgr.h"
#include "platform/Window.h"

#include <algorithm>

namespace {

int32_t CountOf(IStr* text)
{
    return static_cast<int32_t>(text->Msg(STR_GET_COUNT, nullptr));
}

void DeleteChars(IStr* text, int32_t at, int32_t count)
{
    MSGS_StrDelete del { static_cast<uint32_t>(at), static_cast<uint32_t>(count) };
    text->Msg(STR_DELETE, &del);
}

} // namespace

// With the anchor at 5 and a selection 5..6, the first call gives 5..5 and the second 4..5.
void TextSelection::ExtendLeft()
{
    if (m_end > m_anchor)
        --m_end;
    else if (m_start > 0)
        --m_start;
}

void TextSelection::ExtendRight(int32_t count)
{
    if (m_start < m_anchor)
        ++m_start;
    else if (m_end < count)
        ++m_end;
}

void TextSelection::MoveLeft(bool shift)
{
    if (shift)
        ExtendLeft();
    else
        CollapseAt(m_start < 1 ? 0 : m_start - 1);
}

void TextSelection::MoveRight(bool shift, int32_t count)
{
    if (shift)
        ExtendRight(count);
    else
        CollapseAt(m_end >= count ? count : m_end + 1);
}

// Shift is asked for the arrows alone; Home and End collapse the selection even with it held.
void TextSelection::LineKey(uint32_t key, int32_t count)
{
    switch (key) {
    case platform::KEY_LEFT: MoveLeft(GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0); break;
    case platform::KEY_RIGHT: MoveRight(GPSend(GP_WINMGR, WINMGR_IS_SHIFT) != 0, count); break;
    case platform::KEY_HOME: CollapseAt(0); break;
    case platform::KEY_END: CollapseAt(count); break;
    default: break;
    }
}

// Both ends are set, since a drag can cross the anchor: with anchor 5, going from 5..8 to
// character 3 gives 3..5.
void TextSelection::DragTo(int32_t i)
{
    if (i < m_anchor && i != m_start) {
        m_start = i;
        m_end = m_anchor;
    } else if (i > m_anchor && i != m_end) {
        m_start = m_anchor;
        m_end = i;
    } else if (i == m_anchor) {
        CollapseAt(i);
    }
}

void TextSelection::DeleteFrom(IStr* text)
{
    const int32_t n = CountOf(text);
    // The end is limited from start upwards, so the count passed on as unsigned is not negative.
    const int32_t start = std::clamp(m_start, 0, n), end = std::clamp(m_end, start, n);
    if (end > start)
        DeleteChars(text, start, end - start);
    CollapseAt(start);
}

void TextSelection::Backspace(IStr* text, int32_t caret)
{
    if (m_start != m_end) {
        DeleteFrom(text);
    } else if (caret > 0) {
        // The caret moves first because the deletion below reads its place from m_start.
        CollapseAt(std::min(caret, CountOf(text)) - 1);
        DeleteChars(text, m_start, 1);
    }
}

void TextSelection::Delete(IStr* text)
{
    if (m_start != m_end)
        DeleteFrom(text);
    else if (m_start < CountOf(text))
        DeleteChars(text, m_start, 1);
}
