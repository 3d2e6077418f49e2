/*
 * Answers the extension manager's messages, one handler each. Loading expands the name of a
 * scanned file, has the system object load the library and appends the handle to an array, which
 * the destructor walks to unload them again. Extension objects are not stored here: notifying,
 * commanding and releasing them go through one shared walk over the plug-in list, and a lookup by
 * id is passed to that list. The table of slot owners belongs to the file rather than to an
 * object, so constructing a manager wipes all assignments.
 */
#include "fwkc/system/CXPMgr.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IDbEnumObj.h"
#include "fwkc/sdk/IDbObject.h"
#include "fwkc/sdk/ILog.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/ISystem.h"

#include <cstddef>

namespace {

// Slots that the manager clears when it is made; nothing in the system sets them otherwise.
constexpr unsigned int CLEARED_SLOTS[] = { 101, 102 };

constexpr uint32_t TAKEN_VALUE1 = 1;
constexpr uint32_t TAKEN_VALUE2 = 2;

// Entry k holds the extension id that owns slot 16 + k; 0 marks a free entry. The id itself is
// kept (never 0 here, as ids below 16 need no entry), so that id 16 owns its slot like any other.
uint32_t xpidTbl[CXPMgr::SHARED_SLOTS];

const wchar_t COPYRIGHT[] = L"qolm application framework. All rights reserved.";
const char BUILD_DATE[] = "Mar 12 2017";

// Calls fn with each object of the list "XP Plug-Ins", in list order, until fn answers true.
template <class Fn> bool ForEachExtension(Fn fn)
{
    IMObject* list = GPObj(GP_LIST_XP_PLUGINS);
    Ref<IMObject> walk(reinterpret_cast<IMObject*>(SendMsg(list, DBOBJECT_GET_ENUM)));
    if (!walk)
        return false;
    while (auto* obj = reinterpret_cast<IMObject*>(walk->Msg(DBENUMOBJ_NEXT, nullptr))) {
        if (fn(obj))
            return true;
    }
    return false;
}

} // namespace

CXPMgr::CXPMgr()
    : m_libraries(MakeArray(sizeof(uintptr_t), 16, alignof(uintptr_t)))
{
    for (unsigned int slot : CLEARED_SLOTS) {
        if (pgp)
            pgp[slot] = nullptr;
    }
    for (uint32_t& entry : xpidTbl)
        entry = 0;
}

CXPMgr::~CXPMgr()
{
    // The objects first: their code lives in the libraries.
    ForEachExtension([](IMObject* obj) {
        obj->Release();
        return false;
    });
    if (m_libraries) {
        auto count = static_cast<uint32_t>(m_libraries->Msg(ARY_COUNT, nullptr));
        auto* handles = reinterpret_cast<const uintptr_t*>(m_libraries->Msg(ARY_DATA_PTR, nullptr));
        for (uint32_t i = 0; handles && i < count; ++i) {
            if (handles[i])
                GPSend(GP_SYSTEM, SYSTEM_UNLOAD_LIB, MsgParam(handles[i]));
        }
        m_libraries->Release();
    }
    if (GPObj(GP_XP_MGR) == this)
        pgp[GP_XP_MGR] = nullptr;
}

MRESULT CXPMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case XP_LOAD:
        return OnLoad(param);
    case XP_GET_SLOT_NR:
        return OnGetSlotNr(param);
    case XP_GET_XP:
        return OnGetXP(param);
    case XP_PUT_VALUE1:
        return OnPutValue1(param);
    case XP_TAKE_VALUE1:
        return OnTakeValue1();
    case XP_PUT_VALUE2:
        return OnPutValue2(param);
    case XP_TAKE_VALUE2:
        return OnTakeValue2();
    case XP_BOTH_TAKEN:
        return OnBothTaken();
    case XP_GET_COPYRIGHT:
        return OnGetCopyright();
    case XP_GET_BUILD_DATE:
        return OnGetBuildDate();
    case XP_NOTIFY_ALL:
        return OnNotifyAll(param);
    case XP_CMD:
        return OnCmd(param);
    default:
        return IMObject::Msg(msg, param);
    }
}

MRESULT CXPMgr::OnLoad(void* param)
{
    auto* entry = static_cast<const MSGS_SysScanEntry*>(param);
    // Entries without a path or without the file flag are passed over with 0, the same answer as a
    // failed load.
    if (!entry || !entry->path || !(entry->flags & SCAN_FILE))
        return 0;
    wchar_t full[FWK_MAX_PATH] = {};
    MSGS_SvcFullFileName expand { full, entry->path };
    if (!GPSend(GP_SERVICES, SVC_FULL_FILE_NAME, &expand) || !full[0])
        return 0;
    MSGS_LogW line { L"Loading .xp file: ", full };
    GPSend(GP_SYSTEM, LOG_W, &line);
    auto handle = static_cast<uintptr_t>(GPSend(GP_SYSTEM, SYSTEM_LOAD_LIB, full));
    // A failed load is kept as 0 too, and passed over at unload.
    MSGS_AryAppend rec { &handle, 1 };
    SendMsg(m_libraries, ARY_APPEND, &rec);
    return static_cast<MRESULT>(handle);
}

MRESULT CXPMgr::OnGetSlotNr(void* param)
{
    auto id = static_cast<uint32_t>(ParamValue(param));
    if (id < FIRST_SHARED_SLOT)
        return id;
    // Entries fill from the front and are not freed one by one, so the first free entry proves
    // that the id has no slot yet, and it is claimed on the spot. With an empty table, id 300 gets
    // slot 16, id 20 then gets 17, and asking for 300 again finds entry 0 and answers 16. Once 240
    // different ids hold entries, a further id gets XP_NO_SLOT.
    for (uint32_t k = 0; k < SHARED_SLOTS; ++k) {
        if (xpidTbl[k] == 0)
            xpidTbl[k] = id;
        if (xpidTbl[k] == id)
            return FIRST_SHARED_SLOT + k;
    }
    return XP_NO_SLOT;
}

MRESULT CXPMgr::OnGetXP(void* param)
{
    return GPSend(GP_LIST_XP_PLUGINS, DBOBJECT_FIND_CHILD_ID, param);
}

MRESULT CXPMgr::OnPutValue1(void* param)
{
    // A second put before a take replaces the waiting value; the taken bits stay as they are.
    m_value1 = ParamValue(param);
    return 0;
}

MRESULT CXPMgr::OnTakeValue1()
{
    // Read before clearing, as the value can be taken once: another take answers 0 until the next
    // put. The bit is set even when the value was 0.
    uintptr_t value = m_value1;
    m_value1 = 0;
    m_taken |= TAKEN_VALUE1;
    return static_cast<MRESULT>(value);
}

MRESULT CXPMgr::OnPutValue2(void* param)
{
    m_value2 = ParamValue(param);
    return 0;
}

MRESULT CXPMgr::OnTakeValue2()
{
    uintptr_t value = m_value2;
    m_value2 = 0;
    m_taken |= TAKEN_VALUE2;
    return static_cast<MRESULT>(value);
}

MRESULT CXPMgr::OnBothTaken()
{
    // Asking resets both bits, whatever the answer. Taking value 1 and value 2 gives 1 | 2 = 3 and
    // the answer 1, but asking between the two takes answers 0 both times, since the first
    // question drops bit 1.
    bool both = m_taken == (TAKEN_VALUE1 | TAKEN_VALUE2);
    m_taken = 0;
    return both ? 1 : 0;
}

MRESULT CXPMgr::OnGetCopyright()
{
    return reinterpret_cast<MRESULT>(COPYRIGHT);
}

MRESULT CXPMgr::OnGetBuildDate()
{
    // Static, because the caller receives a bare pointer to it. Its size counts the terminating
    // zero, so the loop copies that as well; every call writes the same characters again.
    static wchar_t date[sizeof BUILD_DATE];
    for (size_t i = 0; i < sizeof BUILD_DATE; ++i)
        date[i] = static_cast<unsigned char>(BUILD_DATE[i]);
    return reinterpret_cast<MRESULT>(date);
}

MRESULT CXPMgr::OnNotifyAll(void* param)
{
    auto msg = static_cast<unsigned int>(ParamValue(param));
    // The parameter is itself the number of the message to send. Answering false keeps the walk
    // going, so an extension's result cannot stop the others from being notified.
    ForEachExtension([msg](IMObject* obj) {
        obj->Msg(msg, nullptr);
        return false;
    });
    return 0;
}

MRESULT CXPMgr::OnCmd(void* param)
{
    auto* cmd = static_cast<const MSGS_XPCmd*>(param);
    if (!cmd)
        return 0;
    bool handled = ForEachExtension([cmd](IMObject* obj) {
        // Each extension gets a fresh copy, so fields that one changes reach neither the next
        // extension nor the caller. The first nonzero answer ends the walk.
        MSGS_XPCmd copy = *cmd;
        return obj->Msg(XP_CMD, &copy) != 0;
    });
    return handled ? 1 : 0;
}

IMObject* MakeXPMgr()
{
    return GPInstall(GP_XP_MGR, new CXPMgr);
}
