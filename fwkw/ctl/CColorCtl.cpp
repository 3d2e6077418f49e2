/*
 * Shows a palette as a grid of coloured cells and reports the cell that is pressed. Drawing and
 * hit testing both derive the cell size from m_client, so they agree on where each entry lies. The
 * palette is a borrowed pointer, read afresh at each draw: it comes from the creator, from
 * CLR_SET_PALETTE or, by default, from the palette manager.
 */
#include "fwkw/ctl/CColorCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPaletteMgr.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IColorCtl.h"
#include "fwkw/sdk/IDialog.h"

namespace {

// CellWidth and CellHeight divide by a literal 16 in the header, so the two must change together.
constexpr int32_t GRID = 16;
constexpr uint32_t LINE_FRAME = 1;

} // namespace

IControl* MakeColorCtl(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int* palette, bool endDlg)
{
    auto* picker = new CColorCtl(parent, id, loc, palette);
    picker->Msg(CTL_SET_END_DLG, MsgParam(endDlg));
    return picker->AsControl();
}

IControl* MakeColorCtl(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    CTRLLOC loc {};
    line.IdLoc(id, loc);
    line.Flags();
    if (!line.Commit())
        return nullptr;
    // The null palette makes the constructor take the current one from the palette manager.
    return MakeColorCtl(line.Parent(), static_cast<unsigned int>(id), &loc, nullptr, line.Flag(L"ENDDLG"));
}

CColorCtl::CColorCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, unsigned int* palette)
    : CControl(parent, id, loc)
    , m_palette(palette)
{
    if (!m_palette)
        m_palette = reinterpret_cast<unsigned int*>(GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_CUR_PAL_PTR));
    m_bkColor = static_cast<uint32_t>(SendMsg(parent, CTL_GET_BKCOLOR));
}

MRESULT CColorCtl::Msg(unsigned int msg, void* param)
{
    // Messages numbered 0x01xx go straight to CDbObject. Of the others not handled below, only
    // those of interface 0x41 reach CControl; the rest return 0.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_COLORCTL;
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return 0;
    case CTL_DRAW: return OnDraw(param);
    case CLR_SET_PALETTE: return OnSetPalette(param);
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

// Returns the previous pointer so that the caller can put it back. Neither palette is freed here,
// and a new one must stay valid as long as the picker uses it. Null is accepted: OnDraw then
// paints no cells.
MRESULT CColorCtl::OnSetPalette(void* param)
{
    unsigned int* previous = m_palette;
    m_palette = static_cast<unsigned int*>(param);
    return reinterpret_cast<MRESULT>(previous);
}

int32_t CColorCtl::EntryAt(int32_t x, int32_t y) const
{
    // The strip right of and below the grid (a client not a multiple of 16) and a client too
    // small for cells of one pixel hold no entry.
    const int32_t cw = CellWidth(), ch = CellHeight();
    // Points left of or above the grid must be refused before dividing: -3 / 10 rounds to 0 and
    // would count as the first column.
    if (cw <= 0 || ch <= 0 || x < m_client.left || y < m_client.top)
        return -1;
    // The subtraction is done in 64 bits so that extreme coordinates cannot overflow. For a client
    // at 0, 0 of 165 by 165, cells are 10 pixels: point 47, 25 is column 4, row 2, entry 36, while
    // x 162 gives column 16 and no entry.
    const int64_t column = (int64_t(x) - m_client.left) / cw, row = (int64_t(y) - m_client.top) / ch;
    if (column >= GRID || row >= GRID)
        return -1;
    return int32_t(column + GRID * row);
}

MRESULT CColorCtl::OnMouseEvent(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    const int32_t entry = pkt && pkt->event == MOUSE_LEFT_DOWN ? EntryAt(pkt->x, pkt->y) : -1;
    if (entry >= 0) {
        // The target, or the dialog ending, may release the picker.
        Ref<IMObject> hold = Ref<IMObject>::Retain(this);
        if (m_notify) {
            const auto id = static_cast<uint32_t>(GPSend(GP_PALETTE_MGR, PALETTEMGR_GET_CUR_PAL_ID));
            // The entry, 0 to 255, takes the low eight bits of the value beside the palette id,
            // which must leave those bits clear for both to be recovered.
            m_notify->Msg(CLR_PICKED, MsgParam(id | uint32_t(entry)));
        }
        if (m_endDlg)
            SendMsg(m_parent, DLG_END, MsgParam(m_id));
    }
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    return 0;
}

MRESULT CColorCtl::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    const int32_t cw = CellWidth(), ch = CellHeight();
    if (m_palette && cw > 0 && ch > 0) {
        // The lock lasts only for this block, so it is released before CTL_REFRESH is sent below.
        CtlPaint::ImageLock lock(draw);
        for (int32_t row = 0; row < GRID; ++row) {
            for (int32_t column = 0; column < GRID; ++column) {
                const int32_t left = m_client.left + column * cw, top = m_client.top + row * ch;
                // The right edge of a cell is the left edge of the next, so neighbouring frames
                // share a line.
                m_cell = { left, top, left + cw, top + ch };
                CtlPaint::Fill(draw, m_palette[GRID * row + column], m_cell);
                CtlPaint::Frame(draw, LINE_FRAME, m_cell);
            }
        }
    }
    Msg(CTL_REFRESH, nullptr);
    return 0;
}
