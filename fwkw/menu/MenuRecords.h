#pragma once
// MenuRecords: a menu front end's hold on the records of one menu set from one message to the
// next. The menu manager moves a set's records when an item is inserted or appended and frees
// them when the set loads again, so a front end keeps record positions, never addresses, and
// reads the records afresh for each use; once the set has changed, the positions it kept mean
// nothing and the records read as gone until it takes them again.

#include "fwkw/sdk/IMenuMgr.h"

class MenuRecords {
public:
    explicit MenuRecords(uint32_t set) : m_set(set) { }

    // The set's records now (null when it is not loaded); the positions taken from them hold
    // until the set changes.
    const MENUITEM* Take();
    // True when the set changed since the last Take.
    bool Changed() const;
    // The record at a position taken before, or null once the set changed.
    const MENUITEM* At(size_t index) const;

private:
    uint32_t m_set;
    uintptr_t m_generation = 0;
    bool m_taken = false;
};
