/*
 * Guards kept record positions with the set's generation number: Take stores it, and At compares
 * it before reading the records afresh.
 */
#include "fwkw/menu/MenuRecords.h"

#include "fwkc/sdk/GlobalPtrs.h"

namespace {

const MENUITEM* Records(uint32_t set)
{
    return reinterpret_cast<const MENUITEM*>(GPSend(GP_MENU_MGR, MENU_GET_ITEMS, MsgParam(set)));
}

uintptr_t Generation(uint32_t set)
{
    return uintptr_t(GPSend(GP_MENU_MGR, MENU_GET_GENERATION, MsgParam(set)));
}

} // namespace

const MENUITEM* MenuRecords::Take()
{
    m_generation = Generation(m_set);
    m_taken = true;
    return Records(m_set);
}

bool MenuRecords::Changed() const
{
    return m_taken && Generation(m_set) != m_generation;
}

const MENUITEM* MenuRecords::At(size_t index) const
{
    // The index is not checked against the record count, so it must come from the last Take.
    if (!m_taken || Changed())
        return nullptr;
    const MENUITEM* items = Records(m_set);
    return items ? items + index : nullptr;
}
