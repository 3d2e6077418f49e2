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
