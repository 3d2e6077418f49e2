#pragma once
// Interface 0x62: the extension manager (gp slot 7). It loads extension libraries, maps extension
// ids to the small slot numbers that serve as resource blocks (ids below 16 are their own slot,
// others get 16 to 255 in the order they are first asked for), finds extension objects in the
// global list "XP Plug-Ins" (gp slot 72), broadcasts to them and keeps two one-shot values.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int XP_LOAD = 0x6201;           // MSGS_SysScanEntry* -> library handle or 0
constexpr unsigned int XP_GET_SLOT_NR = 0x6202;    // extension id -> slot, -1 when none is left
constexpr unsigned int XP_GET_XP = 0x6203;         // slot -> the extension object with that id
constexpr unsigned int XP_PUT_VALUE1 = 0x6204;     // value -> 0
constexpr unsigned int XP_TAKE_VALUE1 = 0x6205;    // -> the value, which becomes 0
constexpr unsigned int XP_PUT_VALUE2 = 0x6206;     // value -> 0
constexpr unsigned int XP_TAKE_VALUE2 = 0x6207;    // -> the value, which becomes 0
constexpr unsigned int XP_BOTH_TAKEN = 0x6208;     // -> 1 when both were taken since the last ask
constexpr unsigned int XP_GET_COPYRIGHT = 0x6209;  // -> static wide text
constexpr unsigned int XP_GET_BUILD_DATE = 0x620a; // -> static wide text
constexpr unsigned int XP_NOTIFY_ALL = 0x620b;     // message id -> 0; sent with param 0 to each
constexpr unsigned int XP_CMD = 0x620c;            // MSGS_XPCmd* -> 1 when an extension took it

// The result of XP_GET_SLOT_NR when all slots from 16 to 255 are taken; its low 32 bits are
// 0xFFFFFFFF, so it reads as -1 whether the caller keeps it as MRESULT, int32_t or uint32_t.
constexpr MRESULT XP_NO_SLOT = -1;

// XP_CMD: each extension object receives its own copy.
struct MSGS_XPCmd {
    uint32_t command;
    uint32_t argument;
};

// Makes the manager, stores it in gp slot 7 (a manager already there is released) and returns it.
IMObject* MakeXPMgr();
