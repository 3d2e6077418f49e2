// The encryption service: keys, AES-256-CBC over arrays and files, the random generator's
// messages, and the service's construction.

#include "services/CryptSvc/CCryptSvc.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/IXPMgr.h"
#include "services/CryptSvc/CryptRandom.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/random.h>

void* hCryptSvcDLL = nullptr;
uint32_t nCryptSvcSlot = 0;
uint32_t nCryptSvcRscBase = 0;
CCryptSvc* hCryptSvcObj = nullptr;

namespace {

constexpr uint32_t kBlock = 16;

uint32_t CountOf(IArray* a)
{
    return static_cast<uint32_t>(SendMsg(a, ARY_COUNT));
}

unsigned char* BytesOf(IArray* a)
{
    return reinterpret_cast<unsigned char*>(SendMsg(a, ARY_DATA_PTR));
}

// The bytes of a key array of exactly 32 one-byte records, or null.
const unsigned char* KeyBytes(IArray* key)
{
    if (!key || key->Msg(ARY_GET_REC_LEN, nullptr) != 1 || CountOf(key) != CRYPTSVC_KEY_BYTES)
        return nullptr;
    return BytesOf(key);
}

// A data array must be bytes: wider records would be read as their bytes only in part.
bool IsByteArray(IArray* data)
{
    return data && data->Msg(ARY_GET_REC_LEN, nullptr) == 1;
}

// A new byte array of n bytes, or null.
IArray* NewBytes(uint32_t n)
{
    Ref<IArray> out(MakeArray(1, 0x10000, 1));
    if (!out || !out->Msg(ARY_ADD_COUNT, MsgParam(n)))
        return nullptr;
    return out.leak();
}

bool FillRandom(unsigned char* out, size_t n)
{
    while (n > 0) {
        ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

IMObject* InitCryptSvc()
{
    GetGPAdr();
    return MakeCryptSvc(nullptr);
}

IMObject* MakeCryptSvc(void* library)
{
    return new (std::nothrow) CCryptSvc(library);
}

CCryptSvc::CCryptSvc(void* library)
    : CDbObject(GPObj(GP_LIST_XP_PLUGINS), CRYPTSVC_XP_ID)
{
    hCryptSvcDLL = library;
    nCryptSvcSlot
        = static_cast<uint32_t>(GPSend(GP_XP_MGR, XP_GET_SLOT_NR, MsgParam(CRYPTSVC_XP_ID)));
    nCryptSvcRscBase = nCryptSvcSlot << 16;
    hCryptSvcObj = this;
    int64_t now = 0;
    GPSend(GP_SYSTEM, SYSTEM_TIME, &now);
    char seed[8];
    for (int i = 0; i < 8; ++i)
        seed[i] = static_cast<char>(static_cast<uint64_t>(now) >> (8 * i));
    InitRandom(8, seed);
    pgp[GP_CRYPT_SVC] = this;
}

CCryptSvc::~CCryptSvc()
{
    if (GPObj(GP_CRYPT_SVC) == this)
        pgp[GP_CRYPT_SVC] = nullptr;
    if (hCryptSvcObj == this)
        hCryptSvcObj = nullptr;
}

MRESULT CCryptSvc::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case OBJ_TYPE_CODE:
        return CRYPTSVC_TYPE_CODE;
    case CRYPTSVC_AES_GEN_KEY:
        return OnAESGenKey(param);
    case CRYPTSVC_AES_ENCRYPT:
        return OnAESEncrypt(param);
    case CRYPTSVC_AES_DECRYPT:
        return OnAESDecrypt(param);
    case CRYPTSVC_AES_ENCRYPT_SAVE:
        return OnAESEncryptSave(param);
    case CRYPTSVC_AES_LOAD_DECRYPT:
        return OnAEStrLoadDecrypt(param);
    case CRYPTSVC_RANDOM:
        return OnRandom(param);
    case CRYPTSVC_RANDOM_SEED:
        return OnRandomSeed(param);
    default:
        // Only the object database's ids (0x01xx) go on to the base; every other id answers 0.
        return MsgInterface(msg) == 0x01 ? CDbObject::Msg(msg, param) : 0;
    }
}

MRESULT CCryptSvc::OnAESGenKey(void*)
{
    // All 32 bytes from the operating system: a key is only as strong as its source.
    Ref<IArray> key(NewBytes(CRYPTSVC_KEY_BYTES));
    if (!key || !FillRandom(BytesOf(key.get()), CRYPTSVC_KEY_BYTES))
        return 0;
    return reinterpret_cast<MRESULT>(key.leak());
}

IArray* CCryptSvc::Encrypt(IArray* key, IArray* data)
{
    const unsigned char* k = KeyBytes(key);
    if (!k || !IsByteArray(data))
        return nullptr;
    uint32_t n = CountOf(data);
    uint32_t p = kBlock - n % kBlock;
    if (n > UINT32_MAX - p)
        return nullptr;
    // The padding is built in the output; the caller's array is only read.
    Ref<IArray> out(NewBytes(n + p));
    if (!out)
        return nullptr;
    unsigned char* bytes = BytesOf(out.get());
    if (n)
        std::memcpy(bytes, BytesOf(data), n);
    std::memset(bytes + n, static_cast<int>(p), p);
    std::lock_guard lock(m_lock);
    m_aes.SetParameters(256, 128);
    m_aes.StartEncryption(k);
    m_aes.Encrypt(bytes, bytes, (n + p) / kBlock, AES::CBC);
    return out.leak();
}

IArray* CCryptSvc::Decrypt(IArray* key, IArray* data)
{
    const unsigned char* k = KeyBytes(key);
    if (!k || !IsByteArray(data))
        return nullptr;
    uint32_t n = CountOf(data);
    if (n == 0 || n % kBlock != 0)
        return nullptr;
    Ref<IArray> out(NewBytes(n));
    if (!out)
        return nullptr;
    unsigned char* bytes = BytesOf(out.get());
    {
        std::lock_guard lock(m_lock);
        m_aes.SetParameters(256, 128);
        m_aes.StartDecryption(k);
        m_aes.Decrypt(BytesOf(data), bytes, n / kBlock, AES::CBC);
    }
    // A wrong key or damaged data shows in the padding: 1 to 16 bytes, each its own count.
    uint32_t p = bytes[n - 1];
    if (p == 0 || p > kBlock)
        return nullptr;
    for (uint32_t i = n - p; i < n; ++i) {
        if (bytes[i] != p)
            return nullptr;
    }
    out->Msg(ARY_SET_COUNT, MsgParam(n - p));
    return out.leak();
}

MRESULT CCryptSvc::OnAESEncrypt(void* param)
{
    auto* rec = static_cast<MSGS_CryptData*>(param);
    return rec ? reinterpret_cast<MRESULT>(Encrypt(rec->key, rec->data)) : 0;
}

MRESULT CCryptSvc::OnAESDecrypt(void* param)
{
    auto* rec = static_cast<MSGS_CryptData*>(param);
    return rec ? reinterpret_cast<MRESULT>(Decrypt(rec->key, rec->data)) : 0;
}

MRESULT CCryptSvc::OnAESEncryptSave(void* param)
{
    auto* rec = static_cast<MSGS_CryptSave*>(param);
    if (!rec || !rec->fileName)
        return 0;
    Ref<IArray> out(Encrypt(rec->key, rec->data));
    if (!out)
        return 0;
    return out->Msg(ARY_SAVE_FILE, const_cast<wchar_t*>(rec->fileName)) ? 1 : 0;
}

MRESULT CCryptSvc::OnAEStrLoadDecrypt(void* param)
{
    auto* rec = static_cast<MSGS_CryptLoad*>(param);
    if (!rec || !rec->fileName)
        return 0;
    Ref<IArray> loaded(MakeArray(1, 16, 1));
    if (!loaded || !loaded->Msg(ARY_LOAD_FILE, const_cast<wchar_t*>(rec->fileName)))
        return 0;
    return reinterpret_cast<MRESULT>(Decrypt(rec->key, loaded.get()));
}

MRESULT CCryptSvc::OnRandom(void*)
{
    return static_cast<MRESULT>(RandomUInt());
}

MRESULT CCryptSvc::OnRandomSeed(void* param)
{
    auto* rec = static_cast<MSGS_CryptSeed*>(param);
    if (rec && rec->seed) {
        InitRandom(static_cast<int>(rec->count), rec->seed);
        return 0;
    }
    // The service's address, the network address and the time, 18 bytes.
    unsigned char seed[18] = {};
    auto self = reinterpret_cast<uintptr_t>(this);
    for (int i = 0; i < 4; ++i)
        seed[i] = static_cast<unsigned char>(self >> (8 * i));
    uint8_t* mac = seed + 4;
    GPSend(GP_SYSTEM, SYSTEM_GET_MAC_ADR, &mac);
    int64_t now = 0;
    GPSend(GP_SYSTEM, SYSTEM_TIME, &now);
    for (int i = 0; i < 8; ++i)
        seed[10 + i] = static_cast<unsigned char>(static_cast<uint64_t>(now) >> (8 * i));
    InitRandom(18, reinterpret_cast<const char*>(seed));
    return 0;
}
