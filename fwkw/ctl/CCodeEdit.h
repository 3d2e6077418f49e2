#pragma once
// CCodeEdit: the code editor (keyword CODEEDIT). An RT edit that owns its text, draws it in the
// monospaced face "monos.ttf" with the row numbers in a 60-pixel gutter, keeps its rows inside
// its right edge, exchanges its text with MLTEXT_LOAD_OBJ and MLTEXT_GET_OBJ, and scrolls by
// itself (timer 10, every 16 ms) while a selection is dragged within a line of its top or bottom
// edge. A destroyed editor stops that timer and gives the mouse back.
//
// The editor edits its own copy of the text with a gap at the last edit (GapText), so that a key
// costs the rows in view and not the text; its string takes the edits when someone reads it
// (MLTEXT_GET_OBJ, printing).

#include "fwkw/ctl/CRTEdit.h"
#include "fwkw/ctl/GapText.h"
#include "fwkw/sdk/IWinMgr.h"

class CCodeEdit : public CRTEdit {
public:
    static constexpr uint32_t HOT_SCROLL_TIMER = 10;

    CCodeEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CCodeEdit() override;

    int32_t Gutter() const override { return GUTTER; }
    int32_t RowStep() const override { return m_lineHeight + 5; }
    int32_t WheelRows() const override { return 5; }
    void Refresh() override { Msg(CTL_CHANGED, MsgParam(1)); }
    void PaintOpen(IMObject* draw) override;
    void PaintRow(IMObject* draw, int32_t row, int32_t y) override;
    void PaintClose(IMObject* draw) override;
    const wchar_t* Chars(int32_t from, int32_t to) override { return m_buffer.Chars(from, to); }
    const wchar_t* Address(int32_t index) override { return m_buffer.Address(index); }
    int32_t StoredCount() const override { return m_buffer.Length(); }
    void StoreDelete(int32_t at, int32_t n) override;
    int32_t StoreInsert(int32_t at, const wchar_t* text, int32_t n) override;
    IStr* CurrentText() override;

private:
    static constexpr int32_t GUTTER = 60;

    MRESULT OnMouseEvent(void* param);
    MRESULT OnTimeout();
    MRESULT OnLoad(void* param);
    MRESULT OnGetText(void* param);
    void StartHotScroll(int32_t direction, const MOUSEPKT& pkt);
    void StopHotScroll(bool repaint = true);

    GapText m_buffer;
    bool m_stringBehind = false;  // m_text lacks edits made to m_buffer
    int32_t m_hotScroll = 0;  // -1 up, 1 down, 0 none
    MOUSEPKT m_hotPkt {};
    bool m_doubleClick = false;
};
