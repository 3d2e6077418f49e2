#pragma once
// CTextEditTool: edits its owner's string in place over a rectangle of the owner, with a caret,
// a selection, the clipboard and Escape back to the text it started with. It paints with the
// owner's drawing context and tells the owner when the text changed (CTL_TEXT_EDITED), when it
// should repaint (CTL_CHANGED) and when Tab or Return ends the editing (CTL_TOOL_END).
//
// The text may be of any length: the character positions are measured at every paint into a
// table as long as the text, and every index is limited to the text's length before it is used,
// since the owner may change the string between two messages.

#include "fwkc/sdk/IMObject.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/ctl/TextSelection.h"
#include "fwkw/sdk/ITextEditTool.h"
#include "fwkw/sdk/IWinMgr.h"

#include <vector>

class CTextEditTool : public IMObject {
public:
    CTextEditTool(IControl* owner, IStr* text);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CTextEditTool() override;

private:
    MRESULT OnMouseEvent(const MOUSEPKT* pkt);
    MRESULT OnKey(uint32_t key);
    MRESULT OnDraw();
    MRESULT OnToolRect(const RECT* rect);

    // Keys (CTextEditToolKeys.cpp).
    void Copy();
    void Paste();
    void DeleteSelection();
    void Insert(uint32_t ch);

    int32_t Count() const;
    const wchar_t* Text() const;
    void SetAll(int32_t pos) { m_selStart = m_selEnd = m_anchor = pos; }
    TextSelection Sel() { return { m_selStart, m_selEnd, m_anchor }; }
    // Brings the three indices inside 0..length, start <= end.
    void Limit();
    // The x of character i's left edge as last painted (the end for i past it).
    int32_t Pos(int32_t i) const;
    int32_t IndexAt(int32_t x) const;
    void ToOwner(unsigned int msg, void* param);
    void Changed() { ToOwner(CTL_CHANGED, MsgParam(1)); }

    IControl* m_owner;
    IStr* m_text;
    IStr* m_initial;
    IStr* m_scratch;
    RECT m_rect {};
    int32_t m_length = 0;
    // x of each character's left edge and of the end, from the last paint.
    std::vector<int32_t> m_pos;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    bool m_focus = false;
};
