/*
 * Defines the slot table and takes dying objects out of the slots that don't own them.
 */
#include "fwkc/sdk/GlobalPtrs.h"

void* gp[GP_SLOT_COUNT];
void** pgp;

void** GetGPAdr()
{
    pgp = gp;
    return pgp;
}

void InitGPPtrs()
{
    for (unsigned int i = 0; i < GP_SLOT_COUNT; ++i)
        pgp[i] = nullptr;
}

void GPHold(unsigned int slot, IMObject* obj)
{
    if (!pgp || slot >= GP_SLOT_COUNT)
        return;
    // Stays set once obj is replaced, so its destructor may scan in vain.
    if (obj)
        obj->m_heldInSlot = true;
    pgp[slot] = obj;
}

void GPForget(const IMObject* obj)
{
    if (!pgp || !obj)
        return;
    for (unsigned int slot : GP_HELD_SLOTS) {
        if (pgp[slot] == obj)
            pgp[slot] = nullptr;
    }
}
