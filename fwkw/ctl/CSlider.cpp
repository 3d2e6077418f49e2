/*
 * Creates both generations of slider and runs the first. A drag turns pointer points into a
 * fractional position through CalcPos; painting goes the other way, with Layout placing the thumb
 * by CalcOfst. Presses and drags are measured against the rectangles of the last paint, so a
 * slider that has not been painted cannot be grabbed. Setters therefore only store a value and
 * repaint, and the geometry follows.
 */
#include "fwkw/ctl/CSlider.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/ctl/CSlider2.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/ISlider.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t SLOT_OUTLINE = 98;       // palette entry
constexpr uint32_t RAISED_FRAME = 4;
// The thumb never moves further than this from position 0: a position far past the range is
// kept, but the rectangles built from it stay well inside 32 bits.
constexpr float MAX_OFFSET = float(1 << 24);

// A position or range as the unsigned integer callers read: truncated, held to 0 .. 0xFFFFFFFF.
MRESULT Truncated(float v)
{
    // Written as a negation so that a value that is not a number also gives 0.
    if (!(v > 0.0f))
        return 0;
    // As a float this limit rounds up to 4294967296, the first value the cast below could not
    // hold.
    if (v >= 4294967295.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(v);
}

// A rectangle of zero width or height does not count as inverted.
bool Inverted(const RECT& r)
{
    return r.left > r.right || r.top > r.bottom;
}

// Reads id, location, range and position, in that order, for whichever maker is given. A line that
// does not parse creates no control and returns null. The values read replace the maker's
// defaults, and neither setter checks one against the other, so their order is free.
template <IControl* (*Make)(IControl*, unsigned int, CTRLLOC*)>
IControl* MakeFromLine(wchar_t** cursor, IControl** parent)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0, range = 0, position = 0;
    CTRLLOC loc {};
    line.IdLoc(id, loc);
    line.Int(range);
    line.Int(position);
    if (!line.Commit())
        return nullptr;
    IControl* slider = Make(line.Parent(), static_cast<unsigned int>(id), &loc);
    slider->Msg(SL_SET_POS, MsgParam(static_cast<uint32_t>(position)));
    slider->Msg(SL_SET_RANGE, MsgParam(static_cast<uint32_t>(range)));
    return slider;
}

IControl* Initialised(CSlider* slider)
{
    // Both makers start at 128 of 255, in place of the 500 of 1000 in the class.
    slider->Msg(SL_SET_POS, MsgParam(128));
    slider->Msg(SL_SET_RANGE, MsgParam(255));
    return slider->AsControl();
}

} // namespace

IControl* MakeSlider(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return Initialised(new CSlider(parent, id, loc));
}

IControl* MakeSlider2(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return Initialised(new CSlider2(parent, id, loc));
}

IControl* MakeSlider(wchar_t** cursor, IControl** parent)
{
    // The template parameter's type selects the three-argument MakeSlider, so this overload does
    // not call itself.
    return MakeFromLine<MakeSlider>(cursor, parent);
}

IControl* MakeSlider2(wchar_t** cursor, IControl** parent)
{
    return MakeFromLine<MakeSlider2>(cursor, parent);
}

CSlider::CSlider(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    m_bkColor = static_cast<uint32_t>(SendMsg(parent, CTL_GET_BKCOLOR));
}

MRESULT CSlider::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    // Computed for each message, even where param is a pointer; only the cases that take a number
    // use it.
    const auto value = static_cast<uint32_t>(ParamValue(param));
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_SLIDER;
    case CTL_RESIZE: return OnResize(param);
    case CTL_MOUSE_EVENT: return OnMouseEvent(param);
    case CTL_KEY: return 0;
    case CTL_DRAW: return OnDraw(param);
    case SL_SET_RANGE: m_range = float(value); Repaint(); return 0;
    case SL_SET_POS: m_position = float(value); Repaint(); return 0;
    case SL_GET_RANGE: return Truncated(m_range);
    case SL_GET_POS: return Truncated(m_position);
    // Colours are stored without a repaint and show at the next draw, unlike range and position.
    case SL_THUMB_COLOR: m_thumbColour = value; return 0;
    case SL_SLOT_COLOR: m_slotColour = value; return 0;
    default: return MsgInterface(msg) == 0x41 ? CControl::Msg(msg, param) : 0;
    }
}

MRESULT CSlider::OnResize(void* param)
{
    CControl::Msg(CTL_RESIZE, param);
    // A hidden control keeps its rectangles: insetting them again would shrink them each time.
    if (!m_visible)
        return 0;
    // A square control counts as horizontal.
    m_vertical = (m_rect.right - m_rect.left) < (m_rect.bottom - m_rect.top);
    Inset(&m_client, 2);
    return 0;
}

// Does not check the size: a rectangle 3 wide inset by 2 ends with its left edge beyond its right
// one, which OnDraw tests for before painting.
int32_t CSlider::Inset(RECT* r, int32_t n)
{
    r->left += n;
    r->top += n;
    r->right -= n;
    r->bottom -= n;
    return n;
}

bool CSlider::Inside(const RECT* r, int32_t x, int32_t y)
{
    return r->left < x && x < r->right && r->top < y && y < r->bottom;
}

int32_t CSlider::SlotLength() const
{
    return m_vertical ? m_slot.bottom - m_slot.top : m_slot.right - m_slot.left;
}

int32_t CSlider::CalcOfst()
{
    // A range of 0 or an empty slot puts the thumb at position 0 rather than dividing by 0.
    const int32_t length = SlotLength();
    if (m_range <= 0.0f || length <= 0)
        return 0;
    // Position 128 of 255 on a slot of 100 pixels gives 50.2, cut to 50. A position past the range
    // is not held back here: 300 of 255 gives 117, beyond the slot's end.
    const float offset = m_position * float(length) / m_range;
    if (!(offset > 0.0f))
        return 0;
    return static_cast<int32_t>(std::min(offset, MAX_OFFSET));
}

// Needs the slot of the last paint; with no slot length or no range the position becomes 0.
void CSlider::CalcPos(int32_t x, int32_t y)
{
    const int32_t length = SlotLength();
    if (m_range <= 0.0f || length <= 0) {
        m_position = 0.0f;
        return;
    }
    // Measured from the bottom or right end, where position 0 lies, so the value grows upward or
    // to the left. The 64-bit type keeps extreme coordinates from overflowing.
    const int64_t d = m_vertical ? int64_t(m_slot.bottom) - y + m_dragY : int64_t(m_slot.right) - x + m_dragX;
    // The position keeps its fraction; integer reads truncate it, which with the added half
    // gives the nearest integer.
    const float p = (m_range + 1.0f) * float(d) / float(length) + 0.5f;
    // With a range of 255 and a slot of 100, a distance of 50 gives 128.5, read as 128; the full
    // 100 gives 256.5, which is held to 255.
    m_position = std::min(m_range, std::max(0.0f, p));
}

void CSlider::NotifyHeld(unsigned int msg)
{
    // The target may release the slider in answer.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Notify(msg, 0);
}

MRESULT CSlider::OnMouseEvent(void* param)
{
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    // Lets the release and the drag tell a plain click on the thumb from a real move.
    const bool atPress = pkt->x == m_pressAt.x && pkt->y == m_pressAt.y;
    switch (pkt->event) {
    case MOUSE_LEFT_DOWN:
        // Only the thumb is taken: there is no paging beside it.
        if (!Inside(&m_thumb, pkt->x, pkt->y))
            break;
        GPSend(GP_WINMGR, WINMGR_SET_FOCUS, nullptr);
        // Sends later packets here even when the pointer leaves the control, until the release
        // gives the capture back.
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, this);
        m_tracking = true;
        m_moved = false;
        m_pressAt = { pkt->x, pkt->y };
        // Remembers how far from the thumb's centre it was gripped, so it does not jump to the
        // pointer. With the slot's bottom at 100 and the centre at 50, a press at 53 stores 3, and
        // CalcPos gets 100 - 53 + 3 = 50, the old offset.
        m_dragY = pkt->y - m_thumb.top - m_halfHeight;
        m_dragX = pkt->x - m_thumb.left - m_halfWidth;
        NotifyHeld(SL_TRACK);
        Repaint();
        break;
    case MOUSE_LEFT_UP:
        if (!m_tracking)
            break;
        m_tracking = false;
        // A thumb dragged away and brought back still follows the pointer; only an unmoved click
        // keeps the old position.
        if (m_moved || !atPress)
            CalcPos(pkt->x, pkt->y);
        NotifyHeld(SL_RELEASE);
        Repaint();
        GPSend(GP_WINMGR, WINMGR_MOUSE_GRAB, nullptr);
        break;
    case MOUSE_RIGHT_DOWN: NotifyHeld(SL_RELEASE); break;
    case MOUSE_LEFT_DRAG:
        if (!m_tracking)
            break;
        // Stays set once the pointer has left the press point, so passing over that point again
        // does not stall the thumb.
        m_moved = m_moved || !atPress;
        if (m_moved)
            CalcPos(pkt->x, pkt->y);
        NotifyHeld(SL_TRACK);
        Repaint();
        break;
    default: break;
    }
    return 0;
}

// Computes slot and thumb from the client rectangle. The slot is 4 pixels thick and stops half a
// thumb short of each end, leaving the thumb room at both extremes. The thumb's half length is
// 0.65 of its half width across the slot: a vertical control with a client 20 wide has a half
// width of 10 and a half height of 6, cut from 6.5.
void CSlider::Layout()
{
    const RECT& c = m_client;
    m_halfWidth = (c.right - c.left) / 2;
    m_halfHeight = (c.bottom - c.top) / 2;
    if (m_vertical) {
        m_halfHeight = static_cast<int32_t>(float(m_halfWidth) * 0.65f);
        m_slot = { c.left + m_halfWidth - 2, c.top + m_halfHeight, c.left + m_halfWidth + 2, c.bottom - m_halfHeight };
    } else {
        m_halfWidth = static_cast<int32_t>(float(m_halfHeight) * 0.65f);
        m_slot = { c.left + m_halfWidth, c.top + m_halfHeight - 2, c.right - m_halfWidth, c.top + m_halfHeight + 2 };
    }
    // The thumb at position 0, then moved toward the top or the left.
    m_thumb = { c.left, c.top, c.right - 1, c.bottom - 1 };
    const int32_t offset = CalcOfst();
    if (m_vertical) {
        // The thumb is centred on the slot's bottom end and moved up by the offset; the horizontal
        // case does the same from the right end.
        m_thumb.top = m_slot.bottom - m_halfHeight - offset;
        m_thumb.bottom = m_slot.bottom + m_halfHeight - offset;
    } else {
        m_thumb.left = m_slot.right - m_halfWidth - offset;
        m_thumb.right = m_slot.right + m_halfWidth - offset;
    }
}

void CSlider::PaintBackground(IMObject* draw)
{
    CtlPaint::Fill(draw, CtlPaint::Background(m_bkColor), m_rect);
}

uint32_t CSlider::OutlineColour()
{
    return SLOT_OUTLINE;
}

MRESULT CSlider::OnDraw(void*)
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    CtlPaint::ImageLock lock(draw);
    // Has to precede the checks and fills below, which use the slot and thumb it sets.
    Layout();
    if (!Inverted(m_rect)) {
        // A position past the range draws the thumb beyond the slot's end, never beyond the
        // control.
        RECT bounds = m_rect;
        // Paired with the CLIP_POP below; an exit added in between would leave the clip in force
        // for later drawing.
        draw->Msg(CLIP_PUSH, nullptr);
        draw->Msg(CLIP_RECT, &bounds);
        PaintBackground(draw);
        // A control too small for its slot shows only its background.
        if (!Inverted(m_client) && !Inverted(m_slot) && !Inverted(m_thumb)) {
            draw->Msg(DRAW_L_COLOR, MsgParam(OutlineColour()));
            CtlPaint::Fill(draw, m_slotColour, m_slot);
            RECT slot = m_slot;
            draw->Msg(DRAW_D_RECT_P, &slot);
            CtlPaint::Fill(draw, m_thumbColour, m_thumb);
            CtlPaint::Frame(draw, RAISED_FRAME, m_thumb);
        }
        draw->Msg(CLIP_POP, nullptr);
    }
    // Children are drawn last, over the slider, and outside its clip.
    if (PaintsChildren()) {
        DrawChildren();
        Msg(CTL_REFRESH, nullptr);
    }
    return 0;
}
