#pragma once
// CXPMgr: the extension manager in gp slot 7. It loads extension libraries and keeps their
// handles until it goes, gives extension ids their slot numbers, finds, notifies and commands
// the extension objects of the list "XP Plug-Ins" (gp slot 72), and keeps two one-shot values.
// The framework itself is extension 0.

#include "fwkc/sdk/IXPMgr.h"

class IArray;

class CXPMgr : public IMObject {
public:
    // Slots 16 to 255 are handed out to extension ids of 16 and above.
    static constexpr uint32_t FIRST_SHARED_SLOT = 16;
    static constexpr uint32_t SHARED_SLOTS = 240;

    CXPMgr();
    // Releases the extension objects, then unloads the libraries whose code they ran, and clears
    // slot 7 when it still holds this manager.
    ~CXPMgr() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnLoad(void* param);
    MRESULT OnGetSlotNr(void* param);
    MRESULT OnGetXP(void* param);
    MRESULT OnPutValue1(void* param);
    MRESULT OnTakeValue1();
    MRESULT OnPutValue2(void* param);
    MRESULT OnTakeValue2();
    MRESULT OnBothTaken();
    MRESULT OnGetCopyright();
    MRESULT OnGetBuildDate();
    MRESULT OnNotifyAll(void* param);
    MRESULT OnCmd(void* param);

    // Values are kept pointer-sized, as the message parameter that carries them.
    uintptr_t m_value1 = 0;
    uintptr_t m_value2 = 0;
    uint32_t m_taken = 0;        // bit 1: value 1 was taken; bit 2: value 2 was taken
    IArray* m_libraries = nullptr;  // library handles (pointer-sized), 0 for failed loads
};
