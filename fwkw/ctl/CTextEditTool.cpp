// CTextEditTool: creation, the message switch, painting and the mouse. The keys are in
// CTextEditToolKeys.cpp.

#include "fwkw/ctl/CTextEditTool.h"

#include "fwkc/object/Ref.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t TOOL_COLOR_EDIT_BK = 114;
constexpr uint32_t TOOL_COLOR_EDIT_TEXT = 115;
constexpr uint32_t TOOL_COLOR_SEL_FILL = 116;
constexpr uint32_t TOOL_COLOR_SEL_TEXT = 117;
constexpr uint32_t TOOL_COLOR_CARET = 51;
constexpr uint32_t FRAME_KIND = 9;
constexpr int32_t TOOL_TEXT_INSET = 4;

} // namespace

// Without a string there is nothing to edit, so no tool is made; the methods then use m_text
// without checking it.
IMObject* MakeTextEditTool(IControl* owner, IStr* text)
{
    if (!text)
        return nullptr;
    return new CTextEditTool(owner, text);
}

// The owner's string itself is edited. It is neither retained here nor released in the destructor,
// so it has to outlive the tool; m_initial and m_scratch belong to the tool. m_pos starts with one
// entry to match an m_length of 0, so Pos and IndexAt can be called before the first paint.
CTextEditTool::CTextEditTool(IControl* owner, IStr* text)
    : m_owner(owner)
    , m_text(text)
    , m_initial(MakeStr(text))
    , m_scratch(MakeStr())
    , m_pos(1, 0)
{
}

CTextEditTool::~CTextEditTool()
{
    if (m_initial)
        m_initial->Release();
    if (m_scratch)
        m_scratch->Release();
}

MRESULT CTextEditTool::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case CTL_MOUSE_EVENT: return OnMouseEvent(static_cast<const MOUSEPKT*>(param));
    case CTL_KEY: return OnKey(static_cast<uint32_t>(ParamValue(param)));
    case CTL_DRAW: return OnDraw();
    // Focus only switches the caret flag and asks for no repaint; the caret follows at the next
    // paint.
    case CTL_GAIN_FOCUS: m_focus = true; return 0;
    case CTL_LOSE_FOCUS: m_focus = false; return 0;
    case CTL_TOOL_RECT: return OnToolRect(static_cast<const RECT*>(param));
    case CTL_TOOL_SEL_ALL:
        m_anchor = m_selStart = 0;
        m_selEnd = Count();
        Changed();
        return 0;
    default: return 0;
    }
}

int32_t CTextEditTool::Count() const
{
    return static_cast<int32_t>(m_text->Msg(STR_GET_COUNT, nullptr));
}

const wchar_t* CTextEditTool::Text() const
{
    auto* text = reinterpret_cast<const wchar_t*>(m_text->Msg(STR_GET_TEXT_W, nullptr));
    return text ? text : L"";
}

// The start is limited before the end because it is the end's lower bound. If the text shrinks to
// 4 characters under a selection of 6 to 9, both become 4: a caret at the end.
void CTextEditTool::Limit()
{
    const int32_t n = Count();
    m_anchor = std::clamp(m_anchor, 0, n);
    m_selStart = std::clamp(m_selStart, 0, n);
    m_selEnd = std::clamp(m_selEnd, m_selStart, n);
}

int32_t CTextEditTool::Pos(int32_t i) const
{
    return m_pos[static_cast<size_t>(std::clamp(i, 0, m_length))];
}

// A point belongs to the character whose middle lies more than two pixels to its right. With edges
// at 10, 20 and 30, x = 12 gives 0 (15 > 14), while x = 13 gives 1 (15 > 15 fails, 25 > 15 holds).
int32_t CTextEditTool::IndexAt(int32_t x) const
{
    for (int32_t i = 0; i < m_length; ++i) {
        if (m_pos[i] + ((m_pos[i + 1] - m_pos[i]) >> 1) > x + 2)
            return i;
    }
    return m_length;
}

void CTextEditTool::ToOwner(unsigned int msg, void* param)
{
    SendMsg(reinterpret_cast<IMObject*>(m_owner), msg, param);
}

// A null rectangle keeps the old one but still asks the owner to repaint.
MRESULT CTextEditTool::OnToolRect(const RECT* rect)
{
    if (rect)
        m_rect = *rect;
    Changed();
    return 0;
}

MRESULT CTextEditTool::OnDraw()
{
    auto* draw = reinterpret_cast<IMObject*>(SendMsg(reinterpret_cast<IMObject*>(m_owner), CTL_GET_DRAW));
    if (!draw)
        return 0;
    const RECT r = m_rect;
    {
        CtlPaint::ImageLock lock(draw);
        CtlPaint::Fill(draw, TOOL_COLOR_EDIT_BK, r);
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip { r.left, r.top, r.right - 4, r.bottom };
        draw->Msg(CLIP_RECT, &clip);

        // The table is as long as the text: nothing of a long text goes unmeasured.
        const wchar_t* text = Text();
        m_length = Count();
        // One entry more than there are characters, for the end of the text: IndexAt reads entry i
        // + 1 and Pos goes up to m_length. m_length and m_pos have to change together.
        m_pos.assign(static_cast<size_t>(m_length) + 1, r.left + TOOL_TEXT_INSET);
        MSGS_DrawTxTable table { text, static_cast<uint32_t>(m_length), r.left + TOOL_TEXT_INSET, m_pos.data() };
        draw->Msg(DRAW_GET_TX_TABLE, &table);

        const int32_t base = r.bottom - 4;
        // Limited in local copies, so painting leaves the selection members as they are.
        const int32_t start = std::clamp(m_selStart, 0, m_length),
                      end = std::clamp(m_selEnd, start, m_length);
        auto run = [&](int32_t from, int32_t to, uint32_t colour) {
            if (to <= from)
                return;
            // Copied because the text call gets no length and needs a terminator at the end of the
            // run.
            std::wstring part(text + from, text + to);
            CtlPaint::Text(draw, colour, Pos(from), base, part.c_str());
        };
        if (start == end) {
            run(0, m_length, TOOL_COLOR_EDIT_TEXT);
            if (m_focus) {
                int32_t x = Pos(start) - 1;
                CtlPaint::Fill(draw, TOOL_COLOR_CARET, { x, r.bottom - 18, x, r.bottom - 2 });
            }
        } else {
            // The fill goes down before the text that lies on it. All three runs take their x from
            // the same table, so selecting does not shift the characters.
            CtlPaint::Fill(draw, TOOL_COLOR_SEL_FILL, { Pos(start), r.top + 3, Pos(end), r.bottom - 3 });
            run(0, start, TOOL_COLOR_EDIT_TEXT);
            run(start, end, TOOL_COLOR_SEL_TEXT);
            run(end, m_length, TOOL_COLOR_EDIT_TEXT);
        }
        // The frame comes after the pop because the clip leaves out the rightmost four pixels.
        draw->Msg(CLIP_POP, nullptr);
        CtlPaint::Frame(draw, FRAME_KIND, r);
    }
    // The window shows its image only once nothing holds it locked.
    RECT shown = r;
    draw->Msg(DRAW_IMG_REFRESH, &shown);
    return 0;
}

MRESULT CTextEditTool::OnMouseEvent(const MOUSEPKT* pkt)
{
    if (!pkt)
        return 0;
    Limit();
    // IndexAt answers from the last paint, and the string may have become shorter since, hence the
    // limit to the present count.
    const int32_t i = std::min(IndexAt(pkt->x), Count());
    switch (pkt->event) {
    case MOUSE_LEFT_DOUBLE:
        m_anchor = m_selStart = 0;
        m_selEnd = Count();
        break;
    case MOUSE_LEFT_DRAG:
        Sel().DragTo(i);
        break;
    case MOUSE_LEFT_DOWN:
        SetAll(i);
        m_focus = true;
        break;
    default:
        return 0;
    }
    // The owner may drop the tool while it handles the message; the reference keeps the object
    // alive until this method returns.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    Changed();
    return 0;
}
