#pragma once
// CEditCtl: the single-line edit (keyword EDIT). It keeps its text in a string, shows it on one
// line with a caret and a selection, edits it from the keyboard, selects with the mouse, cuts,
// copies and pastes through the window manager's clipboard, and tells its notification target
// about Return, Tab, Escape and the loss of focus. Only characters of text are typed into it;
// Escape leaves the text as it is and is told to the target (ED_TAB, then ED_DELIM when that
// is not taken) with the one-character text ESC in place of the field's text.
//
// ED_ADD_DROP_BUTTON puts a drop-down button, a push icon with the style's down arrow, at the
// field's right edge; its clicks come to the field, which passes them to its own target and
// takes the focus, and BTN_SET_STATE sent to the field goes on to it (CEditCtlDropButton.cpp).
//
// The field paints and hit-tests at most MAX_CHARS characters (its positions table has one more
// entry for the end); typing and pasting stop there, and a longer text set from outside is kept
// whole but shown only up to that length.
//
// In the password style (ED_SET_PASSWORD) the field paints and measures one bullet per
// character instead of the text, so the caret, the selection and the mouse follow the bullets;
// the text itself is kept and read as typed, and copy and cut leave the clipboard alone.

#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/TextSelection.h"
#include "fwkw/sdk/IEditCtl.h"

#include <array>
#include <string>

class CEditCtl : public CControl {
public:
    static constexpr int32_t MAX_CHARS = 1023;

    CEditCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CEditCtl() override;

private:
    MRESULT OnLocate(void* param);
    MRESULT OnMouseEvent(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnLoseFocus(void* param);
    MRESULT OnSetText(void* param);
    MRESULT OnEmpty(void* param);
    MRESULT OnSetInt(void* param);
    MRESULT OnGetInt(void* param);
    MRESULT OnSetDbl(void* param, unsigned int formatter);
    MRESULT OnGetDbl(void* param, unsigned int scanner);
    MRESULT OnSetHex(uint32_t value, uint32_t width);
    MRESULT OnSetPoint(void* param, unsigned int formatter);

    // The drop-down button (CEditCtlDropButton.cpp).
    MRESULT OnAddDropButton(void* param);
    MRESULT OnDropButtonSelect(void* param);

    // Keys (CEditCtlKeys.cpp).
    void Copy();
    void DeleteSelection();
    void Paste();
    void Insert(uint32_t ch);
    // Tells the target about Tab or Escape with that text, then asks for the next control.
    void TabOut(const wchar_t* text);

    int32_t Count() const;
    const wchar_t* Text() const;
    // What the field shows of the first count characters: the text, or bullets.
    std::wstring Shown(int32_t count) const;
    void SetAll(int32_t pos) { m_selStart = m_selEnd = m_anchor = pos; }
    TextSelection Sel() { return { m_selStart, m_selEnd, m_anchor }; }
    // The x of character i's left edge as last painted (the end for i past the measured text).
    int32_t Pos(int32_t i) const;
    int32_t IndexAt(int32_t x) const;
    void SetTypedText(const wchar_t* text);

    IStr* m_text;
    IMObject* m_dropButton = nullptr;
    IMObject* m_icon = nullptr;
    int32_t m_length = 0;
    std::array<int32_t, MAX_CHARS + 1> m_pos {};
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    bool m_editable = true;
    bool m_password = false;

    // Set by a double click of any edit, taken by the next release or drag.
    static bool s_doubleClick;
};
