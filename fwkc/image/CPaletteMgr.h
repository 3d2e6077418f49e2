#pragma once
// CPaletteMgr: the palette manager (gp slot 4). Palettes 0 to 2 are the default tables;
// palettes 3 to 255 share one palette, so a change to any of them shows in all. Colour values
// are resolved through references (bounded, so a cycle cannot hang drawing), then the display
// options are applied.

#include "fwkc/sdk/IPaletteMgr.h"

class CPaletteMgr : public IMObject {
public:
    CPaletteMgr();
    // Clears gp slot 4 when it still holds this manager.
    ~CPaletteMgr() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnLookupColor(void* param);
    MRESULT OnSetColor(void* param);
    MRESULT OnMatchColor(void* param);
    MRESULT OnLoadPal(void* param);
    MRESULT OnSavePal(void* param);
    MRESULT OnAssignPal(void* param);
    MRESULT OnGetPal(void* param);
    MRESULT OnIsPal(void* param);
    MRESULT OnSetCurPalId(void* param);
    MRESULT OnGetCurPalId(void* param);
    MRESULT OnGetCurPalPtr(void* param);
    MRESULT OnAllBlack(void* param);
    MRESULT OnWhiteAsBlack(void* param);
    MRESULT OnRelColor(void* param);
    MRESULT OnDimOn(void* param);
    MRESULT OnDimOff(void* param);
    MRESULT OnGetDim(void* param);
    MRESULT OnScaleColor(void* param);
    MRESULT OnSetProvider(void* param);

    // Follows references to a direct colour, without the display options.
    uint32_t Resolve(uint32_t value) const;
    uint32_t* Palette(uint32_t reference) const;

    IMObject* m_provider = nullptr; // not owned
    uint32_t m_palCount = 3;
    uint32_t* m_palettes[256];
    uint32_t m_curPalId = 0x100;
    uint32_t m_dim = 0;
    uint32_t m_shared[256];
};
