/*
 * Lists the entries of a folder, or the drives when the path is empty, in columns that scroll
 * sideways. Setting a path fills m_items through messages sent back to the control. The next paint
 * turns them into m_order and the column tables, since measuring text needs the draw object, and
 * painting and mouse presses both read that result. A new path, filter, size or item only clears
 * m_columnsValid. Indices in m_order point into m_items, so items may be reordered only while
 * m_order is empty.
 */
#include "fwkw/ctl/CDirListCtl.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/IUIStyleMgr.h"
#include "fwkw/sdk/IWinMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t FOLDER_IMAGE = 12;
constexpr uint32_t DIRLIST_WHITE = 0xFFFFFFFF;
constexpr int32_t ROW_STEP = 20;
constexpr int32_t ICON_WIDTH = 20;

// A copy of at most a path buffer's characters, so that no caller's longer text overruns one.
std::wstring Bounded(const wchar_t* text)
{
    // Keeps at most FWK_MAX_PATH - 1 characters, which leaves room for the terminator in a buffer
    // of that size. Null gives an empty string, which OnSet takes as the request for drives.
    std::wstring out;
    for (size_t i = 0; text && text[i] && i + 1 < FWK_MAX_PATH; ++i)
        out.push_back(text[i]);
    return out;
}

// Every file matches an empty filter and one that lists "*.*" or "*"; otherwise the toolbox's
// wildcard match decides.
bool Matches(const std::wstring& filter, const std::wstring& name)
{
    if (filter.empty())
        return true;
    size_t at = 0;
    // Parts are separated by ';'. For "*.txt;*.*" the first part ends at 5, the next starts at 6
    // and is "*.*", so every name matches without asking the service.
    while (at <= filter.size()) {
        size_t end = filter.find(L';', at);
        if (end == std::wstring::npos)
            end = filter.size();
        const std::wstring_view part(filter.data() + at, end - at);
        if (part == L"*.*" || part == L"*")
            return true;
        at = end + 1;
    }
    // The service gets the whole filter, separators included, not one part at a time.
    MSGS_SvcMatchW rec { filter.c_str(), name.c_str() };
    return GPSend(GP_SERVICES, SVC_MATCH_FILE, &rec) != 0;
}

// The name as it is drawn: bytes that were not UTF-8 (kept as U+DC80 to U+DCFF) show as U+FFFD.
std::wstring Shown(const std::wstring& name)
{
    // Used for measuring and drawing alike, so widths agree with what is painted. Item names keep
    // their original characters because a pick has to hand them back.
    std::wstring out = name;
    for (wchar_t& c : out) {
        if (c >= 0xDC80 && c <= 0xDCFF)
            c = 0xFFFD;
    }
    return out;
}

} // namespace

IControl* MakeDirListCtl(IControl* parent, unsigned int id, CTRLLOC* loc)
{
    return (new CDirListCtl(parent, id, loc))->AsControl();
}

IControl* MakeDirListCtl(wchar_t** cursor, IControl** parent)
{
    return MakeFromIdLoc(cursor, parent, MakeDirListCtl);
}

CDirListCtl::CDirListCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
    if (parent)
        m_bkColor = static_cast<uint32_t>(parent->Msg(CTL_GET_BKCOLOR, nullptr));
    m_items.reserve(256);
    CTRLLOC bar { LOC_BOTTOM, 0, 0, 0, 0, 20 };
    m_scroll = reinterpret_cast<IMObject*>(MakeScrollBar(AsControl(), 2, &bar));
    if (m_scroll) {
        // SB_CHANGE must come to this control, where OnScroll turns it into a column.
        m_scroll->Msg(CTL_SET_NOTIFY, this);
        // Scroll positions count columns, not pixels, so 1.0 is one column.
        double page = 1.0;
        m_scroll->Msg(SB_SET_PDELTA, &page);
    }
}

MRESULT CDirListCtl::Msg(unsigned int msg, void* param)
{
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CTLTYPE_DIRLIST;
    case SYSTEM_ENUM_DRIVE_NAME:
        return OnDrive(param);
    case CTL_RESIZE:
        return OnResize(param);
    case CTL_MOUSE_EVENT:
        return OnMouse(param);
    case CTL_DRAW:
        return OnDraw();
    case SB_CHANGE:
        return OnScroll();
    case DIRLIST_SET:
        return OnSet(param);
    case DIRLIST_GET:
        if (param) {
            // The caller's buffer must hold FWK_MAX_PATH characters. wstring::copy writes no
            // terminator, so the next line adds it.
            auto* out = static_cast<wchar_t*>(param);
            m_path.copy(out, FWK_MAX_PATH - 1);
            out[std::min<size_t>(m_path.size(), FWK_MAX_PATH - 1)] = 0;
        }
        return 0;
    case DIRLIST_FILTER: {
        std::wstring filter;
        for (auto* p = static_cast<const wchar_t*>(param); p && *p && filter.size() < 1023; ++p)
            filter.push_back(*p);
        // Only the layout is dropped: the items hold every file of the folder, so a new filter
        // needs no new scan. Until the next paint, presses are still tested against the old
        // layout, which is the one on screen.
        if (filter != m_filter)
            m_columnsValid = false;
        m_filter = filter;
        return 0;
    }
    case DIRLIST_ENUM_FILES:
        return OnEnumFile(param);
    default:
        // Only ids in the 0x41 group go on to CControl; every other unknown id is answered with 0.
        return (msg & 0xff00) == 0x4100 ? CControl::Msg(msg, param) : 0;
    }
}

void CDirListCtl::Clear()
{
    m_items.clear();
    m_order.clear();
    m_columnFirst.clear();
    // One zero offset stays in place so that Shift has an entry to read before the next layout.
    m_columnOffset.assign(1, 0);
    m_columnsValid = false;
}

MRESULT CDirListCtl::OnSet(void* param)
{
    m_path = Bounded(static_cast<const wchar_t*>(param));
    // Emptying m_order along with the items leaves nothing for a press to hit until a paint has
    // laid out the new ones.
    Clear();
    if (m_path.empty()) {
        // Drives arrive as SYSTEM_ENUM_DRIVE_NAME and keep their order of arrival. A zero answer
        // falls back to scanning the root.
        if (GPSend(GP_SYSTEM, SYSTEM_ENUM_DRIVES, this))
            return 0;
        m_path = L"/";
    }
    // The folder is everything up to the last '/': a name may hold ':' or '\' of its own.
    const size_t slash = m_path.rfind(L'/');
    // "/usr/lib" lists "/usr/", while "/usr/lib/" lists lib itself. A path without '/' lists the
    // current folder.
    m_folder = slash == std::wstring::npos ? L"./" : m_path.substr(0, slash + 1);
    m_namePart = slash == std::wstring::npos ? m_path : m_path.substr(slash + 1);
    // A full path is scanned as it stands: its names may hold characters that an expansion
    // would take for separators. Other names (named paths, relative ones) are expanded.
    MSGS_SysScanDir scan { this, DIRLIST_ENUM_FILES, m_folder.c_str(), L"*.*", 0, 0, uint8_t(m_folder[0] == L'/') };
    // The scan asks for everything, as the filter is applied in Layout. The entries must have
    // arrived when this call returns, because the sort follows at once.
    GPSend(GP_SYSTEM, SYSTEM_SCAN_DIR, &scan);
    // Folders first, each group in the order of its names.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    return 0;
}

MRESULT CDirListCtl::OnEnumFile(void* param)
{
    auto* entry = static_cast<const MSGS_SysScanEntry*>(param);
    if (!entry || !entry->path || (entry->flags & (2 | SCAN_DIR_END)))
        return 0;
    // The first entry of a new listing takes the view back to the first column; the scroll bar
    // counts from 0, m_firstColumn from 1.
    if (m_items.empty()) {
        m_firstColumn = 1;
        double pos = 0;
        SendMsg(m_scroll, SB_SET_POS, &pos);
    }
    const wchar_t* slash = nullptr;
    for (const wchar_t* p = entry->path; *p; ++p) {
        if (*p == L'/')
            slash = p;
    }
    Item item;
    item.name = slash ? slash + 1 : entry->path;
    // The scan names a link by itself: one that leads to a folder lists and opens as a folder.
    item.folder = (entry->flags & SCAN_DIR_BEGIN)
        || ((entry->flags & SCAN_FILE) && !(entry->flags & SCAN_DEVICE)
            && GPSend(GP_SYSTEM, SYSTEM_IS_DIR, const_cast<wchar_t*>(entry->path)));
    item.attr16 = (entry->flags & 16) != 0;
    if (item.folder)
        item.icon = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(FOLDER_IMAGE)));
    m_items.push_back(std::move(item));
    m_columnsValid = false;
    return 0;
}

MRESULT CDirListCtl::OnDrive(void* param)
{
    auto* drive = static_cast<const MSGS_DirListDrive*>(param);
    if (!drive || !drive->name)
        return 0;
    // Indexed by drive type 1 to 4; a drive of another type is listed without an icon.
    static constexpr uint32_t images[] = { 0, 24, 27, 25, 26 };
    Item item;
    item.name = Bounded(drive->name);
    // Marked as a folder, a drive passes any filter and is reported as a folder when picked.
    item.folder = true;
    if (drive->type >= 1 && drive->type <= 4)
        item.icon = reinterpret_cast<IMObject*>(GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(images[drive->type])));
    m_items.push_back(std::move(item));
    m_columnsValid = false;
    return 0;
}

MRESULT CDirListCtl::OnResize(void* param)
{
    CControl::Msg(CTL_RESIZE, param);
    RECT r { m_rect.left + 3, m_rect.top, m_rect.right - 2, m_rect.bottom - 2 };
    SendMsg(m_scroll, CTL_RESIZE, &r);
    m_columnsValid = false;
    return 0;
}

MRESULT CDirListCtl::OnScroll()
{
    double pos = 0;
    SendMsg(m_scroll, SB_GET_POS, &pos);
    const auto columns = static_cast<int64_t>(std::max<size_t>(m_columnFirst.size(), 1));
    // A position of 1.7 becomes column 2. The clamp keeps the result between 1 and the number of
    // columns.
    m_firstColumn = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(pos) + 1, 1, columns));
    Msg(CTL_CHANGED, MsgParam(1));
    return 0;
}

void CDirListCtl::Layout(IMObject* draw)
{
    const RECT& a = m_layout;
    if (m_columnsValid && a.left == m_layoutArea.left && a.top == m_layoutArea.top
        && a.right == m_layoutArea.right && a.bottom == m_layoutArea.bottom)
        return;
    m_layoutArea = a;
    m_order.clear();
    m_columnFirst.assign(1, 0);
    m_columnOffset.assign(1, 0);
    int32_t x = a.left + 6, y = a.top + 17, widest = 0;
    auto place = [&](int32_t i) {
        Item& item = m_items[size_t(i)];
        // The first test gives each column at least one item, however low the area is. With top 0
        // and bottom 100 the baselines are 17, 37, 57, 77 and 97; the sixth, at 117, opens a new
        // column.
        if (y > a.top + 17 && y + 1 > a.bottom) {
            // The column is full: the item opens the next one.
            m_columnOffset.push_back(x + widest + 10 - a.left);
            m_columnFirst.push_back(int32_t(m_order.size()));
            x += widest + 16;
            y = a.top + 17;
            widest = 0;
        }
        item.hidden = false;
        item.column = uint32_t(m_columnFirst.size());
        int32_t w = 0, h = 0;
        CtlPaint::TextSize(draw, Shown(item.name).c_str(), w, h);
        if (item.icon)
            w += ICON_WIDTH;
        widest = std::max(widest, w);
        item.rect = { x, y - h, x + w, y };
        y += ROW_STEP;
        m_order.push_back(i);
    };
    // Folders are placed first and skip the filter. Files it rejects stay hidden and get no entry
    // in m_order.
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].hidden = true;
        if (m_items[i].folder)
            place(int32_t(i));
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].folder && Matches(m_filter, m_items[i].name))
            place(int32_t(i));
    }
    m_columnsValid = true;
    // A wider filter change or a taller area can leave fewer columns than before, so the first one
    // shown is pulled back into range.
    m_firstColumn = std::min<uint32_t>(m_firstColumn, uint32_t(m_columnFirst.size()));
}

int32_t CDirListCtl::Shift() const
{
    const size_t k = std::min<size_t>(std::max<uint32_t>(m_firstColumn, 1) - 1, m_columnOffset.size() - 1);
    return m_columnOffset[k];
}

void CDirListCtl::ColumnsInView(size_t& first, size_t& last) const
{
    // The result is the zero-based, half-open range [first, last). With offsets 0, 116, 232 and
    // 348, an area from 0 to 200 and m_firstColumn 2, the lefts are 0, 116 and 232, which gives
    // [1, 3).
    first = std::min<size_t>(std::max<uint32_t>(m_firstColumn, 1) - 1, m_columnFirst.size());
    last = first;
    const int32_t s = Shift();
    while (last < m_columnFirst.size()) {
        const int32_t left = (last < m_columnOffset.size() ? m_columnOffset[last] : 0) + m_layout.left - s;
        if (last > first && left > m_layout.right)
            break;
        ++last;
    }
}

MRESULT CDirListCtl::OnDraw()
{
    IMObject* draw = PaintContext();
    if (!draw)
        return 0;
    {
        // The inner block ends this lock before CTL_REFRESH is sent below.
        CtlPaint::ImageLock lock(draw);
        MSGS_UISetup setup { this, 7 };
        SendMsg(CtlPaint::Style(), UI_SETUP_STYLE, &setup);
        CtlPaint::Fill(draw, DIRLIST_WHITE, m_rect);
        CtlPaint::UsePromptText(this);
        Layout(draw);
        draw->Msg(CLIP_PUSH, nullptr);
        RECT clip { m_layout.left, m_layout.top, m_layout.right - 4, m_layout.bottom };
        draw->Msg(CLIP_RECT, &clip);
        const int32_t s = Shift();
        size_t first = 0, last = 0;
        ColumnsInView(first, last);
        // Column numbers become positions in m_order; a range that reaches the last column ends at
        // the end of m_order.
        const size_t from = first < m_columnFirst.size() ? size_t(m_columnFirst[first]) : m_order.size();
        const size_t to = last < m_columnFirst.size() ? size_t(m_columnFirst[last]) : m_order.size();
        for (size_t k = from; k < to; ++k) {
            const Item& item = m_items[size_t(m_order[k])];
            int32_t x = item.rect.left - s;
            if (item.icon) {
                MSGS_DrawCopy copy { item.icon, x + 2, item.rect.top + 2 };
                draw->Msg(DRAW_COPY, &copy);
                // Layout adds the same ICON_WIDTH to the item's width, so the two must change
                // together for presses to match the drawing.
                x += ICON_WIDTH;
            }
            CtlPaint::Text(draw, m_textColor, x, item.rect.bottom, Shown(item.name).c_str());
        }
        // Popped before the outline and trim, which are not held to the narrower text area.
        draw->Msg(CLIP_POP, nullptr);
        SendMsg(CtlPaint::Style(), UI_OUTLINE, MsgParam(4));
        SendMsg(CtlPaint::Style(), UI_TRIM, MsgParam(4));
        RECT saved = m_rect;
        draw->Msg(DRAW_SAVE_RECT_EX, &saved);
        // The range is the last zero-based position: three columns give 2. It is sent at each
        // paint because the layout may just have changed.
        double range = double(std::max<size_t>(m_columnFirst.size(), 1) - 1);
        SendMsg(m_scroll, SB_SET_RANGE, &range);
    }
    Msg(CTL_REFRESH, nullptr);
    return 0;
}

MRESULT CDirListCtl::OnMouse(void* param)
{
    auto* pkt = static_cast<MOUSEPKT*>(param);
    if (!pkt || pkt->event == 1 || pkt->event == MOUSE_LEAVE || pkt->event == MOUSE_WHEEL)
        return 0;
    GPSend(GP_WINMGR, WINMGR_SET_CURSOR, MsgParam(WINMGR_CURSOR_ARROW));
    if (m_order.empty() || pkt->event != MOUSE_LEFT_DOWN)
        return 0;
    const int32_t s = Shift();
    size_t first = 0, last = 0;
    ColumnsInView(first, last);
    const size_t from = first < m_columnFirst.size() ? size_t(m_columnFirst[first]) : m_order.size();
    const size_t to = last < m_columnFirst.size() ? size_t(m_columnFirst[last]) : m_order.size();
    const Item* hit = nullptr;
    // Rectangles are unscrolled, hence the shift. Edges count as inside and the loop runs on, so
    // where two rows touch the later one wins.
    for (size_t k = from; k < to; ++k) {
        const Item& item = m_items[size_t(m_order[k])];
        if (pkt->x >= item.rect.left - s && pkt->x <= item.rect.right - s && pkt->y >= item.rect.top
            && pkt->y <= item.rect.bottom)
            hit = &item;
    }
    if (!hit || !Parent())
        return 0;
    // The parent may set another folder while it handles the pick, which empties the items:
    // the record carries a copy of the name.
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    const std::wstring name = hit->name;
    MSGS_DirListPicked picked { name.c_str(), uint8_t(hit->folder), uint8_t(hit->attr16) };
    Parent()->Msg(DIRLIST_PICKED, &picked);
    return 0;
}
