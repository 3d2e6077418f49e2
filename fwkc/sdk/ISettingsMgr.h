#pragma once
// Interface 0x57: the settings manager (gp slot 59). It holds "%UserAppData/settings.ini" in
// memory for the run: values by section and name (both compared with a to z folded), a missing
// value added with the asker's default, and the whole file written back at its release with the
// application's name, version and date in the section "Application". Texts in the records stay
// the caller's; the manager stores copies.

#include "fwkc/sdk/IMObject.h"

#include <cstdint>

class ISettingsMgr : public IMObject {};

constexpr unsigned int SMGR_UPD_HEADER = 0x5700;   // -> 0: stamps the "Application" section
constexpr unsigned int SMGR_GET_VALUE = 0x5701;    // MSGS_SmgrGetValue* -> text pointer
constexpr unsigned int SMGR_GET_INT = 0x5702;      // MSGS_SmgrGetInt* -> 1 when a number was read
constexpr unsigned int SMGR_GET_UINT = 0x5703;     // MSGS_SmgrGetUInt* -> 1 or 0
constexpr unsigned int SMGR_GET_INT64 = 0x5704;    // MSGS_SmgrGetInt64* -> 1 or 0
constexpr unsigned int SMGR_GET_UINT64 = 0x5705;   // MSGS_SmgrGetUInt64* -> 1 or 0
constexpr unsigned int SMGR_GET_DBL = 0x5706;      // MSGS_SmgrGetDbl* -> 1 or 0
constexpr unsigned int SMGR_SET_VALUE = 0x570b;    // MSGS_SmgrSetValue* -> 0

// SMGR_GET_VALUE answers the stored text (valid until the value changes); a missing setting is
// added with the default and the caller's own default pointer is answered.
struct MSGS_SmgrGetValue {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
};

// The number gets: the value (or the default, added when missing) read from its start.
struct MSGS_SmgrGetInt {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
    int32_t* out;
};

struct MSGS_SmgrGetUInt {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
    uint32_t* out;
};

struct MSGS_SmgrGetInt64 {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
    int64_t* out;
};

struct MSGS_SmgrGetUInt64 {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
    uint64_t* out;
};

struct MSGS_SmgrGetDbl {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* defaultText;
    double* out;
};

struct MSGS_SmgrSetValue {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* value;
};

// The manager of "%UserAppData/settings.ini"; it stores itself in gp slot 59.
ISettingsMgr* MakeSettingsMgr();
// A manager of another file of the same form (the name is expanded as file names are); it is
// kept in no slot.
ISettingsMgr* MakeSettingsMgr(const wchar_t* name);
