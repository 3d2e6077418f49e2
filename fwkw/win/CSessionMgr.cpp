/*
 * Keeps the live preference record and answers messages about it. The constructor fills in
 * defaults and then lets the session file overwrite them; the destructor writes the file back if
 * it was marked dirty. The default font is held twice, as a name and as an index into the face
 * list, and the font handlers carry changes from one to the other. Session times are counted from
 * the start time taken in the constructor.
 */
#include "fwkw/win/CSessionMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IWinMgr.h"

namespace {

// Clock ticks in one unit of session time: OnTime divides by it, OnSTime2Time multiplies.
constexpr uint64_t TICKS_PER_TENTH = 1000000;

IMObject* FontList()
{
    return reinterpret_cast<IMObject*>(GPSend(GP_INT_FONT_MGR, INTFONT_GET_FACE_LIST));
}

const wchar_t* SessionTextOf(IStr* s)
{
    return s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
}

} // namespace

IMObject* MakeSessionMgr()
{
    auto* mgr = new CSessionMgr;
    // Set only after the constructor has run, so the first Load cannot reach this manager through
    // its slot.
    pgp[GP_SESSION_MGR] = mgr;
    return mgr;
}

// The file name is kept as a pointer, not copied, so it must outlive the manager: the destructor
// may still save to it.
CSessionMgr::CSessionMgr(const wchar_t* file)
    : m_file(file ? file : L"%UserAppData/session.ini")
{
    SESSIONDATA& d = m_data;
    int64_t now = 0;
    GPSend(GP_SYSTEM, SYSTEM_TIME, &now);
    d.startTime = static_cast<uint64_t>(now);
    d.rbType = 1;
    d.mbType = 1;
    d.mainMenu = 1;
    d.editRedraw = 1;
    d.objActions = 1;
    d.reserved10 = 1;
    d.rolloverAlways = 1;
    d.rolloverDrag = 1;
    d.rolloverDelay = 800;
    d.cvtMergeLayer = 1;
    d.ttWaitMs = 200;
    d.ttShowMs = 2500;
    d.autoSaveMin = 1.0;
    d.defaultFont = MakeStr(L"trebuc.ttf");
    d.defaultFontIndex = 2;
    d.cvtOldEnts = 1;
    d.antialiasing = 1;
    d.uiDocument = MakeStr(L"%Documents/ui.kvdwg");
    d.insideToolbars = 1;
    d.sysFileDlgs = 1;
    d.clipbdWidth = 500;
    d.clipbdHeight = 400;
    d.newsDate = MakeStr(L"12-27-09");
    d.uiStyleName = MakeStr(L"Default");
    d.textHeight = 18;
    // Comes last: keys absent from the file keep the defaults above, and text keys are scanned
    // into the string objects made there.
    Load();
}

CSessionMgr::~CSessionMgr()
{
    // Must precede the releases, as Save reads these strings. It may also ask for the face list,
    // which is why CWinMgr releases this manager before the font manager.
    if (!m_saveSuppressed)
        Save();
    for (IStr* s : { m_data.defaultFont, m_data.uiDocument, m_data.newsDate, m_data.uiStyleName })
        if (s)
            s->Release();
    if (GPObj(GP_SESSION_MGR) == this)
        pgp[GP_SESSION_MGR] = nullptr;
}

MRESULT CSessionMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case SESSION_GET_DATA:
        // Hands out the live record, not a copy; changing it does not by itself cause a save.
        return reinterpret_cast<MRESULT>(&m_data);
    case SESSION_TIME:
        return OnTime(param);
    case SESSION_STIME2TIME:
        return OnSTime2Time(param);
    case SESSION_GET_CVT_MERGE_LAYER:
        return m_data.cvtMergeLayer;
    case SESSION_LOAD:
        return OnLoad(param);
    case SESSION_SET_DIRTY:
        return OnSetDirty(param);
    case SESSION_GET_DFLT_FONT_NAME:
        return OnGetDfltFontName(param);
    case SESSION_FONT_MGR_INIT:
        return OnFontMgrInit(param);
    case SESSION_SET_DFLT_FONT_NAME:
        return OnSetDfltFontName(param);
    case SESSION_ENT_DATA_CHANGED:
        return OnEntDataChanged(param);
    case MDM_HAS_DATA:
        return 1;
    case MDM_ENUM_DATA:
        return OnEnumData(param);
    default:
        return 0;
    }
}

MRESULT CSessionMgr::OnTime(void* param)
{
    int64_t now = 0;
    GPSend(GP_SYSTEM, SYSTEM_TIME, &now);
    // 25,000,000 ticks after the start give 25.
    if (auto* out = static_cast<uint32_t*>(param))
        *out = static_cast<uint32_t>((static_cast<uint64_t>(now) - m_data.startTime) / TICKS_PER_TENTH);
    return 0;
}

MRESULT CSessionMgr::OnSTime2Time(void* param)
{
    auto* rec = static_cast<MSGS_SessionSTime2Time*>(param);
    // Widened before the multiplication: 5000 units make 5,000,000,000 ticks, more than 32 bits
    // hold.
    if (rec && rec->value && rec->out)
        *rec->out = uint64_t(*rec->value) * TICKS_PER_TENTH + m_data.startTime;
    return 0;
}

MRESULT CSessionMgr::OnLoad(void*)
{
    // Defaults are not restored first, so keys missing from the file keep their current values.
    Load();
    return 0;
}

MRESULT CSessionMgr::OnSetDirty(void*)
{
    m_saveSuppressed = false;
    return 0;
}

MRESULT CSessionMgr::OnFontMgrInit(void*)
{
    const wchar_t* name = SessionTextOf(m_data.defaultFont);
    // The answer is a position counted from 1, with 0 for not found: 3 becomes index 2, while 0
    // becomes index 0 with m_fontInList false.
    MRESULT pos = name ? SendMsg(FontList(), STRLIST_FIND_STR, const_cast<wchar_t*>(name)) : 0;
    m_fontInList = pos != 0;
    m_data.defaultFontIndex = pos ? static_cast<uint32_t>(pos - 1) : 0;
    return 0;
}

MRESULT CSessionMgr::OnSetDfltFontName(void* param)
{
    if (param)
        m_data.defaultFont->Msg(STR_SET_TEXT_W, param);
    return OnFontMgrInit(nullptr);
}

// Works from index to name, the reverse of OnFontMgrInit: a property edit changes only the index,
// and the name catches up here.
MRESULT CSessionMgr::OnGetDfltFontName(void*)
{
    // A name that is not in the face list stays what it is: the face at index 0 is not the
    // user's choice.
    if (m_fontInList) {
        auto* listed = reinterpret_cast<const wchar_t*>(
            SendMsg(FontList(), STRLIST_GET_STR, MsgParam(m_data.defaultFontIndex)));
        if (listed)
            m_data.defaultFont->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(listed));
    }
    return reinterpret_cast<MRESULT>(SessionTextOf(m_data.defaultFont));
}
