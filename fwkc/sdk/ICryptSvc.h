#pragma once
// Interface 0x86: the encryption service (gp slot 46). AES-256 in CBC mode with a zero
// initialisation vector and PKCS #7 padding over byte arrays and whole files, 32-byte keys from
// the operating system, and 32-bit numbers from the service's own generator. Records and arrays
// passed in stay the sender's; arrays answered are new and the caller releases them.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;

constexpr unsigned int CRYPTSVC_AES_GEN_KEY = 0x8600; // -> new 32-byte key array, or 0
constexpr unsigned int CRYPTSVC_AES_ENCRYPT = 0x8601; // MSGS_CryptData* -> new array or 0
constexpr unsigned int CRYPTSVC_AES_DECRYPT = 0x8602; // MSGS_CryptData* -> new array or 0
constexpr unsigned int CRYPTSVC_AES_ENCRYPT_SAVE = 0x8603; // MSGS_CryptSave* -> 1 or 0
constexpr unsigned int CRYPTSVC_AES_LOAD_DECRYPT = 0x8604; // MSGS_CryptLoad* -> new array or 0
constexpr unsigned int CRYPTSVC_RANDOM = 0x8608; // -> the next 32-bit number
constexpr unsigned int CRYPTSVC_RANDOM_SEED = 0x8609; // MSGS_CryptSeed* -> 0

// The class type code of the service (OBJ_TYPE_CODE) and its id in the "XP Plug-Ins" list.
constexpr MRESULT CRYPTSVC_TYPE_CODE = 0x10002;
constexpr unsigned int CRYPTSVC_XP_ID = 0x1010;
// Key bytes: a key of any other length is refused.
constexpr unsigned int CRYPTSVC_KEY_BYTES = 32;

struct MSGS_CryptData {
    IArray* key; // byte array of CRYPTSVC_KEY_BYTES
    IArray* data; // byte array; encryption leaves it as it was
};

struct MSGS_CryptSave {
    IArray* key;
    IArray* data;
    const wchar_t* fileName;
};

struct MSGS_CryptLoad {
    IArray* key;
    const wchar_t* fileName;
};

struct MSGS_CryptSeed {
    const char* seed; // or null: the service's address, the network address and the time
    uint32_t count;
};

// Takes the global pointer table's address and makes the service (gp slot 46). The service is an
// object of the database (it hangs in "XP Plug-Ins"), so it is handed out as a plain object.
IMObject* InitCryptSvc();
// Makes the service for a library handle (null here) and stores it in gp slot 46.
IMObject* MakeCryptSvc(void* library);
