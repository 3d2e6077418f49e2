#pragma once
// CMLText: the multi-line text (keyword MLTEXT), and the base of CMLEdit. It shows a string as
// lines broken only at the text's own line ends (a line wider than the control is clipped), one
// row per line from the top line on, with a vertical scroll bar at its right, a caret and a
// selection that may span lines, and edits the text from the keyboard unless it is read-only.
//
// The row tables hold as many rows as fit the control and the positions table as many entries
// as the row being measured has characters, so no line length or row count overflows them.
//
// Scrolling: the wheel (three lines a notch) and Page Up/Down (a page less one line) scroll in
// both classes; Up and Down scroll by a line while the text is read-only, where there is no
// caret to move. The top line stays between the first line and the last that fills the rows.

#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/TextSelection.h"
#include "fwkw/sdk/IMLText.h"

#include <vector>

class CMLText : public CControl {
public:
    CMLText(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The line breaker: fills the row tables from the top line down.
    virtual void ParseLines();

protected:
    ~CMLText() override;

    // CMLEdit answers these differently.
    virtual bool IsEdit() const { return false; }

    MRESULT OnMouseEvent(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnLocate(void* param);
    MRESULT OnLoseFocus(void* param);
    // The scroll bar repainted itself and the backdrop it restores around it covers the frame:
    // the frame is drawn again (CMLTextDraw.cpp).
    MRESULT OnReframe(void* param);
    // The sunken frame, or the focus ring in its place while the control has the focus.
    void PaintFrame(IMObject* draw);
    MRESULT OnSetCStr(void* param);
    MRESULT OnScrollToTopLine(void* param);
    MRESULT OnScrollChange(void* param);

    // Keys (CMLTextKeys.cpp). ScrollKey and NavigationKey answer false for keys that are not
    // theirs.
    bool ScrollKey(uint32_t key);
    bool NavigationKey(uint32_t key);
    MRESULT EditingKey(uint32_t key);
    void DeleteSelection();
    void InsertChar(uint32_t ch);

    int32_t Count() const;
    const wchar_t* Text() const;
    void SetAll(int32_t pos) { m_selStart = m_selEnd = m_anchor = pos; }
    TextSelection Sel() { return { m_selStart, m_selEnd, m_anchor }; }
    // Measures row r into m_pos; its character count.
    int32_t MeasureRow(IMObject* draw, int32_t r);
    void UpdateScrollBar();
    // Scrolls by lines (negative: up), kept between the first line and the last top line that
    // still fills the rows; repaints. Rows that fit: the page.
    void ScrollBy(int32_t lines);
    int32_t RowsThatFit() const;
    int32_t LastTopLine() const;

    IStr* m_text;
    IMObject* m_scroll = nullptr;
    int32_t m_lineHeight = 0;
    int32_t m_caretX = -1, m_caretY = -1;
    bool m_readOnly = false;
    bool m_ownsText = false;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    std::vector<int32_t> m_pos;
    RECT m_textArea {};
    int32_t m_topLine = 0;
    int32_t m_totalLines = 0;
    int32_t m_visibleRows = 0;
    std::vector<int32_t> m_rowStart;
    std::vector<int32_t> m_rowLength;
};
