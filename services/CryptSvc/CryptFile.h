#pragma once
// Enciphering one file into another through one buffer, so that the memory taken does not grow
// with the file. The bytes are those of the service's array operations: AES-256-CBC from a zero
// chaining block with PKCS #7 padding, no header. The target is written whole or not at all
// (AtomicFileWriter); the buffer is wiped before it is given back, as it held plaintext. Names
// are operating-system names (UTF-8).

#include <cstddef>
#include <cstdint>
#include <string>

class AES;

namespace cryptfile {

constexpr size_t kBlock = 16;

// The padding length of a deciphered message whose last block ends at end (1 to 16 bytes, each
// holding that count), or 0 when the padding is not sound: a wrong key or damaged data.
uint32_t PaddingLength(const unsigned char* end);

// Enciphers the regular file from (any length, empty too) into to with aes, whose encryption
// schedule is started; chunk is the buffer's size, a positive multiple of 16.
bool Encrypt(const AES& aes, const std::string& from, const std::string& to, size_t chunk);
// Deciphers from into to with aes, whose decryption schedule is started. Refused (to left as it
// was) when from's length is not a positive multiple of 16, when it cannot be read whole, or
// when its padding is not sound.
bool Decrypt(const AES& aes, const std::string& from, const std::string& to, size_t chunk);

} // namespace cryptfile
