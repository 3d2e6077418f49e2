#pragma once
// CRTEdit: the RT edit (keyword RTEDIT), and the base of the code editor. It edits a string
// given by its creator (holding a reference on it), wraps long lines at spaces, draws through a
// font of the integer font system and records the box of every painted character, which the
// mouse uses. A key passes through navigation, commands and data in turn.
//
// The top line counts rows (a wrapped line has several). The rows come from EditRows, which
// measures only the lines it has not measured since they changed, so a paint or a key costs the
// rows in view. Keys keep the caret in view; Home, End, Up and Down work on any row.

#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/EditRows.h"
#include "fwkw/sdk/IMLText.h"

class IArray;

class CRTEdit : public CControl {
public:
    CRTEdit(IMObject* parent, unsigned int id, const CTRLLOC* loc, IStr* text);
    MRESULT Msg(unsigned int msg, void* param) override;

protected:
    ~CRTEdit() override;

    // What the code editor does differently.
    virtual int32_t Gutter() const { return 0; }
    virtual int32_t RowStep() const { return m_lineHeight; }
    virtual int32_t WheelRows() const { return 3; }
    // Repaints after a key or a scroll.
    virtual void Refresh() { Msg(CTL_DRAW, nullptr); }
    // Painting steps around the rows (CRTEditDraw.cpp).
    virtual void PaintOpen(IMObject*) {}
    virtual void PaintRow(IMObject*, int32_t /*row*/, int32_t /*y*/) {}
    virtual void PaintClose(IMObject* draw);

    MRESULT OnDraw(void* param);
    MRESULT OnKey(void* param);
    MRESULT OnMouse(void* param);
    MRESULT OnSetCStr(void* param);
    MRESULT OnScrollTo(void* param);
    MRESULT OnScrollChange(void* param);

    // Keys (CRTEditKeys.cpp): each answers whether it took the key.
    bool ProcNavKey(uint32_t key);
    bool ProcCmdKey(uint32_t key);
    void ProcDataKey(uint32_t key);
    void MoveTo(int32_t p, bool shift);
    int32_t VerticalTarget(bool down);
    int32_t RowEndPosition(int32_t row);
    void CopySelection();
    void Print();

    // The text and its edits; every edit keeps the rows up to date. The RT edit edits its
    // creator's string in place; the code editor keeps its own copy (CCodeEdit.h).
    const wchar_t* Text() const;
    int32_t Length() const { return m_length; }
    // The characters [from, to) as one run, valid until the next edit or the next call.
    virtual const wchar_t* Chars(int32_t from, int32_t /*to*/) { return Text() + from; }
    // Where the character at index lies now, in the order of the indices: what the font compares
    // the painted characters with to find the selection and the caret.
    virtual const wchar_t* Address(int32_t index) { return Text() + index; }
    // The characters the text holds now.
    virtual int32_t StoredCount() const;
    virtual void StoreDelete(int32_t at, int32_t n);
    // Answers the number of characters the text grew by.
    virtual int32_t StoreInsert(int32_t at, const wchar_t* text, int32_t n);
    // The string with every edit in it, for those who read it whole (printing).
    virtual IStr* CurrentText() { return m_text; }
    void DeleteRange(int32_t start, int32_t end);
    void InsertText(int32_t at, const wchar_t* text, int32_t n);
    // Takes a text whose rows are all unknown (a new string, a load, a change behind our back).
    void Relayout();
    // The rows for the width the control now has; false when nothing can be laid out.
    bool Layout();
    // Turns the string's line ends into line feeds; a text without a carriage return is left
    // alone (converting a long text builds it anew).
    static void ToLineFeeds(IStr* text);
    void SetAll(int32_t p) { m_selStart = m_selEnd = m_anchor = p; }
    void ClampSelection();

    // The rows that fit the control and the top line within the rows there are.
    int32_t RowsInView() const;
    void SetTop(int32_t row);
    // Scrolls the least that shows the row; true when the top line moved.
    bool ShowRow(int32_t row);
    // The character under a point of the last painting.
    int32_t IndexAtPoint(int32_t x, int32_t y);
    // The box of a character painted last, or null.
    const RECT* BoxOf(int32_t index) const;
    int32_t BoxCount() const;
    const RECT* Boxes() const;
    void NotifyEdited();

    IStr* m_text = nullptr;
    IMObject* m_font = nullptr;
    IMObject* m_scroll = nullptr;
    IArray* m_boxes = nullptr;
    EditRows m_rows;
    int32_t m_topLine = 0;
    int32_t m_topIndex = 0;       // first character of the top row at the last painting
    int32_t m_rowCount = 1;
    int32_t m_paintedRows = 0;
    int32_t m_lineHeight = 16;
    int32_t m_margin = 4;
    int32_t m_length = 0;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_anchor = 0;
    int32_t m_keyCaret = 0;
    int32_t m_vertX = 0;
    int32_t m_vertIndex = 0;
    bool m_vertMove = false;
    bool m_prevShift = false;
    bool m_shift = false;
};
