// The encryption service: keys, AES-256-CBC over arrays and files, the random generator's
// messages, and the service's construction. Nothing is copied beyond the arrays the messages
// exchange: encryption reads the caller's array and writes the answer (or the file's chunks)
// directly, decryption of a file deciphers the loaded array where it lies, and the padding is
// built in a block of its own instead of being appended to the caller's data. The key schedule
// is wiped after each operation.

#include "services/CryptSvc/CCryptSvc.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/sdk/IXPMgr.h"
#include "platform/AtomicFileWriter.h"
#include "fwkc/system/OsFileName.h"
#include "services/CryptSvc/CryptFile.h"
#include "services/CryptSvc/CryptRandom.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string.h> // explicit_bzero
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

// A new byte array of n bytes, zeros, or null.
IArray* NewBytes(uint32_t n)
{
    Ref<IArray> out(MakeArray(1, 0x10000, 1));
    if (!out || !out->Msg(ARY_ADD_COUNT, MsgParam(n)))
        return nullptr;
    return out.leak();
}

// A new byte array of n bytes that the caller overwrites, or null: ARY_SET_COUNT grows the
// count without clearing the storage.
IArray* UnclearedBytes(uint32_t n)
{
    Ref<IArray> out(MakeArray(1, 0x10000, 1));
    if (!out || !out->Msg(ARY_SET_COUNT, MsgParam(n)))
        return nullptr;
    return out.leak();
}

// The last block of a message: its last n % 16 bytes and the padding, p bytes of value p. The
// block holds plaintext, so it is wiped when it goes.
struct PaddedLastBlock {
    PaddedLastBlock(const unsigned char* tail, uint32_t n)
    {
        if (n)
            std::memcpy(bytes, tail, n);
        std::memset(bytes + n, static_cast<int>(kBlock - n), kBlock - n);
    }
    ~PaddedLastBlock() { explicit_bzero(bytes, sizeof bytes); }
    PaddedLastBlock(const PaddedLastBlock&) = delete;
    PaddedLastBlock& operator=(const PaddedLastBlock&) = delete;

    unsigned char bytes[kBlock];
};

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
    case CRYPTSVC_AES_ENCRYPT_FILE:
        return OnAESEncryptFile(param);
    case CRYPTSVC_AES_DECRYPT_FILE:
        return OnAESDecryptFile(param);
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
    // The ciphertext overwrites every byte of the output, so its storage is not cleared first.
    Ref<IArray> out(UnclearedBytes(n + p));
    if (!out)
        return nullptr;
    unsigned char* bytes = BytesOf(out.get());
    const unsigned char* plain = BytesOf(data);
    const uint32_t whole = n - n % kBlock;
    unsigned char chain[kBlock] = {};
    std::lock_guard lock(m_lock);
    m_aes.SetParameters(256, 128);
    m_aes.StartEncryption(k);
    m_aes.EncryptCbc(plain, bytes, whole / kBlock, chain);
    PaddedLastBlock last(plain + whole, n - whole);
    m_aes.EncryptCbc(last.bytes, bytes + whole, 1, chain);
    m_aes.Clear();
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
    Ref<IArray> out(UnclearedBytes(n));
    if (!out)
        return nullptr;
    DecryptInto(k, BytesOf(data), out.get());
    return Unpad(out) ? out.leak() : nullptr;
}

void CCryptSvc::DecryptInto(const unsigned char* key, const unsigned char* in, IArray* out)
{
    unsigned char chain[kBlock] = {};
    std::lock_guard lock(m_lock);
    m_aes.SetParameters(256, 128);
    m_aes.StartDecryption(key);
    m_aes.DecryptCbc(in, BytesOf(out), CountOf(out) / kBlock, chain);
    m_aes.Clear();
}

bool CCryptSvc::Unpad(Ref<IArray>& plain)
{
    unsigned char* bytes = BytesOf(plain.get());
    uint32_t n = CountOf(plain.get());
    // A wrong key or damaged data shows in the padding: 1 to 16 bytes, each its own count.
    uint32_t p = cryptfile::PaddingLength(bytes + n);
    if (p == 0) {
        // What a wrong key made of the data is still the data to whoever holds the right one.
        explicit_bzero(bytes, n);
        plain.reset();
        return false;
    }
    plain->Msg(ARY_SET_COUNT, MsgParam(n - p));
    return true;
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
    if (!rec)
        return 0;
    const unsigned char* k = KeyBytes(rec->key);
    std::string path;
    if (!k || !IsByteArray(rec->data) || !OsFileName(rec->fileName, path))
        return 0;
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[kFileChunkBytes]);
    AtomicFileWriter file;
    if (!chunk || !file.Open(path))
        return 0;
    const unsigned char* plain = BytesOf(rec->data);
    const uint32_t n = CountOf(rec->data);
    const uint32_t whole = n - n % kBlock;
    unsigned char chain[kBlock] = {};
    bool written = true;
    std::lock_guard lock(m_lock);
    m_aes.SetParameters(256, 128);
    m_aes.StartEncryption(k);
    // Whole chunks of the caller's data, enciphered into the one buffer and written from it.
    for (uint32_t done = 0; written && done < whole;) {
        uint32_t bytes = std::min<uint32_t>(kFileChunkBytes, whole - done);
        m_aes.EncryptCbc(plain + done, chunk.get(), bytes / kBlock, chain);
        written = file.Write(chunk.get(), bytes);
        done += bytes;
    }
    PaddedLastBlock last(plain + whole, n - whole);
    m_aes.EncryptCbc(last.bytes, chunk.get(), 1, chain);
    m_aes.Clear();
    return written && file.Write(chunk.get(), kBlock) && file.Commit() ? 1 : 0;
}

MRESULT CCryptSvc::OnAEStrLoadDecrypt(void* param)
{
    auto* rec = static_cast<MSGS_CryptLoad*>(param);
    if (!rec || !rec->fileName)
        return 0;
    const unsigned char* k = KeyBytes(rec->key);
    if (!k)
        return 0;
    // The file is read into the array that is answered and deciphered where it lies.
    Ref<IArray> data(MakeArray(1, 16, 1));
    if (!data || !data->Msg(ARY_LOAD_FILE, const_cast<wchar_t*>(rec->fileName)))
        return 0;
    uint32_t n = CountOf(data.get());
    if (n == 0 || n % kBlock != 0)
        return 0;
    DecryptInto(k, BytesOf(data.get()), data.get());
    return Unpad(data) ? reinterpret_cast<MRESULT>(data.leak()) : 0;
}

MRESULT CCryptSvc::OnAESEncryptFile(void* param)
{
    return FileToFile(static_cast<MSGS_CryptFiles*>(param), true);
}

MRESULT CCryptSvc::OnAESDecryptFile(void* param)
{
    return FileToFile(static_cast<MSGS_CryptFiles*>(param), false);
}

MRESULT CCryptSvc::FileToFile(const MSGS_CryptFiles* rec, bool encrypt)
{
    const unsigned char* k = rec ? KeyBytes(rec->key) : nullptr;
    std::string from, to;
    if (!k || !OsFileName(rec->from, from) || !OsFileName(rec->to, to))
        return 0;
    std::lock_guard lock(m_lock);
    m_aes.SetParameters(256, 128);
    encrypt ? m_aes.StartEncryption(k) : m_aes.StartDecryption(k);
    bool done = encrypt ? cryptfile::Encrypt(m_aes, from, to, kFileChunkBytes)
                        : cryptfile::Decrypt(m_aes, from, to, kFileChunkBytes);
    m_aes.Clear();
    return done ? 1 : 0;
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
