/*
 * Draws the share position / range as two fills that meet at one x inside a frame. Both factories
 * store range and position through Msg, and OnDraw turns them into pixels with DoneWidth.
 */
#include "fwkw/ctl/CProgBar.h"

#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IProgBar.h"

#include <cmath>

IControl* MakeProgBar(IControl* parent, unsigned int id, CTRLLOC* loc, unsigned int range, unsigned int position)
{
    auto* bar = new CProgBar(parent, id, loc);
    bar->Msg(PROGBAR_SET_RANGE, MsgParam(range));
    bar->Msg(PROGBAR_SET_POS, MsgParam(position));
    return bar->AsControl();
}

IControl* MakeProgBar(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, range = 0, position = 0;
    CTRLLOC loc {};
    line.Int(id);
    line.Loc(loc);
    line.Int(range);
    line.Int(position);
    if (!line.Commit())
        return nullptr;
    return MakeProgBar(line.Parent(), static_cast<unsigned int>(id), &loc, static_cast<unsigned int>(range),
        static_cast<unsigned int>(position));
}

CProgBar::CProgBar(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    m_bkColor = 70;
    m_fill2Color = 71;
    m_frameStyle = 8;
}

MRESULT CProgBar::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_PROGBAR;
    case CTL_DRAW: return OnDraw(param);
    case PROGBAR_SET_RANGE: m_range = static_cast<int32_t>(ParamValue(param)); return 0;
    case PROGBAR_SET_POS: m_position = static_cast<int32_t>(ParamValue(param)); return 0;
    case PROGBAR_SET_AUTO_REFRESH: m_autoRefresh = param != nullptr; return 0;
    default: return CControl::Msg(msg, param);
    }
}

int32_t CProgBar::DoneWidth(int32_t width, int32_t position, int32_t range)
{
    // position / range is not finite for a range of 0: such a bar is empty, never full or
    // undefined.
    if (range == 0 || width <= 0)
        return 0;
    // The quotient is taken in floating point, since whole numbers would cut 50 / 200 to 0; a
    // width of 200 then gives 0.25 * 200 = 50 pixels.
    float f = float(position) / float(range);
    float d = float(width) * f;
    if (!std::isfinite(d) || d <= 0.0f)
        return 0;
    // Compared before the cast, so a position beyond the range fills the bar and a product too
    // large for int32_t is not converted: 300 of 200 in 100 pixels gives 150, answered as 100.
    return d >= float(width) ? width : static_cast<int32_t>(d);
}

MRESULT CProgBar::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    const RECT r = m_rect;
    const int32_t x = r.left + DoneWidth(r.right - r.left, m_position, m_range);
    CtlPaint::Fill(draw, m_fill2Color, { r.left, r.top, x, r.bottom });
    CtlPaint::Fill(draw, m_bkColor, { x, r.top, r.right, r.bottom });
    // The fills cover the whole rectangle, frame edge included, so the frame is drawn after them.
    CtlPaint::Frame(draw, m_frameStyle, r);
    if (m_autoRefresh)
        Msg(CTL_REFRESH, nullptr);
    return 0;
}
