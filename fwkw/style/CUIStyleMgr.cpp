/*
 * Keeps the named style sets and answers the style messages that reach the manager. The sets are
 * registered as blocks of entries, and selecting one redirects a table of entry pointers into its
 * block, so the colour and icon queries here and the painting code read the current style without
 * searching by name. A selection also stores the name, here and in the session, and makes the
 * top-level windows repaint. Other messages fill a list with the set names, or fit rectangles
 * inside the style's margins.
 */
#include "fwkw/style/CUIStyleMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IRscMgr.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/ISessionMgr.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/sdk/IWindow.h"
#include "fwkw/style/CUIStyleData.h"
#include "fwkw/win/TopLevelWindows.h"

#include <cwchar>

namespace {

// Resource images of the built-in resource script.
constexpr uint32_t RSC_BLOCK_IMAGES = 0;
// The upper 16 bits select the block and the lower 16 the item. Block 0 leaves the item number
// unchanged: item 79 gives 79, while block 1 would give 65615.
uint32_t ImageId(uint32_t item)
{
    return (RSC_BLOCK_IMAGES << 16) | item;
}

// The result can be null, so each caller tests it before reading a field.
SESSIONDATA* Session()
{
    return reinterpret_cast<SESSIONDATA*>(GPSend(GP_SESSION_MGR, SESSION_GET_DATA));
}

const wchar_t* StyleTextOf(IStr* s)
{
    return s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : L"";
}

} // namespace

// The constructor leaves the entries pointing at the start block; the selection made here moves
// them to the registered copy of "Dark Gradients".
IMObject* MakeUIStyleMgr()
{
    auto* mgr = new CUIStyleMgr;
    pgp[GP_UISTYLE_MGR] = mgr;
    // The selection writes the set's name into the session, and repaints through the slot.
    mgr->Msg(UI_SELECT, const_cast<wchar_t*>(L"Dark Gradients"));
    return mgr;
}

// The start block is built and pointed at first, so the entry pointers are valid even before a set
// is selected. "Default" and "Dark Gradients" begin with the same values but own separate blocks,
// so registering one of them again leaves the other alone.
CUIStyleMgr::CUIStyleMgr()
    : m_name(MakeStr())
    , m_start(std::make_unique<UISBLOCK>())
{
    BuildStyleSeries(1, *m_start);
    PointAt(m_start.get());
    Register(L"Default", *m_start);
    Register(L"Dark Gradients", *m_start);
    // This local block may go out of scope because Register copies it to the heap.
    UISBLOCK light;
    BuildStyleSeries(2, light);
    Register(L"Light Blue", light);
}

CUIStyleMgr::~CUIStyleMgr()
{
    if (m_name)
        m_name->Release();
    // The slot is cleared only while it still holds this manager, so one installed later stays in
    // place.
    if (GPObj(GP_UISTYLE_MGR) == this)
        pgp[GP_UISTYLE_MGR] = nullptr;
}

// The result 0 has several meanings: an unknown message, a failure, or plain completion of
// handlers such as UI_UPDATE. Only handlers that return something else on success, such as
// UI_REGISTER, let the sender tell the difference.
MRESULT CUIStyleMgr::Msg(unsigned int msg, void* param)
{
    // A set or a deferred text that cannot get memory fails the message; nothing is thrown past it.
    try {
        switch (msg) {
        case UI_GET_NAME: return OnGetName(param);
        case UI_LOAD:
        case UI_SAVE: return 0;
        case UI_REGISTER: return OnRegister(param);
        case UI_UPDATE: return OnUpdate(param);
        case UI_ENUM: return OnEnum(param);
        case UI_SELECT: return OnSelect(param);
        case UI_WIN_START: return OnWinStart(param);
        case UI_WIN_END: return OnWinEnd(param);
        case UI_WIN_TITLE: return OnWinTitle(param);
        case UI_WIN_HIT_TEST: return OnWinHitTest(param);
        case UI_SAFE_INSET: return OnSafeInset(param);
        case UI_SAFE_INSET_LOC: return OnSafeInsetLoc(param);
        case UI_DRAW_CHILDREN: return OnDrawChildren(param);
        case UI_MINI_WIN_ICON_BAR_START: return OnMiniIconBarStart(param);
        case UI_MINI_WIN_ICON_BAR_END: return OnMiniIconBarEnd(param);
        case UI_TITLE_BAR_HEIGHT: return 28;
        case UI_COLOR: return OnColor(param);
        case UI_GET_ICON: return OnGetIcon(param);
        case UI_GET_SESSION_ITEM: return OnGetSessionItem(param);
        case UI_SET_PAINT_PARAM: m_ctx.paintColor = uint32_t(ParamValue(param)); return 0;
        case UI_SET_ITEM_PARAM: m_ctx.itemValue = ParamValue(param); return 0;
        case UI_SETUP_STYLE: return OnSetupStyle(param);
        case UI_ITEM_START: return OnItemStart(param);
        case UI_ITEM_END: return OnItemEnd(param);
        case UI_FILL: return OnFill(param);
        case UI_TRIM: return OnTrim(param);
        case UI_OUTLINE: return OnOutline(param);
        case UI_TEXT: return OnText(param);
        case UI_ICON: return OnIcon(param);
        case UI_MARK_SELECTED: return OnMarkSelected(param);
        case UI_LINE: return OnLine(param);
        case UI_GROUP_BOX: return OnGroupBox(param);
        case UI_TREE_ITEM: return OnTreeItem(param);
        case UI_TREE_ITEM_HIT_TEST: return OnTreeItemHitTest(param);
        case UI_LIST_ITEM: return OnListItem(param);
        case UI_SCROLL_BAR: return OnScrollBar(param);
        case UI_SCROLL_BAR_HIT_TEST: return OnScrollBarHitTest(param);
        case SYSTEM_SCAN_DIR_CB: return OnScanDirCb(param);
        case SESSION_ENT_DATA_CHANGED: return OnEntDataChanged(param);
        case MDM_HAS_DATA: return 1;
        default: return 0;
        }
    } catch (...) {
        return 0;
    }
}

// Nothing is copied, so the block must live as long as it is pointed at. The current window entry
// is reset too, or it would still refer to the block used before.
void CUIStyleMgr::PointAt(UISBLOCK* block)
{
    for (uint32_t i = 0; i < UIS_WINDOW_GROUPS; ++i)
        m_winEntries[i] = &block->windows[i];
    for (uint32_t k = 0; k < UIS_GROUP_ENTRIES; ++k)
        m_entries[k] = &block->groups[k];
    m_curWin = m_winEntries[0];
}

// Item entries lie in one flat array, five states to a group: group 2 in state 3 is entry 13. A
// state beyond the background is read as the background, so state 9 of that group is entry 14.
// Window groups ignore the state, and asking for one changes the current window entry.
const UISDATA* CUIStyleMgr::GetUISData(uint32_t group, uint32_t state)
{
    if (group >= UIS_DLG_WINDOW)
        return &GetUISWinData(group)->d;
    return m_entries[group * 5 + (state > CTRL_BACKGROUND ? CTRL_BACKGROUND : state)];
}

const UISWINDATA* CUIStyleMgr::GetUISWinData(uint32_t group)
{
    // A group outside the window range falls back to the first window entry, which keeps the index
    // within the array.
    uint32_t i = group >= UIS_DLG_WINDOW && group <= UIS_DOC_WINDOW ? group - UIS_DLG_WINDOW : 0;
    m_curWin = m_winEntries[i];
    return m_curWin;
}

void CUIStyleMgr::Register(const wchar_t* name, const UISBLOCK& block)
{
    for (auto& [n, b] : m_sets) {
        if (n == name) {
            // The entries of a selected set point into its block, which is refilled in place.
            *b = block;
            return;
        }
    }
    // Each block has its own allocation. When the vector grows, only the owning pointers move, and
    // the entry pointers into a selected block stay valid.
    m_sets.emplace_back(name, std::make_unique<UISBLOCK>(block));
}

MRESULT CUIStyleMgr::OnGetName(void*)
{
    return reinterpret_cast<MRESULT>(StyleTextOf(m_name));
}

// Replacing a set also returns 1. Neither case selects the set or repaints; new values in the
// selected set show when something next paints, for example after UI_UPDATE.
MRESULT CUIStyleMgr::OnRegister(void* param)
{
    auto* rec = static_cast<const MSGS_UIRegister*>(param);
    if (!rec || !rec->name || !rec->block)
        return 0;
    Register(rec->name, *rec->block);
    return 1;
}

// The name is stored before the sets are searched. An unknown name is therefore still recorded,
// while the entries keep pointing at the earlier set and the result is 0.
MRESULT CUIStyleMgr::OnSelect(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    if (!name)
        return 0;
    m_name->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(name));
    if (SESSIONDATA* s = Session(); s && s->uiStyleName)
        s->uiStyleName->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(name));
    for (auto& [n, block] : m_sets) {
        if (n == name) {
            // The entries must be redirected before the update, so that the windows repaint with
            // the new style.
            PointAt(block.get());
            OnUpdate(nullptr);
            return 1;
        }
    }
    return 0;
}

MRESULT CUIStyleMgr::OnUpdate(void*)
{
    // Only the top-level objects of the list are windows; their controls repaint with them.
    ForEachTopLevelWindow([](IMObject* w) {
        if (!w->Msg(WIN_IS_DESTROYED, nullptr)) {
            w->Msg(WIN_REDRAW, nullptr);
            w->Msg(CTL_REFRESH, nullptr);
        }
        return false;
    });
    return 0;
}

// The list is remembered after the call because the directory scan callback adds its names to the
// same one; a null parameter forgets it. Clearing it first keeps repeated calls from listing the
// sets twice.
MRESULT CUIStyleMgr::OnEnum(void* param)
{
    m_enumList = static_cast<IMObject*>(param);
    if (!m_enumList)
        return 0;
    m_enumList->Msg(TREE_CLEAR, nullptr);
    for (auto& [n, block] : m_sets) {
        MSGS_TreeAddItem add { n.c_str(), 0, 0, 0, 1 };
        m_enumList->Msg(TREE_ADD_ITEM, &add);
    }
    MRESULT nr = m_enumList->Msg(TREE_FIND_ITEM_NR, const_cast<wchar_t*>(StyleTextOf(m_name)));
    m_enumList->Msg(TREE_SET_SEL_ITEM_NR, reinterpret_cast<void*>(nr));
    return 0;
}

// Entries without flag 8 are passed over, and the result is 1 in either case. The whole path is
// shown when no name is found in it.
MRESULT CUIStyleMgr::OnScanDirCb(void* param)
{
    auto* entry = static_cast<const MSGS_SysScanEntry*>(param);
    if (!entry || !m_enumList || !(entry->flags & 8))
        return 1;
    auto* name = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_NAME_IN_PATH, const_cast<wchar_t*>(entry->path)));
    MSGS_TreeAddItem add { name ? name : entry->path, 0, 0, 0, 1 };
    m_enumList->Msg(TREE_ADD_ITEM, &add);
    return 1;
}

// The parameter is compared by address: only a change reported for this manager's own name field
// is copied to the session. The selected entries do not change here.
MRESULT CUIStyleMgr::OnEntDataChanged(void* param)
{
    SESSIONDATA* s = Session();
    if (param == &m_name && s && s->uiStyleName)
        s->uiStyleName->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(StyleTextOf(m_name)));
    return 0;
}

// Shrinks the caller's rectangle in place: 0 to 100 across becomes 6 to 94, and 0 to 50 down
// becomes 3 to 47.
MRESULT CUIStyleMgr::OnSafeInset(void* param)
{
    auto* rec = static_cast<MSGS_UIRect*>(param);
    if (rec && rec->rect) {
        rec->rect->left += 6;
        rec->rect->right -= 6;
        rec->rect->top += 3;
        rec->rect->bottom -= 3;
    }
    return 0;
}

namespace {

// Moves [lo, hi] into [areaLo + inset, areaHi - inset], keeping its length where it fits.
void KeepInside(int32_t& lo, int32_t& hi, int32_t areaLo, int32_t areaHi, int32_t inset)
{
    // The length is taken before an edge moves. The far edge is handled first and the near edge
    // last, so the near one wins when the span is too long. In an area from 0 to 100 with inset 6,
    // 90 to 110 moves to 74 to 94, and 0 to 120 is cut to 6 to 94.
    const int32_t length = hi - lo;
    if (hi + inset > areaHi) {
        hi = areaHi - inset;
        lo = hi - length;
    }
    if (lo - inset < areaLo) {
        lo = areaLo + inset;
        hi = lo + length;
        if (hi > areaHi - inset)
            hi = areaHi - inset;
    }
}

} // namespace

// Uses the same margins as OnSafeInset, but moves the rectangle and shortens it only where it
// cannot fit. Each axis is handled on its own.
MRESULT CUIStyleMgr::OnSafeInsetLoc(void* param)
{
    auto* rec = static_cast<MSGS_UIRectLoc*>(param);
    if (!rec || !rec->rect || !rec->area)
        return 0;
    KeepInside(rec->rect->left, rec->rect->right, rec->area->left, rec->area->right, 6);
    KeepInside(rec->rect->top, rec->rect->bottom, rec->area->top, rec->area->bottom, 3);
    return 0;
}

MRESULT CUIStyleMgr::OnColor(void* param)
{
    auto* rec = static_cast<const MSGS_UIColor*>(param);
    // Without this test, a group past the last window would be answered with the first window's
    // colours.
    if (!rec || rec->group > UIS_DOC_WINDOW)
        return 0;
    const UISDATA* e = GetUISData(rec->group, rec->state);
    switch (rec->which) {
    case 0: return e->text;
    case 1: return e->line;
    case 2: return e->outlineColor;
    case 3: return e->color1;
    case 4: return e->color2;
    default: return 0;
    }
}

MRESULT CUIStyleMgr::OnGetIcon(void* param)
{
    uint32_t item = 0;
    switch (ParamValue(param)) {
    case 0:
    case 2: item = 79; break;  // "DownArrow.png"
    case 1: item = 78; break;  // "UpArrow.png"
    case 3: item = 91; break;  // "LeftArrow.png"
    case 4: item = 92; break;  // "RightArrow.png"
    case 5: item = 13; break;  // "uplevel.png"
    // The document window's flag decides between the two images: the light series sets it and gets
    // 67, the dark one leaves it clear and gets 34. Reading the table directly leaves the current
    // window entry unchanged.
    case 6: item = (m_winEntries[UIS_DOC_WINDOW - UIS_DLG_WINDOW]->d.flags & UIS_FLAG_MENU_BKGND2) ? 67 : 34; break;
    default: return 0;
    }
    return GPSend(GP_RSC_MGR, RSCMGR_RSC_OBJ, MsgParam(ImageId(item)));
}

// Ignores the parameter and answers the session's text height, or 18 while there is no session
// data.
MRESULT CUIStyleMgr::OnGetSessionItem(void*)
{
    SESSIONDATA* s = Session();
    return s ? s->textHeight : 18;
}
