#pragma once
// CCryptSvc: the encryption service in gp slot 46 and in the global list "XP Plug-Ins" with the
// id 0x1010. It owns one AES instance; the instance holds one key schedule, so the operations
// that use it take the service's lock and may come from any thread.

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/ICryptSvc.h"
#include "services/CryptSvc/AES.h"

#include <mutex>

class CCryptSvc : public CDbObject {
public:
    // Files are enciphered through one buffer of this size, whatever their length.
    static constexpr uint32_t kFileChunkBytes = 256u << 10;

    explicit CCryptSvc(void* library);
    ~CCryptSvc() override;

    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnAESGenKey(void* param);
    MRESULT OnAESEncrypt(void* param);
    MRESULT OnAESDecrypt(void* param);
    MRESULT OnAESEncryptSave(void* param);
    MRESULT OnAEStrLoadDecrypt(void* param);
    MRESULT OnAESEncryptFile(void* param);
    MRESULT OnAESDecryptFile(void* param);
    MRESULT OnRandom(void* param);
    MRESULT OnRandomSeed(void* param);

    // The encrypted form of data under key (new array), or null for a key that is not 32 bytes.
    IArray* Encrypt(IArray* key, IArray* data);
    // The plaintext (new array), or null for a wrong key length, a length that is not a
    // positive multiple of 16, or padding that is not 1 to 16 bytes of its own length.
    IArray* Decrypt(IArray* key, IArray* data);
    // Deciphers CountOf(out) bytes from in into out (in may be out's own bytes).
    void DecryptInto(const unsigned char* key, const unsigned char* in, IArray* out);
    // The file operations' common part: the key, the names, the schedule and the lock.
    MRESULT FileToFile(const MSGS_CryptFiles* rec, bool encrypt);
    // Drops the padding from a deciphered array; refused padding wipes the array, releases it
    // and answers false.
    bool Unpad(Ref<IArray>& plain);

    std::mutex m_lock; // guards m_aes
    AES m_aes;
};
