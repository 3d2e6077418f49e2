// The session's preferences as properties of the metadata system: grouped, with the last group
// (the start time and the command line) read-only. An edit of the main-menu switch lays the
// windows out again.

#include "fwkw/win/CSessionMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IMetadata.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/IStrList.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkw/sdk/IIntFontMgr.h"
#include "fwkw/sdk/IWindow.h"

namespace {

// These type codes go out with each property and tell the receiver how to treat the data pointer,
// so a code must match the type of the field it is sent with.
constexpr uint32_t TYPE_GROUP = 199;
constexpr uint32_t TYPE_ONOFF = 10;
constexpr uint32_t TYPE_CHOICE = 19;
constexpr uint32_t TYPE_NUMBER = 16;
constexpr uint32_t PROP_TYPE_DOUBLE = 31;
constexpr uint32_t TYPE_FILE_NAME = 50;
constexpr uint32_t TYPE_TIME = 22;
constexpr uint32_t TYPE_TEXT = 55;

// Sent to the optional service of slot 41 when the user-interface document changes.
constexpr unsigned int UIDOC_CHANGED = 0x0df2;

// Runs parallel to the packed names given for Right_Btn and ends with -1: the third name,
// "Standard Menu", stands for 2. Names and values must be changed together, here and in the two
// tables below.
constexpr int32_t RIGHT_BTN_VALUES[] = { 0, 1, 2, -1 };
constexpr int32_t MIDDLE_BTN_VALUES[] = { 0, 1, -1 };
constexpr int32_t WEEK_VALUES[] = { 0, 1, -1 };

// Sends properties to the requester and keeps the nesting depth in the shared context. From depth
// 0, a group heading goes out at 0 and its entries at 1; the next Group steps back to 0 first, so
// groups are siblings and never nest.
class Publisher {
public:
    // Copies the request, but the context pointer in the copy still leads to the caller's context,
    // so depth changes are seen there.
    explicit Publisher(const MSGS_MdmEnumData& e) : m_e(e) {}

    void Group(const wchar_t* name)
    {
        if (m_inGroup)
            --m_e.context->depth;
        // Sent before the depth is raised, so the heading stands one level above its entries.
        Send(name, nullptr, TYPE_GROUP);
        ++m_e.context->depth;
        m_inGroup = true;
    }
    void Send(const wchar_t* name, void* data, uint32_t type, const wchar_t* names = nullptr, const int32_t* values = nullptr)
    {
        // The record is local and valid only during the callback, while data points at the live
        // preference, so an edit goes straight into the session record.
        MSGS_MdmRecord rec { m_e.context, name, data, type, names, reinterpret_cast<uintptr_t>(values), nullptr, 0 };
        SendMsg(m_e.target, MDM_ENUM_METADATA_CB, &rec);
    }
    // Must follow the last group, since no destructor restores the depth. A second call does
    // nothing.
    void End()
    {
        if (m_inGroup)
            --m_e.context->depth;
        m_inGroup = false;
    }

private:
    MSGS_MdmEnumData m_e;
    bool m_inGroup = false;
};

} // namespace

MRESULT CSessionMgr::OnEnumData(void* param)
{
    auto* e = static_cast<MSGS_MdmEnumData*>(param);
    if (!e || !e->context)
        return 0;
    SESSIONDATA& d = m_data;
    Publisher p(*e);
    e->context->readOnly = 0;
    p.Group(L"Controls");
    p.Send(L"Untitled_Windows", &d.untitledDocWins, TYPE_ONOFF);
    p.Send(L"System_File_Dlgs", &d.sysFileDlgs, TYPE_ONOFF);
    p.Send(L"Inside_Toolbars", &d.insideToolbars, TYPE_ONOFF);
    p.Send(L"Right_Btn", &d.rbType, TYPE_CHOICE, L"Enter\0Circular Menu\0Standard Menu\0", RIGHT_BTN_VALUES);
    p.Send(L"Middle_Btn", &d.mbType, TYPE_CHOICE, L"Dynamic Pan\0Wheel Zoom Only\0", MIDDLE_BTN_VALUES);
    p.Send(L"Main_Menu", &d.mainMenu, TYPE_ONOFF);
    // Passes the address of the string pointer, not the string; OnEntDataChanged recognizes the
    // edit by this same address.
    p.Send(L"UI_Document", &d.uiDocument, TYPE_FILE_NAME);
    // Brings the index into line with the current face list before both are published, so the
    // choice shown matches the font's name.
    OnFontMgrInit(nullptr);
    IMObject* faces = reinterpret_cast<IMObject*>(GPSend(GP_INT_FONT_MGR, INTFONT_GET_FACE_LIST));
    // No value table is given: the stored number is itself the position in the face list.
    p.Send(L"Default_Font", &d.defaultFontIndex, TYPE_CHOICE,
        reinterpret_cast<const wchar_t*>(SendMsg(faces, STRLIST_GET_BUFFER)));
    p.Send(L"Text_Height", &d.textHeight, TYPE_NUMBER);
    p.Group(L"Behavior");
    p.Send(L"AutoSaveMin", &d.autoSaveMin, PROP_TYPE_DOUBLE);
    p.Send(L"RolloverAlways", &d.rolloverAlways, TYPE_ONOFF);
    p.Send(L"RolloverDrag", &d.rolloverDrag, TYPE_ONOFF);
    p.Send(L"RolloverDelay", &d.rolloverDelay, TYPE_NUMBER);
    p.Send(L"TTWaitMs", &d.ttWaitMs, TYPE_NUMBER);
    p.Send(L"TTShowMs", &d.ttShowMs, TYPE_NUMBER);
    p.Send(L"ObjActions", &d.objActions, TYPE_ONOFF);
    p.Group(L"Options");
    p.Send(L"SaveCompressed", &d.saveCompressed, TYPE_ONOFF);
    p.Send(L"CvtMergeLayer", &d.cvtMergeLayer, TYPE_ONOFF);
    p.Send(L"CvtOldEnts", &d.cvtOldEnts, TYPE_ONOFF);
    p.Group(L"Effects");
    p.Send(L"EditRedraw", &d.editRedraw, TYPE_ONOFF);
    p.Send(L"CanAnimate", &d.canAnimate, TYPE_ONOFF);
    p.Send(L"Antialiasing", &d.antialiasing, TYPE_ONOFF);
    p.Group(L"Preferences");
    p.Send(L"Week_Starts", &d.weekStarts, TYPE_CHOICE, L"Sunday\0Monday\0", WEEK_VALUES);
    p.Group(L"Information");
    // Set after the heading has gone out, so it covers the entries of this group and not the
    // heading.
    e->context->readOnly = 1;
    p.Send(L"startTime", &d.startTime, TYPE_TIME);
    int32_t count = 0;
    // The system object answers a table of pointers to its argument texts.
    auto* args = reinterpret_cast<const wchar_t* const*>(GPSend(GP_SYSTEM, SYSTEM_GET_CMD_LINE_ARGS, &count));
    // At most 32 arguments are published, and none if there is no table. Here the text itself is
    // passed, not the address of a field.
    for (int32_t i = 0; args && i < count && i < 32; ++i)
        p.Send(L"CmdLine parm", const_cast<wchar_t*>(args[i]), TYPE_TEXT);
    p.End();
    // The context goes back writable, whatever readOnly held on entry.
    e->context->readOnly = 0;
    return 0;
}

// param is the address of the edited field, exactly as OnEnumData published it. Only two fields
// need a follow-up; for the others the changed value in the record is enough.
MRESULT CSessionMgr::OnEntDataChanged(void* param)
{
    // The window manager passes this on to the whole "Controls" list.
    if (param == &m_data.mainMenu)
        GPSend(GP_WINMGR, WIN_CTRLS_CHANGED);
    else if (param == &m_data.uiDocument && GPObj(GP_OPTIONAL_41))
        GPSend(GP_OPTIONAL_41, UIDOC_CHANGED, const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(
                                                  m_data.uiDocument->Msg(STR_GET_TEXT_W, nullptr))));
    return 0;
}
