#pragma once
// CCloseList: the window manager's list of {owner, target} pairs, so that closing an owner
// closes the windows and releases the objects registered for it. The window manager keeps it in
// a field of its own and passes it the ids WINMGR_CLOSE_TARGETS to WINMGR_RMV_CTL_WINDOW.
//
// The list holds no references. A window tells the window manager that it closes
// (WINMGR_WIN_CLOSING), which passes that on here: the window leaves the list as owner and as
// target, so no pair ever names a window that is gone.

#include "fwkw/sdk/IWinMgr.h"

#include <vector>

class CCloseList : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    struct Pair {
        IMObject* owner;
        IMObject* target;
        bool operator==(const Pair&) const = default;
    };

    MRESULT OnCloseTargets(void* param);
    MRESULT OnAddTarget(void* param);
    MRESULT OnRmvTarget(void* param);
    MRESULT OnAddCtlWindow(void* param);
    MRESULT OnRmvCtlWindow(void* param);
    MRESULT OnWinClosing(void* param);

    void Add(const Pair& pair);
    // 1 when the pair was listed.
    MRESULT Remove(const Pair& pair);

    std::vector<Pair> m_pairs;
};

// Makes a close list; the caller owns it.
IMObject* MakeCloseList();
