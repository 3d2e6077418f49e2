/*
 * Keeps plain pointer pairs and acts on them by message. Pairs come in either with the target
 * itself or with a control, which is swapped for its window before the list sees it. Closing an
 * owner works through its pairs one at a time, and a closing window strikes out the pairs that
 * name it, so both paths change the same vector and neither may hold an iterator across a message.
 */
#include "fwkw/win/CCloseList.h"

#include "fwkc/object/Ref.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWindow.h"

#include <algorithm>

namespace {

IMObject* WindowOf(IMObject* control)
{
    return control ? reinterpret_cast<IMObject*>(control->Msg(CTL_WINDOW, nullptr)) : nullptr;
}

} // namespace

IMObject* MakeCloseList()
{
    return new CCloseList;
}

MRESULT CCloseList::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case WINMGR_CLOSE_TARGETS:
        return OnCloseTargets(param);
    case WINMGR_ADD_TARGET:
        return OnAddTarget(param);
    case WINMGR_RMV_TARGET:
        return OnRmvTarget(param);
    case WINMGR_ADD_CTL_WINDOW:
        return OnAddCtlWindow(param);
    case WINMGR_RMV_CTL_WINDOW:
        return OnRmvCtlWindow(param);
    case WINMGR_WIN_CLOSING:
        return OnWinClosing(param);
    default:
        return 0;
    }
}

void CCloseList::Add(const Pair& pair)
{
    // A pair is listed once however often it is added, so one removal is enough to take it out.
    if (std::find(m_pairs.begin(), m_pairs.end(), pair) == m_pairs.end())
        m_pairs.push_back(pair);
}

MRESULT CCloseList::Remove(const Pair& pair)
{
    auto it = std::find(m_pairs.begin(), m_pairs.end(), pair);
    if (it == m_pairs.end())
        return 0;
    m_pairs.erase(it);
    return 1;
}

MRESULT CCloseList::OnCloseTargets(void* param)
{
    auto* owner = static_cast<IMObject*>(param);
    // Each pair leaves the list before its target is closed or released: closing a window runs
    // other code that may add or remove pairs, so the search starts again from the front.
    for (;;) {
        auto it = std::find_if(m_pairs.begin(), m_pairs.end(), [owner](const Pair& p) { return p.owner == owner; });
        if (it == m_pairs.end())
            return 0;
        IMObject* target = it->target;
        m_pairs.erase(it);
        // OnAddTarget does not check the target, so a pair can hold null; it is dropped with
        // nothing to close.
        if (!target)
            continue;
        if (target->Msg(OBJ_TYPE_CODE, nullptr) == WINDOW_TYPE_CODE) {
            // Held while it closes, as a window may go away inside its own close.
            Ref<IMObject> window = Ref<IMObject>::Retain(target);
            window->Msg(WIN_CLOSE, nullptr);
        } else {
            // Add takes no reference, so this gives up one that whoever registered the object left
            // for the list.
            target->Release();
        }
    }
}

MRESULT CCloseList::OnAddTarget(void* param)
{
    if (auto* rec = static_cast<MSGS_WinMgrTarget*>(param))
        Add({ rec->owner, rec->target });
    return 0;
}

MRESULT CCloseList::OnRmvTarget(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrTarget*>(param);
    return rec ? Remove({ rec->owner, rec->target }) : 0;
}

MRESULT CCloseList::OnAddCtlWindow(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrTarget*>(param);
    IMObject* window = rec ? WindowOf(rec->target) : nullptr;
    if (!window)
        return 0;
    Add({ rec->owner, window });
    return 1;
}

MRESULT CCloseList::OnRmvCtlWindow(void* param)
{
    auto* rec = static_cast<MSGS_WinMgrTarget*>(param);
    // The pair was stored under the window, so the control must still answer with the same window
    // for the pair to be found.
    IMObject* window = rec ? WindowOf(rec->target) : nullptr;
    return window ? Remove({ rec->owner, window }) : 0;
}

MRESULT CCloseList::OnWinClosing(void* param)
{
    auto* window = static_cast<IMObject*>(param);
    std::erase_if(m_pairs, [window](const Pair& p) { return p.owner == window || p.target == window; });
    return 0;
}
