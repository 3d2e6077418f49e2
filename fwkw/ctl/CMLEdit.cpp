/*
 * Builds the editable multi-line text from a caller's string or from a control line, and answers
 * MLTEXT_SET_SEL itself while other messages fall through to CMLText.
 */
#include "fwkw/ctl/CMLEdit.h"

#include "fwkw/ctl/CtlLineReader.h"

#include <algorithm>

IControl* MakeMLEdit(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text)
{
    return (new CMLEdit(parent, id, loc, text))->AsControl();
}

IControl* MakeMLEdit(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, [](IControl* owner, unsigned int id, CTRLLOC* loc) {
        return MakeMLEdit(owner, id, loc, nullptr);
    });
}

CMLEdit::CMLEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text)
    : CMLText(parent, id, loc, text)
{
}

MRESULT CMLEdit::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case MLTEXT_SET_SEL:
        return OnSetSel(param);
    default:
        return CMLText::Msg(msg, param);
    }
}

MRESULT CMLEdit::OnSetSel(void* param)
{
    auto* sel = static_cast<const MSGS_MLTextSel*>(param);
    if (!sel)
        return 0;
    const int32_t n = Count();
    m_selStart = m_anchor = std::clamp(sel->start, 0, n);
    // With 10 characters, start 4 and end -1 select 4 to 10; start 4 and end 2 leave an empty
    // selection at 4.
    m_selEnd = sel->end < 0 || sel->end > n ? n : std::max(sel->end, m_selStart);
    return 0;
}
