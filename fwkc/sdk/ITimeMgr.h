#pragma once
// Interface 0x12: the timer manager (gp slot 30). Numbered timers run on one 10 ms base tick;
// each sends its message, with the timer id as the parameter, to its target every period until
// it is removed, stopped or its target answers 0.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

constexpr unsigned int TIMEMGR_CHECK_TIMERS = 0x1201;  // one base tick -> 0
constexpr unsigned int TIMEMGR_ADD_TIMER = 0x1202;     // MSGS_TimeMgrAddTimer* -> the timer id
constexpr unsigned int TIMEMGR_RMV_TIMER = 0x1203;     // timer id -> 0
constexpr unsigned int TIMEMGR_TIMEOUT = 0x1204;       // what timers send by convention
constexpr unsigned int TIMEMGR_ENUM_TIMERS = 0x1205;   // callback object -> 0
constexpr unsigned int TIMEMGR_ENUM_ITEM = 0x1206;     // to the callback: MSGS_TimeMgrEnumItem*
constexpr unsigned int TIMEMGR_RESET_TIMER = 0x1207;   // MSGS_TimeMgrResetTimer* -> 0
constexpr unsigned int TIMEMGR_STOP_TIMER = 0x1208;    // timer id -> 0
constexpr unsigned int TIMEMGR_START_TIMER = 0x1209;   // timer id -> 0
constexpr unsigned int TIMEMGR_TICK = 0x120a;          // posts a base tick to the main queue -> 1

// Ids that the manager hands out start here; callers number their own timers below it.
constexpr uint32_t TIMEMGR_FIRST_AUTO_ID = 0xF000;
// The base tick in milliseconds.
constexpr uint32_t TIMEMGR_TICK_MS = 10;

struct MSGS_TimeMgrAddTimer {
    IMObject* target;  // 0: the timer ends at its first expiry
    uint32_t msg;
    uint32_t period;   // milliseconds
    uint32_t id;       // 0: a new id from TIMEMGR_FIRST_AUTO_ID up; else replaces that timer
};

struct MSGS_TimeMgrEnumItem {
    uint32_t id;
    IMObject* target;
    uint32_t msg;
    uint32_t period;
    uint32_t stopped;
};

struct MSGS_TimeMgrResetTimer {
    uint32_t id;
    uint32_t period;   // 0 keeps the old period
};

// Makes a timer manager, stores it in gp slot 30 and starts its base timer on the main run loop.
IMObject* MakeTimeMgr();
