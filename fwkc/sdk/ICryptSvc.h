#pragma once
// Interface 0x86: the encryption service (gp slot 46). AES-256 in CBC mode with a zero
// initialisation vector and PKCS #7 padding over byte arrays and whole files, 32-byte keys from
// the operating system, and 32-bit numbers from the service's own generator. Records and arrays
// passed in stay the sender's; arrays answered are new and the caller releases them.
//
// The format hides data, nothing more. The initialisation vector is always zero, so equal
// plaintexts under one key give equal ciphertexts, and equal leading blocks show as equal
// leading blocks. Nothing authenticates the data: a changed ciphertext deciphers to changed
// plaintext without any error, and a wrong key is caught only by the padding check, which it
// passes about once in 256 tries (the answer is then bytes nobody wrote). Use it only where the
// data's integrity does not matter and a reader could not be misled by altered bytes; nothing in
// this system uses it for secrets. The format is kept as it is so existing files stay readable.
//
// Files are written whole or not at all (a temporary file beside the target, synced and renamed
// over it) and enciphered through a fixed buffer: the memory an operation takes is the caller's
// data plus that buffer. CRYPTSVC_AES_ENCRYPT_FILE and CRYPTSVC_AES_DECRYPT_FILE go from file to
// file and hold no more than that buffer, whatever the file's size. The key schedule and any plaintext the service refuses are wiped before
// their memory is given back.

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IArray;

constexpr unsigned int CRYPTSVC_AES_GEN_KEY = 0x8600; // -> new 32-byte key array, or 0
constexpr unsigned int CRYPTSVC_AES_ENCRYPT = 0x8601; // MSGS_CryptData* -> new array or 0
constexpr unsigned int CRYPTSVC_AES_DECRYPT = 0x8602; // MSGS_CryptData* -> new array or 0
constexpr unsigned int CRYPTSVC_AES_ENCRYPT_SAVE = 0x8603; // MSGS_CryptSave* -> 1 or 0
constexpr unsigned int CRYPTSVC_AES_LOAD_DECRYPT = 0x8604; // MSGS_CryptLoad* -> new array or 0
constexpr unsigned int CRYPTSVC_AES_ENCRYPT_FILE = 0x8605; // MSGS_CryptFiles* -> 1 or 0
constexpr unsigned int CRYPTSVC_AES_DECRYPT_FILE = 0x8606; // MSGS_CryptFiles* -> 1 or 0
// The service's own generator: a lagged-sum table seeded from the time. Its output can be
// predicted from a few values and from the seed, so it is not for keys, nonces, passwords or any
// other secret (CRYPTSVC_AES_GEN_KEY takes its keys from the operating system instead).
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

// The file from enciphered (or deciphered) into the file to. The target is replaced only once
// complete, so the two may name one file.
struct MSGS_CryptFiles {
    IArray* key;
    const wchar_t* from;
    const wchar_t* to;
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
